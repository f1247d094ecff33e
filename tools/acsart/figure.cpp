/*
 * Paints one 128-by-128 character frame for a given kind and pose onto a transparent image, using
 * QPainter. PaintFigure sets up a transform that scales about the feet at (64, 124) and shifts the
 * figure down by the bob. It picks the kind's palette, then calls the helpers back to front: back
 * hair, body, book, arms, wand, head parts, and last the floating prop. Hair and head are drawn
 * inside save/restore blocks rotated by the tilt about (64, 64), so tilting turns only them and
 * leaves body and arms in place. The painter's pen and brush carry over from one helper to the
 * next, so each helper sets the ones it needs before drawing.
 */
#include "tools/acsart/figure.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace acsart {
namespace {

// Dark outline colour shared by Outline and by the under-strokes of arms and wand.
const QColor kLine(48, 44, 64);
constexpr double kPi = 3.14159265358979;

// Colours per kind; the robot reuses hair for its hands, legs and antenna-free head parts, and
// accent for its eyes and mouth bars.
struct Palette {
    QColor skin, body, bodyDark, hair, accent;
};

// A value outside the three kinds falls through to a default Palette, whose colours are all
// default-constructed QColor.
Palette PaletteOf(Kind k) {
    switch (k) {
        case Kind::Girl:
            return {QColor(255, 222, 200), QColor(240, 110, 154), QColor(204, 80, 124), QColor(70, 48, 84),
                    QColor(120, 220, 240)};
        case Kind::Magician:
            return {QColor(255, 220, 196), QColor(96, 78, 190), QColor(70, 56, 150), QColor(245, 245, 250),
                    QColor(255, 214, 80)};
        case Kind::Robot:
            return {QColor(200, 210, 222), QColor(110, 190, 200), QColor(80, 150, 165), QColor(60, 70, 90),
                    QColor(120, 255, 200)};
    }
    return {};
}

// Round caps and joins keep the curved outlines free of spikes; the width defaults to 2 pixels.
QPen Outline(double w = 2.0) {
    return QPen(kLine, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Angle 0 hangs straight down, because y grows downwards, and larger angles swing outwards,
// mirrored for the left side. For example, a right shoulder with deg 90 and len 28 gives shoulder
// + (28, 0), and deg 180 gives shoulder + (0, -28), straight up. Negative angles cross in front of
// the body.
QPointF Hand(QPointF shoulder, double deg, bool left, double len) {
    double a = deg * kPi / 180.0;
    return shoulder + QPointF((left ? -1 : 1) * std::sin(a) * len, std::cos(a) * len);
}

// Each arm is stroked twice: an 11-pixel line in the outline colour, then a 7.5-pixel sleeve over
// it, which leaves a 1.75-pixel rim on each side. The hand circle is drawn last so it covers the
// line's end.
void Arm(QPainter& p, const Palette& c, Kind k, QPointF shoulder, double deg, bool left) {
    QPointF hand = Hand(shoulder, deg, left, 28);
    p.setPen(QPen(kLine, 11, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(shoulder, hand);
    p.setPen(QPen(k == Kind::Robot ? c.bodyDark : c.body, 7.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(shoulder, hand);
    p.setPen(Outline(1.6));
    p.setBrush(k == Kind::Robot ? c.hair : c.skin);
    p.drawEllipse(hand, 5.2, 5.2);
}

// The three branches draw the torso for each kind; the final else also catches any kind that is
// not Girl or Magician.
void Body(QPainter& p, const Palette& c, Kind k) {
    p.setPen(Outline());
    if (k == Kind::Girl) {
        // legs, then a flared dress with a white collar
        p.setBrush(c.skin);
        // Legs come before the shoes and the dress so that both cover the legs' ends.
        p.drawRoundedRect(QRectF(53, 104, 8, 18), 3, 3);
        p.drawRoundedRect(QRectF(67, 104, 8, 18), 3, 3);
        p.setBrush(QColor(90, 60, 80));
        p.drawRoundedRect(QRectF(50, 117, 13, 7), 3, 3);
        p.drawRoundedRect(QRectF(65, 117, 13, 7), 3, 3);
        QPainterPath dress;
        dress.moveTo(50, 66);
        dress.cubicTo(46, 80, 38, 96, 36, 108);
        dress.quadTo(64, 114, 92, 108);
        dress.cubicTo(90, 96, 82, 80, 78, 66);
        dress.closeSubpath();
        p.setBrush(c.body);
        p.drawPath(dress);
        p.setBrush(Qt::white);
        // The white collar ellipse sits over the dress's top edge, and the two buttons are drawn
        // without a pen, as flat dots.
        p.drawEllipse(QPointF(64, 67), 11, 5);
        p.setPen(Qt::NoPen);
        p.setBrush(c.bodyDark);
        p.drawEllipse(QPointF(64, 84), 2.5, 2.5);
        p.drawEllipse(QPointF(64, 93), 2.5, 2.5);
    } else if (k == Kind::Magician) {
        // The robe reaches down to y 122, so this branch draws no legs.
        QPainterPath robe;
        robe.moveTo(50, 64);
        robe.cubicTo(44, 84, 36, 104, 34, 122);
        robe.lineTo(94, 122);
        robe.cubicTo(92, 104, 84, 84, 78, 64);
        robe.closeSubpath();
        p.setBrush(c.body);
        p.drawPath(robe);
        p.setPen(Qt::NoPen);
        p.setBrush(c.accent);
        for (QPointF s : {QPointF(46, 110), QPointF(76, 100), QPointF(58, 92), QPointF(84, 116)}) {
            QPainterPath star;
            // There are ten points, alternating between an outer radius of 4 and an inner radius
            // of 1.6, every 36 degrees from straight up, which makes a five-pointed star; the
            // first point starts the path.
            for (int i = 0; i < 10; ++i) {
                double r = i % 2 ? 1.6 : 4.0, a = -kPi / 2 + i * kPi / 5;
                QPointF pt = s + QPointF(std::cos(a) * r, std::sin(a) * r);
                i ? star.lineTo(pt) : star.moveTo(pt);
            }
            star.closeSubpath();
            p.drawPath(star);
        }
    } else {
        p.setBrush(c.hair);
        p.drawRoundedRect(QRectF(52, 106, 9, 14), 2, 2);
        p.drawRoundedRect(QRectF(67, 106, 9, 14), 2, 2);
        p.setBrush(c.bodyDark);
        p.drawRoundedRect(QRectF(48, 116, 16, 7), 3, 3);
        p.drawRoundedRect(QRectF(64, 116, 16, 7), 3, 3);
        p.setBrush(c.body);
        // A 44-by-44 torso, then a light panel with two coloured lamps and a dark slot.
        p.drawRoundedRect(QRectF(42, 64, 44, 44), 10, 10);
        p.setBrush(QColor(235, 245, 250));
        p.drawRoundedRect(QRectF(52, 74, 24, 16), 4, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 120, 120));
        p.drawEllipse(QPointF(58, 82), 3, 3);
        p.setBrush(QColor(255, 210, 90));
        p.drawEllipse(QPointF(70, 82), 3, 3);
        p.setBrush(c.bodyDark);
        p.drawRect(QRectF(54, 96, 20, 3));
    }
}

// Only the girl has back hair. The 27-pixel hair circle lies behind the 22-pixel face that Head
// draws a little lower, so a rim of hair shows around the face.
void BackHair(QPainter& p, const Palette& c, Kind k) {
    if (k != Kind::Girl)
        return;
    p.setPen(Outline());
    p.setBrush(c.hair);
    // two pigtails behind the head
    p.drawEllipse(QPointF(33, 52), 9, 15);
    p.drawEllipse(QPointF(95, 52), 9, 15);
    p.drawEllipse(QPointF(64, 40), 27, 27);
}

// The robot gets an antenna, a box head and a screen, then returns early, so it has no face circle
// or cheeks.
void Head(QPainter& p, const Palette& c, Kind k, const Pose& pose) {
    p.setPen(Outline());
    if (k == Kind::Robot) {
        // antenna with its light, then a rounded box head with a dark screen
        p.drawLine(QPointF(64, 18), QPointF(64, 8));
        // The antenna light turns red while the Shout or Bulb prop is showing, and uses the accent
        // colour otherwise.
        p.setBrush(pose.prop == Prop::Shout || pose.prop == Prop::Bulb ? QColor(255, 80, 80) : c.accent);
        p.drawEllipse(QPointF(64, 7), 4.5, 4.5);
        p.setBrush(c.body);
        p.drawRoundedRect(QRectF(36, 18, 56, 44), 12, 12);
        p.setBrush(c.bodyDark);
        p.drawRoundedRect(QRectF(30, 32, 7, 16), 3, 3);
        p.drawRoundedRect(QRectF(91, 32, 7, 16), 3, 3);
        p.setBrush(QColor(34, 44, 60));
        p.drawRoundedRect(QRectF(42, 25, 44, 30), 8, 8);
        return;
    }
    p.setBrush(c.skin);
    p.drawEllipse(QPointF(64, 42), 22, 22);
    p.setPen(Qt::NoPen);
    // Alpha 140 makes the cheeks translucent pink over the skin.
    p.setBrush(QColor(255, 160, 170, 140));
    p.drawEllipse(QPointF(49, 50), 4.5, 3);
    p.drawEllipse(QPointF(79, 50), 4.5, 3);
}

void Eyes(QPainter& p, const Palette& c, Kind k, const Pose& pose) {
    // The look values become pixel offsets: lookX of -1 moves the pupils 2 pixels left, and lookY
    // of 1 moves them 1.8 pixels down.
    const double dx = pose.lookX * 2.0, dy = pose.lookY * 1.8;
    if (k == Kind::Robot) {
        p.setPen(Qt::NoPen);
        p.setBrush(c.accent);
        for (double x : {53.0, 75.0}) {
            // A blinking robot eye is a 3-pixel bar that follows only the horizontal look; an open
            // eye is a 10-pixel square that follows both.
            if (pose.blink)
                p.drawRoundedRect(QRectF(x - 6 + dx, 36, 12, 3), 1, 1);
            else
                p.drawRoundedRect(QRectF(x - 5 + dx, 30 + dy, 10, 10), 3, 3);
        }
        return;
    }
    for (double x : {55.0, 73.0}) {
        if (pose.blink) {
            p.setPen(Outline(2.2));
            p.setBrush(Qt::NoBrush);
            // Qt arc angles are in sixteenths of a degree, so this draws from 200 to 340 degrees,
            // the lower curve of the eye, as a closed lid; continue then skips the open eye.
            p.drawArc(QRectF(x - 5, 37, 10, 7), 200 * 16, 140 * 16);
            continue;
        }
        p.setPen(Outline(1.5));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(x, 40), 5, 6);
        p.setPen(Qt::NoPen);
        p.setBrush(k == Kind::Girl ? QColor(60, 90, 160) : QColor(60, 50, 40));
        p.drawEllipse(QPointF(x + dx, 41 + dy), 3, 3.6);
        p.setBrush(Qt::white);
        // The highlight keeps a fixed offset from the pupil, so it moves along with the pupil.
        p.drawEllipse(QPointF(x + dx + 1, 39.6 + dy), 1, 1);
    }
}

void Mouth(QPainter& p, const Palette& c, Kind k, const Pose& pose) {
    const QPointF m = k == Kind::Robot ? QPointF(64, 47) : QPointF(64, 52);
    if (k == Kind::Robot) {
        p.setPen(Qt::NoPen);
        p.setBrush(c.accent);
        const int bars = 5;
        for (int i = 0; i < bars; ++i) {
            // Each bar is 2 + mouth × k pixels high, where k is 6 for the middle bar, 4 for its
            // neighbours and 2 for the outer bars. At mouth 1 the heights are 4, 6, 8, 6, 4. The
            // bars are 3 pixels wide and start every 5 pixels from x 53.
            double h = 2 + pose.mouth * (i == 2 ? 6 : (i % 2 ? 4 : 2));
            p.drawRect(QRectF(m.x() - 11 + i * 5, m.y() - h / 2, 3, h));
        }
        return;
    }
    // Below 0.15 the mouth is a closed smile arc. Above that, the open ellipse grows: mouth 0.2
    // gives radii 4.3 by 2.2, and mouth 1 gives 5.5 by 5.
    if (pose.mouth < 0.15) {
        p.setPen(Outline(2));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(m.x() - 6, m.y() - 5, 12, 8), 200 * 16, 140 * 16);
    } else {
        p.setPen(Outline(1.6));
        p.setBrush(QColor(190, 60, 70));
        p.drawEllipse(m + QPointF(0, 1), 4 + 1.5 * pose.mouth, 1.5 + 3.5 * pose.mouth);
    }
}

// Drawn after the face inside the tilt block, so the fringe, headset and hat lie over it; the
// robot gets nothing here.
void TopPiece(QPainter& p, const Palette& c, Kind k) {
    p.setPen(Outline());
    if (k == Kind::Girl) {
        // fringe and a small headset, she is a digital girl
        QPainterPath fringe;
        fringe.moveTo(42, 38);
        fringe.cubicTo(44, 18, 84, 14, 86, 38);
        fringe.cubicTo(78, 30, 70, 28, 64, 33);
        fringe.cubicTo(58, 27, 48, 30, 42, 38);
        p.setBrush(c.hair);
        p.drawPath(fringe);
        p.setBrush(c.accent);
        p.drawEllipse(QPointF(41, 44), 4, 6);
        p.setBrush(QColor(255, 120, 160));
        p.drawEllipse(QPointF(48, 22), 5, 5);
        p.drawEllipse(QPointF(80, 22), 5, 5);
    } else if (k == Kind::Magician) {
        // beard, then the tall hat with a band and a star
        QPainterPath beard;
        beard.moveTo(46, 50);
        beard.cubicTo(48, 74, 58, 80, 64, 82);
        beard.cubicTo(70, 80, 80, 74, 82, 50);
        beard.cubicTo(74, 58, 54, 58, 46, 50);
        p.setBrush(c.hair);
        p.drawPath(beard);
        // Two small ellipses above the beard form the moustache.
        p.drawEllipse(QPointF(57, 54), 7, 3);
        p.drawEllipse(QPointF(71, 54), 7, 3);
        QPainterPath hat;
        hat.moveTo(40, 30);
        hat.cubicTo(52, 22, 60, 10, 76, 2);
        hat.cubicTo(74, 12, 80, 20, 88, 30);
        hat.closeSubpath();
        p.setBrush(c.body);
        p.drawPath(hat);
        // The brim is drawn after the crown so it covers the crown's lower edge; the band goes on
        // top of both.
        p.drawEllipse(QRectF(34, 26, 60, 10));
        p.setBrush(c.accent);
        p.drawRect(QRectF(46, 22, 36, 4));
    }
}

// An open book across the chest: a six-point outline, a spine line down the middle, and three text
// lines per page, slanting towards the spine.
void Book(QPainter& p) {
    p.setPen(Outline());
    QPainterPath book;
    book.moveTo(42, 84);
    book.lineTo(64, 88);
    book.lineTo(86, 84);
    book.lineTo(86, 104);
    book.lineTo(64, 108);
    book.lineTo(42, 104);
    book.closeSubpath();
    p.setBrush(QColor(250, 248, 236));
    p.drawPath(book);
    p.drawLine(QPointF(64, 88), QPointF(64, 108));
    p.setPen(QPen(QColor(150, 150, 170), 1));
    for (int i = 0; i < 3; ++i) {
        p.drawLine(QPointF(47, 91 + i * 4), QPointF(60, 93 + i * 4));
        p.drawLine(QPointF(68, 93 + i * 4), QPointF(81, 91 + i * 4));
    }
}

// The bulb sits at a fixed spot at the upper right, outside the head's tilt. The rays pulse with
// glow = 0.5 + 0.5·sin(2π·phase). For example, phase 0 gives an outer radius of 16.5, and phase
// 0.25 gives 18.
void Bulb(QPainter& p, double phase) {
    const QPointF c(104, 20);
    p.setPen(QPen(QColor(255, 190, 40), 2, Qt::SolidLine, Qt::RoundCap));
    const double glow = 0.5 + 0.5 * std::sin(phase * kPi * 2);
    for (int i = 0; i < 8; ++i) {
        double a = i * kPi / 4;
        double r1 = 12, r2 = 15 + 3 * glow;
        p.drawLine(c + QPointF(std::cos(a) * r1, std::sin(a) * r1),
                   c + QPointF(std::cos(a) * r2, std::sin(a) * r2));
    }
    p.setPen(Outline(1.6));
    p.setBrush(QColor(255, 236, 120));
    p.drawEllipse(c, 8, 8);
    p.setBrush(QColor(170, 170, 180));
    p.drawRect(QRectF(c.x() - 4, c.y() + 7, 8, 5));
}

// The scale s runs from 0.75 to 1.25. On each side of the head, at x 18 and x 110, three strokes
// fan out. Each stroke starts at 35% of its length, leaving a gap near the centre. For example,
// side 1, i 0 and s 1 draw from (112.8, 30) to (118, 30).
void Shout(QPainter& p, double phase) {
    p.setPen(QPen(QColor(240, 90, 60), 2.5, Qt::SolidLine, Qt::RoundCap));
    const double s = 1 + 0.25 * std::sin(phase * kPi * 2);
    for (int side : {-1, 1}) {
        QPointF c(64 + side * 46, 30);
        for (int i = -1; i <= 1; ++i) {
            QPointF d(side * 8 * s, i * 6 * s);
            p.drawLine(c + d * 0.35, c + d);
        }
    }
}

// Five stars circle `at` at radius 10 and make one full turn per unit of phase. Their colours
// alternate, so stars 4 and 0 are both blue and sit next to each other.
void Sparkle(QPainter& p, double phase, QPointF at) {
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        double a = phase * kPi * 2 + i * kPi * 2 / 5;
        QPointF c = at + QPointF(std::cos(a) * 10, std::sin(a) * 10);
        p.setBrush(i % 2 ? QColor(255, 230, 110) : QColor(160, 230, 255));
        QPainterPath star;
        for (int j = 0; j < 8; ++j) {
            // Eight points every 45 degrees, alternating radius 3.6 and 1.2, make a four-pointed
            // star.
            double r = j % 2 ? 1.2 : 3.6, b = j * kPi / 4;
            QPointF pt = c + QPointF(std::cos(b) * r, std::sin(b) * r);
            j ? star.lineTo(pt) : star.moveTo(pt);
        }
        star.closeSubpath();
        p.drawPath(star);
    }
}

void Wand(QPainter& p, const Palette& c, QPointF hand, double deg) {
    // The wand leans 25 degrees further out than the arm. Its tip is 20 pixels along that angle
    // and 6 pixels higher. The positive sine points it to the right, so it is drawn only for the
    // right hand.
    double a = (deg + 25) * kPi / 180.0;
    QPointF tip = hand + QPointF(std::sin(a) * 20, std::cos(a) * 20 - 6);
    p.setPen(QPen(kLine, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(hand, tip);
    p.setPen(QPen(QColor(110, 70, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(hand, tip);
    p.setPen(Outline(1.2));
    p.setBrush(c.accent);
    p.drawEllipse(tip, 3, 3);
}

}  // namespace

QImage PaintFigure(Kind kind, const Pose& pose) {
    // The image is filled with transparent pixels first, so everything outside the figure is
    // see-through.
    QImage img(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(pose.opacity);
    // These three steps map a point (x, y) to (64 + s(x - 64), 124 + s(y - 124 + bob)). The feet
    // stay put, and the bob is scaled too. For example, with scale 0.25 the top of the head at
    // (64, 0) lands at (64, 93).
    p.translate(64, 124);
    p.scale(pose.scale, pose.scale);
    p.translate(-64, -124 + pose.bob);

    const Palette c = PaletteOf(kind);
    // The robot's shoulders sit wider apart, at 44 and 84, to match its 44-pixel torso, which
    // spans x 42 to 86.
    const QPointF shL(kind == Kind::Robot ? 44 : 50, 70), shR(kind == Kind::Robot ? 84 : 78, 70);

    p.save();
    p.translate(64, 64);
    p.rotate(pose.tilt);
    p.translate(-64, -64);
    BackHair(p, c, kind);
    p.restore();

    Body(p, c, kind);
    if (pose.prop == Prop::Book)
        Book(p);
    // Arms come after the body and book, so the hands lie over the book in crossed poses such as
    // Read, where an angle of -28 turns them inwards.
    Arm(p, c, kind, shL, pose.armL, true);
    Arm(p, c, kind, shR, pose.armR, false);
    if (kind == Kind::Magician)
        Wand(p, c, Hand(shR, pose.armR, false, 28), pose.armR);

    p.save();
    p.translate(64, 64);
    p.rotate(pose.tilt);
    p.translate(-64, -64);
    // Eyes, mouth and top piece follow the head so they sit on the face, and all four share the
    // same tilt.
    Head(p, c, kind, pose);
    Eyes(p, c, kind, pose);
    Mouth(p, c, kind, pose);
    TopPiece(p, c, kind);
    p.restore();

    // Bulb, Shout and Sparkle come last and outside the tilt block, so they follow the scale and
    // bob but not the head's tilt. The Book prop was drawn earlier, under the arms.
    switch (pose.prop) {
        case Prop::Bulb:
            Bulb(p, pose.propPhase);
            break;
        case Prop::Shout:
            Shout(p, pose.propPhase);
            break;
        case Prop::Sparkle:
            // The sparkle ring is centred 40 pixels along the right arm, beyond the hand at 28.
            Sparkle(p, pose.propPhase, Hand(shR, pose.armR, false, 40));
            break;
        default:
            break;
    }
    return img;
}

}  // namespace acsart
