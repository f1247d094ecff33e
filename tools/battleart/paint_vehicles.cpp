// Tanks, the tank shadow and the base builder, drawn top-down facing up and turned for each of
// the sixteen direction columns (column k faces k * 22.5 degrees clockwise from up).
#include <QPainterPath>

#include "tools/battleart/libraries.h"
#include "tools/battleart/paint_kit.h"

namespace battleart {
namespace {

constexpr int kDirections = 16;

// Origin at the cell centre, turned to the column's heading.
void FaceColumn(QPainter& p, const QRect& cell, int column) {
    // CellPainter has already moved the origin to the cell's top left, so this moves on to its
    // centre; with y pointing down, a positive angle turns clockwise, so column 4 turns 90 degrees
    // and faces right.
    p.translate(cell.width() / 2.0, cell.height() / 2.0);
    p.rotate(column * 360.0 / kDirections);
}

// One track at each outer edge; tread lines start 2 in from the end and repeat every 3, so a half
// length of 11.5 gives seven lines, at -9.5 to 8.5.
void Tracks(QPainter& p, double halfWidth, double halfLength, double trackWidth) {
    const QColor track(66, 68, 74), tread(104, 106, 112);
    for (double side : {-1.0, 1.0}) {
        const double x0 = side < 0 ? -halfWidth : halfWidth - trackWidth;
        p.setPen(Qt::NoPen);
        p.setBrush(track);
        p.drawRoundedRect(QRectF(x0, -halfLength, trackWidth, 2 * halfLength), 1.5, 1.5);
        p.setPen(QPen(tread, 1.0));
        for (double y = -halfLength + 2; y < halfLength - 1; y += 3) {
            p.drawLine(QPointF(x0 + 0.5, y), QPointF(x0 + trackWidth - 0.5, y));
        }
    }
}

// The front lies toward negative y, where the headlights and glacis sit, matching FaceColumn's
// column 0.
void TankBody(QPainter& p, const Tones& t) {
    Tracks(p, 9, 11.5, 4.5);
    p.setPen(QPen(t.dark, 1.0));
    p.setBrush(t.mid);
    p.drawRoundedRect(QRectF(-6, -10.5, 12, 21), 2.5, 2.5);
    // Front glacis lighter, engine deck darker with grille lines.
    p.setPen(Qt::NoPen);
    p.setBrush(t.light);
    p.drawRoundedRect(QRectF(-5, -10, 10, 4), 1.5, 1.5);
    p.setBrush(t.dark);
    p.drawRect(QRectF(-4.5, 5.5, 9, 4));
    p.setPen(QPen(Shade(t.mid, 30), 0.8));
    for (double x = -3; x <= 3; x += 2) p.drawLine(QPointF(x, 6), QPointF(x, 9));
    // Headlights.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 240, 150));
    p.drawEllipse(QPointF(-3.5, -10.2), 1.1, 1.1);
    p.drawEllipse(QPointF(3.5, -10.2), 1.1, 1.1);
}

void Turret(QPainter& p, bool firing) {
    const QColor steel(168, 178, 190), steelDark(92, 100, 114), steelLight(214, 222, 232);
    if (firing) {
        QPainterPath flash;
        flash.moveTo(0, -15);
        flash.lineTo(2.6, -11.5);
        flash.lineTo(4.5, -12.5);
        flash.lineTo(2.2, -9.5);
        flash.lineTo(-2.2, -9.5);
        flash.lineTo(-4.5, -12.5);
        flash.lineTo(-2.6, -11.5);
        flash.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 170, 40));
        p.drawPath(flash);
        p.setBrush(QColor(255, 250, 190));
        p.drawEllipse(QPointF(0, -11), 1.8, 2.2);
    }
    // Barrel with a muzzle brake.
    p.setPen(QPen(steelDark, 0.8));
    p.setBrush(steel);
    // Both barrels end at y -2 inside the dome that is drawn later and covers their base; firing
    // shortens the barrel to start at -9.5 and drops the muzzle brake so the flash, reaching -15,
    // replaces it.
    p.drawRect(QRectF(-1.6, firing ? -9.5 : -12, 3.2, firing ? 7.5 : 10));
    p.setBrush(steelDark);
    if (!firing)
        p.drawRect(QRectF(-2.2, -13.5, 4.4, 2.5));
    // Turret dome, centred on the pivot so it stays put as it turns.
    QRadialGradient dome(QPointF(-2, -2), 8);
    dome.setColorAt(0, steelLight);
    dome.setColorAt(1, steel);
    p.setBrush(dome);
    p.setPen(QPen(steelDark, 1.2));
    p.drawEllipse(QPointF(0, 0), 6.5, 6.5);
    p.setBrush(steelDark);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(2, 2), 1.7, 1.7);
}

void PaintBodyStrip(QImage& canvas, const std::string& picture, const Tones& tones) {
    for (int c = 0; c < kDirections; ++c) {
        // Each column gets its own painter, which clips to that cell and resets the transform
        // before FaceColumn adds the turn.
        CellPainter p(canvas, CellRect(picture, c));
        FaceColumn(p, CellRect(picture, c), c);
        TankBody(p, tones);
    }
}

void PaintTurretStrip(QImage& canvas, const std::string& picture, bool firing) {
    for (int c = 0; c < kDirections; ++c) {
        CellPainter p(canvas, CellRect(picture, c));
        FaceColumn(p, CellRect(picture, c), c);
        Turret(p, firing);
    }
}

// Drawn front up like the tank, with the cab toward negative y; order matters, as the chassis
// covers the inner halves of the wheels and the stripes and dome go over the grey block.
void BaseBuilderTruck(QPainter& p) {
    const Tones blue = BlueSide();
    // Six wheels.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(62, 64, 70));
    for (double y : {-13.0, -1.0, 11.0}) {
        p.drawRoundedRect(QRectF(-12.5, y - 3.5, 4, 7), 1.5, 1.5);
        p.drawRoundedRect(QRectF(8.5, y - 3.5, 4, 7), 1.5, 1.5);
    }
    // Chassis.
    p.setBrush(QColor(96, 100, 110));
    p.drawRect(QRectF(-9, -18, 18, 36));
    // Cab.
    p.setPen(QPen(blue.dark, 1.0));
    p.setBrush(blue.mid);
    p.drawRoundedRect(QRectF(-9, -21, 18, 10), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 220, 250));
    p.drawRoundedRect(QRectF(-7, -20, 14, 3.5), 1.5, 1.5);
    // The folded base on the bed: a grey block with a dome and hazard stripes.
    p.setPen(QPen(QColor(110, 116, 124), 1.0));
    p.setBrush(QColor(188, 192, 196));
    p.drawRect(QRectF(-10, -9, 20, 26));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        p.setBrush(i % 2 ? QColor(52, 52, 56) : QColor(240, 196, 40));
        p.drawRect(QRectF(-10 + i * 4, 14, 4, 3));
    }
    QRadialGradient dome(QPointF(-2, -1), 8);
    dome.setColorAt(0, blue.light);
    dome.setColorAt(1, blue.mid);
    p.setBrush(dome);
    p.setPen(QPen(blue.dark, 1.0));
    p.drawEllipse(QPointF(0, 2), 6.5, 6.5);
    // Folded outrigger legs at the corners.
    p.setPen(QPen(QColor(240, 196, 40), 2.0));
    p.drawLine(QPointF(-10, -8), QPointF(-13, -10));
    p.drawLine(QPointF(10, -8), QPointF(13, -10));
    p.drawLine(QPointF(-10, 16), QPointF(-13, 18));
    p.drawLine(QPointF(10, 16), QPointF(13, 18));
}

}  // namespace

// All four strips share one canvas; the two bodies differ only in their tones.
void PaintTanks(QImage& canvas) {
    PaintBodyStrip(canvas, "HeavyTankBodyBlue", BlueSide());
    PaintTurretStrip(canvas, "HeavyTankTurret", false);
    PaintTurretStrip(canvas, "HeavyTankTurretFiring", true);
    PaintBodyStrip(canvas, "HeavyTankBody", OliveSide());
}

void PaintTanks2(QImage& canvas) {
    PaintBodyStrip(canvas, "HeavyTankBodyRed", RedSide());
    // The shadow is a single cell and is not turned: a body-sized rounded rectangle plus a barrel
    // stub, centred at (16, 17).
    CellPainter p(canvas, CellRect("EDF_HEAVYTANKShadow"));
    p.translate(16, 17);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(38, 62, 36));
    p.drawRoundedRect(QRectF(-9, -11.5, 18, 23), 3, 3);
    p.drawRect(QRectF(-1.3, -14, 2.6, 6));
}

void PaintBaseBuilder(QImage& canvas) {
    for (int c = 0; c < kDirections; ++c) {
        const QRect cell = CellRect("BaseBuilderBody", c);
        CellPainter p(canvas, cell);
        FaceColumn(p, cell, c);
        BaseBuilderTruck(p);
    }
}

}  // namespace battleart
