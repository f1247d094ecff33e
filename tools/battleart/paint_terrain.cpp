// Ground tiles, water frames, shore overlays, scenery, the shell and the explosion cells.
#include <QPainterPath>
#include <cmath>

#include "tools/battleart/libraries.h"
#include "tools/battleart/paint_kit.h"

namespace battleart {
namespace {

// Base colours for the ground and water painters; Noise and Shade vary them per pixel.
const QColor kGrass(88, 152, 64);
const QColor kWater(48, 112, 198);
const QColor kWaterLight(132, 188, 244);
const QColor kSand(226, 204, 142);

// One Dice per call with a fixed seed, so the same cell always gets the same pattern; green takes
// the full offset and red and blue half of it (integer division toward zero, so d = -7 gives red
// -3, green -7), which keeps the variation a green tint.
void Noise(QImage& canvas, const QRect& cell, const QColor& base, int spread, uint32_t seed) {
    Dice dice(seed);
    // Qt's bottom() and right() are inclusive, hence <=.
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const int d = dice.Range(-spread, spread);
            const QColor c(base.red() + d / 2, base.green() + d, base.blue() + d / 2);
            canvas.setPixel(x, y, c.rgb());
        }
    }
}

// Coordinates assume a 16 by 16 tile: x runs 1 to 14 and y 2 to 14, so the neighbours at x - 1, x
// + 1 and y - 1 stay inside the cell. Variant 0 gets two tufts, the others four, and variant 2
// also gets a flower.
void GrassTile(QImage& canvas, const QRect& cell, int variant) {
    Noise(canvas, cell, kGrass, 8, 101 + variant);
    Dice dice(200 + variant);
    const QColor tuft(66, 128, 50), light(108, 172, 76);
    const int tufts = variant == 0 ? 2 : 4;
    for (int i = 0; i < tufts; ++i) {
        const int x = cell.left() + dice.Range(1, 14), y = cell.top() + dice.Range(2, 14);
        canvas.setPixel(x, y, tuft.rgb());
        canvas.setPixel(x - 1, y - 1, tuft.rgb());
        canvas.setPixel(x + 1, y - 1, light.rgb());
    }
    if (variant == 2) {  // one small flower
        const int x = cell.left() + dice.Range(3, 12), y = cell.top() + dice.Range(3, 12);
        canvas.setPixel(x, y, QColor(246, 240, 200).rgb());
        canvas.setPixel(x - 1, y, QColor(220, 230, 160).rgb());
    }
}

// Water texture of a frame at a pixel, seamless across tiles: waves drift right a few pixels
// each frame.
QRgb WaterAt(int x, int y, int frame) {
    // Row bands four pixels high are offset by 7 from each other, and frame adds 5 to the phase;
    // in row 1 the crest covers x 0 to 3 at frame 0 and x 11 to 14 at frame 1.
    const int phase = (x + frame * 5 + (y / 4) * 7) % 16;
    const bool crest = (y % 4 == 1) && phase < 4;
    const bool trough = (y % 4 == 2) && phase >= 8 && phase < 11;
    if (crest)
        return kWaterLight.rgb();
    if (trough)
        return Shade(kWater, -18).rgb();
    // Plain water gets a small fixed offset between -3 and 3 so it is not flat.
    return Shade(kWater, ((x * 3 + y * 5 + frame) % 7) - 3).rgb();
}

void WaterTile(QImage& canvas, const QRect& cell, int frame) {
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) canvas.setPixel(cell.left() + x, cell.top() + y, WaterAt(x, y, frame));
    }
}

// How far (in pixels) into the tile the water of a neighbour reaches at (x, y); 0 = none.
double ShoreDepth(const std::string& dir, int x, int y) {
    const double fx = x + 0.5, fy = y + 0.5;
    if (dir == "W")
        return 5.0 - fx;
    if (dir == "E")
        return fx - 11.0;
    if (dir == "N")
        return 5.0 - fy;
    if (dir == "S")
        return fy - 11.0;
    // No branch sets a corner for "NW", or for any other string, so those use the corner (0, 0).
    double cx = 0, cy = 0;
    if (dir == "NE")
        cx = 16;
    if (dir == "SE")
        cx = 16, cy = 16;
    if (dir == "SW")
        cy = 16;
    return 6.0 - std::hypot(fx - cx, fy - cy);
}

void OverlayTile(QImage& canvas, const QRect& cell, const std::string& dir, int frame) {
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const double depth = ShoreDepth(dir, x, y);
            // Pixels with depth at most 0 are skipped and keep whatever the canvas already holds
            // there.
            if (depth <= 0)
                continue;
            // The innermost 1.5 pixels of the band turn to sand: for "W", x 3 and 4 are sand and x
            // 0 to 2 are water.
            const QRgb c = depth <= 1.5 ? kSand.rgb() : WaterAt(x, y, frame);
            canvas.setPixel(cell.left() + x, cell.top() + y, c);
        }
    }
}

void PalmTree(QPainter& p) {
    // Ground shadow, trunk from the base at (30, 60) leaning to the crown, then fronds.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(52, 96, 40));
    p.drawEllipse(QPointF(38, 60), 16, 6);
    QPainterPath trunk(QPointF(28, 61));
    trunk.cubicTo(QPointF(27, 48), QPointF(30, 36), QPointF(34, 27));
    trunk.lineTo(QPointF(37, 28));
    trunk.cubicTo(QPointF(34, 38), QPointF(32, 49), QPointF(33, 61));
    trunk.closeSubpath();
    p.setBrush(QColor(150, 104, 60));
    p.setPen(QPen(QColor(104, 70, 40), 1.0));
    p.drawPath(trunk);
    p.setPen(QPen(QColor(190, 144, 92), 1.0));
    // t runs 0.15, 0.28 and so on to 0.93, giving seven bark marks from y about 56 up to about 30
    // that follow the trunk's lean.
    for (double t = 0.15; t < 0.95; t += 0.13) {
        const double y = 61 - t * 33, x = 30 + t * 5;
        p.drawLine(QPointF(x - 2, y), QPointF(x + 3, y - 1));
    }
    const QPointF crown(35, 25);
    const QColor leafDark(46, 128, 52), leafLight(112, 196, 84);
    for (int i = 0; i < 8; ++i) {
        // Angles are 10, 55, ... 325 degrees; fronds alternate lengths 24 and 20, their vertical
        // reach is squashed to 0.8 and moved down 4 so they droop, and side runs across the frond
        // to give it width.
        const double a = (i * 45.0 + 10) * M_PI / 180.0;
        const double len = (i % 2) ? 20 : 24;
        const QPointF tip = crown + QPointF(len * std::cos(a), len * std::sin(a) * 0.8 + 4);
        const QPointF side(-std::sin(a) * 4, std::cos(a) * 4);
        const QPointF mid = (crown + tip) / 2 + QPointF(0, -3);
        QPainterPath leaf(crown);
        leaf.quadTo(mid + side, tip);
        leaf.quadTo(mid - side, crown);
        p.setPen(QPen(leafDark, 1.0));
        p.setBrush(i % 2 ? leafLight : QColor(76, 164, 64));
        p.drawPath(leaf);
        p.setPen(QPen(leafDark, 0.8));
        p.drawLine(crown, tip);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(122, 80, 40));
    for (QPointF d : {QPointF(-2, 1), QPointF(2, 2), QPointF(0, -1.5)}) p.drawEllipse(crown + d, 2.2, 2.2);
}

void Boulder(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 108, 48));
    // The dark green ellipse is the ground shadow, drawn first so the rocks cover it.
    p.drawEllipse(QPointF(18, 23), 13, 6);
    auto rock = [&p](QPolygonF shape, const QColor& face) {
        p.setPen(QPen(Shade(face, -56), 1.0));
        p.setBrush(face);
        p.drawPolygon(shape);
    };
    rock(QPolygonF({QPointF(5, 20), QPointF(7, 11), QPointF(14, 6), QPointF(22, 8), QPointF(25, 15),
                    QPointF(22, 23), QPointF(11, 25)}),
         QColor(150, 148, 140));
    rock(QPolygonF({QPointF(19, 24), QPointF(21, 17), QPointF(27, 15), QPointF(30, 21), QPointF(27, 26)}),
         QColor(132, 128, 122));
    rock(QPolygonF({QPointF(3, 26), QPointF(5, 22), QPointF(10, 22), QPointF(11, 27), QPointF(6, 28)}),
         QColor(166, 162, 152));
    p.setPen(QPen(QColor(204, 202, 194), 1.2));
    p.drawLine(QPointF(9, 12), QPointF(14, 8));
    p.drawLine(QPointF(22, 18), QPointF(26, 16));
}

// Cell 0 is a spark; cells 1 to 5 are a fireball of radius 2.5 + 1.5 * cell, so cell 5 has radius
// 10; later cells are smoke. Each cell seeds its own Dice, so every frame is drawn the same each
// run.
void ExplosionCell(QPainter& p, int cell) {
    const QPointF c(10, 10);
    p.setPen(Qt::NoPen);
    if (cell == 0) {
        p.setBrush(QColor(255, 230, 140));
        p.drawEllipse(c, 2, 2);
        return;
    }
    Dice dice(static_cast<uint32_t>(cell * 31 + 7));
    if (cell <= 5) {  // growing fireball
        const double r = 2.5 + cell * 1.5;
        p.setBrush(QColor(214, 70, 30));
        for (int i = 0; i < 6; ++i) {
            const double a = i * M_PI / 3 + cell;
            p.drawEllipse(c + QPointF(std::cos(a) * r * 0.5, std::sin(a) * r * 0.5), r * 0.55, r * 0.55);
        }
        p.setBrush(QColor(250, 146, 40));
        p.drawEllipse(c, r * 0.8, r * 0.8);
        p.setBrush(QColor(255, 226, 110));
        p.drawEllipse(c, r * 0.5, r * 0.5);
        p.setBrush(QColor(255, 252, 226));
        p.drawEllipse(c, r * 0.22, r * 0.22);
        return;
    }
    // Smoke breaking up, with embers.
    const int puffs = 11 - cell;
    const int grey = 96 + (cell - 6) * 26;
    for (int i = 0; i < puffs + 3; ++i) {
        // Subtracting cell - 6 from y moves the smoke up a pixel each frame.
        const QPointF at = c + QPointF(dice.Range(-6, 6), dice.Range(-6, 5) - (cell - 6));
        p.setBrush(QColor(grey, grey - 6, grey - 12));
        p.drawEllipse(at, 3.5 - (cell - 6) * 0.4, 3.5 - (cell - 6) * 0.4);
    }
    // Embers appear only in the first two smoke cells, 6 and 7.
    if (cell <= 7) {
        p.setBrush(QColor(250, 140, 40));
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(c + QPointF(dice.Range(-4, 4), dice.Range(-4, 4)), 1.2, 1.2);
    }
}

}  // namespace

void PaintSummerTerrain(QImage& canvas) {
    // Picture names count from 1 while variants and frames count from 0.
    for (int v = 0; v < 3; ++v) GrassTile(canvas, CellRect("SummerGrass" + std::to_string(v + 1)), v);
    for (int f = 0; f < 3; ++f) WaterTile(canvas, CellRect("SummerWaterFrame" + std::to_string(f + 1)), f);
}

void PaintWaterOverlay(QImage& canvas) {
    // Each shore direction gets three overlay frames that use the same frame numbers as the open
    // water, so their waves match.
    for (const auto& dir : ShoreDirections()) {
        for (int f = 0; f < 3; ++f) {
            OverlayTile(canvas, CellRect("SummerWaterOverlay" + dir + std::to_string(f + 1)), dir, f);
        }
    }
}

void PaintScenery(QImage& canvas) {
    {
        CellPainter p(canvas, CellRect("PalmTree"));
        PalmTree(p);
    }
    CellPainter p(canvas, CellRect("Boulder"));
    Boulder(p);
}

// A 4 by 4 shell at the canvas origin: the four corners stay unpainted to round it, with a 2 by 2
// core inside a rim.
void PaintAmmunition(QImage& canvas) {
    const QRgb core = qRgb(255, 244, 170), rim = qRgb(240, 150, 40);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool corner = (x == 0 || x == 3) && (y == 0 || y == 3);
            if (!corner)
                canvas.setPixel(x, y, (x == 1 || x == 2) && (y == 1 || y == 2) ? core : rim);
        }
    }
}

void PaintExplosions(QImage& canvas) {
    const Picture& pic = FindPicture("ExplosionLarge");
    // One cell is painted per column of the strip, so the frame count follows the picture's
    // columns.
    for (int cell = 0; cell < pic.columns; ++cell) {
        CellPainter p(canvas, CellRect(pic, cell));
        ExplosionCell(p, cell);
    }
}

}  // namespace battleart
