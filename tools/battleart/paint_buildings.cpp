// The unit builder, the base and the word laser gun. Buildings serve both sides, so they are
// drawn in neutral concrete with yellow trim.
#include <QPainterPath>
#include <cmath>

#include "tools/battleart/libraries.h"
#include "tools/battleart/paint_kit.h"

namespace battleart {
namespace {

// Shared palette; kTrim is also the yellow of every Hazard band.
const QColor kConcrete(176, 178, 170);
const QColor kConcreteDark(118, 120, 116);
const QColor kConcreteLight(214, 216, 206);
const QColor kTrim(242, 196, 48);
const QColor kSteel(96, 104, 118);

// Draws a shaded copy 1.5 px down and right as a drop shadow, then the face, then a lighter line
// along the top and left edges as the lit bevel.
void Bevelled(QPainter& p, const QRectF& r, const QColor& face) {
    p.setPen(Qt::NoPen);
    p.setBrush(Shade(face, -50));
    p.drawRect(r.translated(1.5, 1.5));
    p.setBrush(face);
    p.drawRect(r);
    p.setPen(QPen(Shade(face, 36), 1.0));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
}

void Hazard(QPainter& p, const QRectF& r) {
    // save/restore undoes the clip, pen and brush set here, so callers keep their painter state.
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.setPen(Qt::NoPen);
    p.setBrush(kTrim);
    p.drawRect(r);
    p.setBrush(QColor(58, 58, 62));
    // Stripes are 3 px wide, repeat every 6 px and lean by the band's height; starting one height
    // left of the rect lets the first stripe's top reach the left edge, and the clip trims both
    // ends. For QRectF(17, 56, 26, 3), x runs 14, 20, 26, 32, 38.
    for (double x = r.left() - r.height(); x < r.right(); x += 6) {
        QPolygonF stripe({QPointF(x, r.bottom()), QPointF(x + 3, r.bottom()),
                          QPointF(x + 3 + r.height(), r.top()), QPointF(x + r.height(), r.top())});
        p.drawPolygon(stripe);
    }
    p.restore();
}

void Spark(QPainter& p, QPointF from, QPointF to, int seed) {
    // The seed value sets the jitter source: seed 3 gives 3 * 7919 + 13 = 23770.
    Dice dice(static_cast<uint32_t>(seed * 7919 + 13));
    QPainterPath bolt(from);
    const int steps = 5;
    // Adds four jittered points between the ends (i = 1..4 of 5 steps), offset by up to 3 px
    // sideways and 2 px vertically; both end points stay exact.
    for (int i = 1; i < steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        bolt.lineTo(from + (to - from) * t + QPointF(dice.Range(-3, 3), dice.Range(-2, 2)));
    }
    bolt.lineTo(to);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(120, 190, 255), 2.2));
    p.drawPath(bolt);
    // A wide blue stroke comes first, then a thin pale one over the same path, giving a glowing
    // core.
    p.setPen(QPen(QColor(236, 248, 255), 1.0));
    p.drawPath(bolt);
}

// Unit builder: the object stands at (30, 40); the hangar door faces down.
void UnitBuilder(QPainter& p, int buildStep) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(74, 112, 58));
    p.drawRoundedRect(QRectF(6, 20, 50, 40), 4, 4);  // worn ground apron
    Bevelled(p, QRectF(9, 18, 42, 34), kConcrete);
    // Roof panels.
    p.setPen(QPen(kConcreteDark, 1.0));
    for (double x = 15; x < 50; x += 7) p.drawLine(QPointF(x, 20), QPointF(x, 44));
    // Door: opens during the build.
    const double open = buildStep * 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(54, 58, 66));
    p.drawRect(QRectF(19, 44, 22, 12));
    p.setBrush(kSteel);
    // The steel door shrinks by 2 px per step, capped at 10 px: at step 0 it is 12 px tall and
    // closed, and at step 4 it is 4 px, baring the dark opening below it.
    p.drawRect(QRectF(19, 44, 22, 12 - std::min(open, 10.0)));
    Hazard(p, QRectF(17, 56, 26, 3));
    // Antenna mast with a lamp.
    p.setPen(QPen(kSteel, 2.0));
    p.drawLine(QPointF(14, 22), QPointF(14, 5));
    p.setPen(Qt::NoPen);
    // Odd build steps light the lamp orange; idle and even steps light it yellow.
    p.setBrush(buildStep % 2 ? QColor(255, 120, 40) : QColor(255, 220, 90));
    p.drawEllipse(QPointF(14, 5), 2.5, 2.5);
    // Crane arm.
    p.setPen(QPen(kTrim, 2.0));
    p.drawLine(QPointF(46, 20), QPointF(46, 8));
    p.drawLine(QPointF(46, 8), QPointF(32, 8));
    p.setPen(QPen(kSteel, 1.0));
    p.drawLine(QPointF(34, 8), QPointF(34, 14));
    // Blue side-stripe and a tank emblem.
    p.setPen(Qt::NoPen);
    p.setBrush(BlueSide().mid);
    p.drawRect(QRectF(9, 36, 42, 3));
    // Sparks appear only from step 2 on, running from the mast lamp to (28 + 2 * step, 30): (32,
    // 30) at step 2 and (36, 30) at step 4.
    if (buildStep >= 2)
        Spark(p, QPointF(14, 6), QPointF(28 + buildStep * 2, 30), buildStep);
}

void BaseBody(QPainter& p, int dishFrame, bool building) {
    // Every part is placed relative to c, and the tower offsets of ±21 fit inside the 30 px
    // octagon.
    const QPointF c(35, 36);
    // Octagonal walls.
    QPolygonF octagon;
    for (int i = 0; i < 8; ++i) {
        // Vertices at 22.5° plus multiples of 45° put flat walls, not corners, facing the axes.
        const double a = (22.5 + 45.0 * i) * M_PI / 180.0;
        octagon << c + QPointF(30 * std::cos(a), 30 * std::sin(a));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kConcreteDark);
    // The same octagon, offset by (1.5, 2) and filled with dark concrete, forms the drop shadow.
    p.drawPolygon(octagon.translated(1.5, 2));
    p.setPen(QPen(kConcreteDark, 1.5));
    p.setBrush(kConcrete);
    p.drawPolygon(octagon);
    // Inner court and the command dome.
    p.setBrush(QColor(146, 150, 142));
    p.drawEllipse(c, 19, 19);
    QRadialGradient glass(c + QPointF(-4, -4), 14);
    glass.setColorAt(0, QColor(170, 226, 255));
    glass.setColorAt(1, QColor(46, 112, 196));
    p.setBrush(glass);
    p.setPen(QPen(QColor(36, 70, 130), 1.2));
    p.drawEllipse(c, 11, 11);
    // Four corner towers.
    p.setPen(QPen(kConcreteDark, 1.0));
    p.setBrush(kConcreteLight);
    for (QPointF d : {QPointF(-21, -21), QPointF(21, -21), QPointF(-21, 21), QPointF(21, 21)}) {
        p.drawEllipse(c + d, 5, 5);
    }
    Hazard(p, QRectF(25, 62, 20, 3));
    // Radar dish on the north-east tower, turning between the idle frames.
    const QPointF dish = c + QPointF(21, -21);
    p.save();
    p.translate(dish);
    // Idle frame 0 points the dish at -30° and any other frame points it at 60°, so the two idle
    // cells alternate.
    p.rotate(dishFrame == 0 ? -30 : 60);
    p.setPen(QPen(kSteel, 1.0));
    p.setBrush(QColor(236, 238, 240));
    // drawChord takes angles in sixteenths of a degree, so 180 * 16 gives a half disc.
    p.drawChord(QRectF(-6, -6, 12, 12), 0, 180 * 16);
    p.restore();
    // Flag mast.
    p.setPen(QPen(kSteel, 1.2));
    p.drawLine(c + QPointF(-21, -21), c + QPointF(-21, -33));
    p.setPen(Qt::NoPen);
    p.setBrush(BlueSide().mid);
    p.drawRect(QRectF(c.x() - 21, c.y() - 33, 8, 5));
    // Lamp.
    p.setBrush(dishFrame == 0 ? QColor(90, 230, 110) : QColor(40, 140, 60));
    p.drawEllipse(c + QPointF(-21, 21), 2, 2);
    // The building pose adds orange lights on the north-west and south-east towers and a spark
    // from the south-east tower toward the dome.
    if (building) {
        p.setBrush(QColor(255, 150, 40));
        for (QPointF d : {QPointF(-21, -21), QPointF(21, 21)}) p.drawEllipse(c + d, 2.5, 2.5);
        Spark(p, c + QPointF(21, 21), c + QPointF(4, 8), 3);
    }
}

void LaserGun(QPainter& p, int glow) {
    const QPointF base(30, 42);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(74, 112, 58));
    p.drawEllipse(base + QPointF(1, 3), 22, 15);
    // Platform ring.
    p.setPen(QPen(kConcreteDark, 1.5));
    p.setBrush(kConcrete);
    p.drawEllipse(base, 20, 14);
    p.setBrush(QColor(150, 154, 148));
    p.drawEllipse(base, 13, 9);
    Hazard(p, QRectF(18, 53, 24, 3));
    // Emitter column pointing up.
    p.setPen(QPen(kSteel, 1.0));
    p.setBrush(QColor(190, 198, 210));
    p.drawRect(QRectF(26, 6, 8, 34));
    p.setBrush(kTrim);
    for (double y : {12.0, 20.0, 28.0}) p.drawRect(QRectF(24.5, y, 11, 3));
    // The lens glows in the laser's colours, pulsing through the frames.
    static const QColor glows[4] = {QColor(255, 255, 110), QColor(255, 214, 170), QColor(255, 170, 240),
                                    QColor(255, 214, 170)};
    QRadialGradient lens(QPointF(30, 6), 6);
    lens.setColorAt(0, QColor(255, 255, 240));
    // glow indexes glows, so it must lie in 0..3; entries 1 and 3 share a colour, and glow 2 also
    // swells the lens radius from 4.5 to 5.5.
    lens.setColorAt(1, glows[glow]);
    p.setPen(QPen(QColor(200, 90, 200), 1.0));
    p.setBrush(lens);
    p.drawEllipse(QPointF(30, 6), 4.5 + (glow == 2 ? 1 : 0), 4.5 + (glow == 2 ? 1 : 0));
    // Crystal core on the platform.
    QRadialGradient core(base, 6);
    core.setColorAt(0, QColor(255, 255, 255));
    core.setColorAt(1, glows[glow]);
    p.setBrush(core);
    p.setPen(Qt::NoPen);
    p.drawEllipse(base, 5, 4);
}

}  // namespace

void PaintUnitBuilder(QImage& canvas) {
    {
        // Each CellPainter lives in its own scope so that it ends before the next one opens on the
        // same canvas, because Qt lets only one painter work on a device at a time.
        CellPainter p(canvas, CellRect("UnitBuilderIdle"));
        UnitBuilder(p, 0);
    }
    for (int step = 1; step <= 4; ++step) {
        // Build cells are UnitBuilderBuild1..4, drawn with steps 1..4.
        CellPainter p(canvas, CellRect("UnitBuilderBuild" + std::to_string(step)));
        UnitBuilder(p, step);
    }
}

void PaintBases(QImage& canvas) {
    {
        CellPainter p(canvas, CellRect("BaseIdle1"));
        BaseBody(p, 0, false);
    }
    {
        CellPainter p(canvas, CellRect("BaseIdle2"));
        BaseBody(p, 1, false);
    }
    // BaseBuilding reuses the second dish pose; this painter stays open to the end of the
    // function, after the other two have closed.
    CellPainter p(canvas, CellRect("BaseBuilding"));
    BaseBody(p, 1, true);
}

void PaintPao(QImage& canvas) {
    for (int f = 0; f < 4; ++f) {
        CellPainter p(canvas, CellRect("PAOFrame" + std::to_string(f + 1)));
        // Frame f + 1 gets glow f, so PAOFrame1..4 pulse through glows 0..3.
        LaserGun(p, f);
    }
    // Copied out only after every frame painter has closed; PAOFrame3 has the widest lens, and the
    // copy lets the button read it while p draws on the same canvas.
    QImage frame = canvas.copy(CellRect("PAOFrame3"));
    QPainter p(&canvas);
    PaintBuildButton(p, CellRect("PAO"), frame, frame.rect());
}

}  // namespace battleart
