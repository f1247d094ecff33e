// The interface: panel tiles, radar, buttons, message window, logo, backgrounds, the bitmap
// font sheet, the mouse cursor and the build-button faces. One slate-blue theme with gold
// accents throughout.
#include <QFont>
#include <QPainterPath>

#include "tools/battleart/libraries.h"
#include "tools/battleart/paint_kit.h"

namespace battleart {
namespace {

// Shared palette; Bevel and other helpers derive lighter and darker faces from these through
// Shade, e.g. Shade(kSlate, 26) is (78, 92, 122).
const QColor kSlate(52, 66, 96);
const QColor kSlateDark(30, 38, 58);
const QColor kSlateLight(132, 152, 196);
const QColor kGold(240, 196, 70);
const QColor kText(232, 232, 214);

// The size is set in pixels, not points, so glyphs have the same height on the canvas whatever the
// screen's DPI; Qt substitutes another family if the named one is not installed.
QFont PixelFont(int pixelSize, bool bold, const char* family = "DejaVu Sans") {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Fills r with a vertical gradient from face lightened by 18 to face darkened by 18, then draws
// depth nested frames, light on top and left and dark on bottom and right, so the rectangle looks
// raised.
void Bevel(QPainter& p, const QRectF& r, const QColor& face, int depth = 1) {
    p.setPen(Qt::NoPen);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, Shade(face, 18));
    g.setColorAt(1, Shade(face, -18));
    p.setBrush(g);
    p.drawRect(r);
    for (int i = 0; i < depth; ++i) {
        // The half-pixel inset puts each one-pixel line on pixel centres so antialiasing keeps it
        // sharp; frame i sits i pixels inside the edge, so depth 2 gives a two-pixel rim.
        const QRectF e = r.adjusted(i + 0.5, i + 0.5, -i - 0.5, -i - 0.5);
        p.setPen(QPen(Shade(face, 70), 1.0));
        p.drawLine(e.topLeft(), e.topRight());
        p.drawLine(e.topLeft(), e.bottomLeft());
        p.setPen(QPen(Shade(face, -44), 1.0));
        p.drawLine(e.bottomLeft(), e.bottomRight());
        p.drawLine(e.topRight(), e.bottomRight());
    }
}

// A dark disc offset half a pixel down and right sits under a slightly smaller light disc, which
// reads as a stud with a shadow.
void Rivet(QPainter& p, QPointF at) {
    p.setPen(Qt::NoPen);
    p.setBrush(kSlateDark);
    p.drawEllipse(at + QPointF(0.5, 0.5), 1.6, 1.6);
    p.setBrush(kSlateLight);
    p.drawEllipse(at, 1.3, 1.3);
}

// Coordinates are fixed to a 40 by 40 cell; the dark line at 21.5 with the light line under it
// makes a groove across the middle, and each rivet is centred in one half.
void ControlPanelTile(QPainter& p) {
    QLinearGradient g(0, 0, 0, 40);
    g.setColorAt(0, QColor(70, 86, 120));
    g.setColorAt(1, QColor(40, 50, 74));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(0, 0, 40, 40);
    p.setPen(QPen(kSlateLight, 2.0));
    p.drawLine(QPointF(0, 1), QPointF(40, 1));
    p.setPen(QPen(kGold, 1.0));
    p.drawLine(QPointF(0, 3.5), QPointF(40, 3.5));
    p.setPen(QPen(kSlateDark, 1.0));
    p.drawLine(QPointF(0, 38.5), QPointF(40, 38.5));
    p.drawLine(QPointF(0, 21.5), QPointF(40, 21.5));
    p.setPen(QPen(Shade(kSlate, 26), 1.0));
    p.drawLine(QPointF(0, 22.5), QPointF(40, 22.5));
    Rivet(p, QPointF(20, 10));
    Rivet(p, QPointF(20, 31));
}

void Radar(QPainter& p) {
    Bevel(p, QRectF(0, 0, 40, 40), kSlate, 2);
    const QRectF screen(3, 3, 34, 34);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(18, 52, 34));
    p.drawRect(screen);
    p.setPen(QPen(QColor(34, 96, 58), 1.0));
    // v takes 3.5, 12, 20.5 and 29 and stops before 37.5, so four grid lines run each way across
    // the 34-pixel screen.
    for (double v = 3.5; v < 37; v += 8.5) {
        p.drawLine(QPointF(v, 3), QPointF(v, 37));
        p.drawLine(QPointF(3, v), QPointF(37, v));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(60, 170, 90), 1.0));
    p.drawEllipse(QPointF(20, 20), 13, 13);
    p.drawEllipse(QPointF(20, 20), 6.5, 6.5);
    // The bright stop at 45 degrees lines up with the sweep line drawn to (31, 9), and the glow
    // fades over the next 0.15 of a turn in Qt's counter-clockwise direction, so it trails the
    // line.
    QConicalGradient sweep(QPointF(20, 20), 45);
    sweep.setColorAt(0, QColor(140, 255, 160, 200));
    sweep.setColorAt(0.15, QColor(60, 170, 90, 0));
    sweep.setColorAt(1, QColor(60, 170, 90, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sweep);
    // Radius 16 spans the outer ring and the screen, so the glow covers both rings before the
    // sweep line goes on top.
    p.drawEllipse(QPointF(20, 20), 16, 16);
    p.setPen(QPen(QColor(170, 255, 180), 1.2));
    p.drawLine(QPointF(20, 20), QPointF(31, 9));
}

void RadarButton(QPainter& p) {
    Bevel(p, QRectF(0, 0, 40, 10), QColor(74, 100, 150));
    p.setPen(kText);
    p.setFont(PixelFont(8, true));
    // The label box starts at x 9 to leave the left end free for the green lamp centred at (5, 5).
    p.drawText(QRectF(9, 0, 31, 10), Qt::AlignCenter, "RADAR");
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 230, 120));
    p.drawEllipse(QPointF(5, 5), 2.2, 2.2);
}

// Writes pixels straight into the image instead of painting, setting every pixel where x + y is
// even, e.g. (0, 0), (1, 1) and (2, 0), and leaving the other half as they were, so whatever lies
// below shows through as a checkerboard.
void DisabledMask(QImage& canvas, const QRect& cell) {
    for (int y = 0; y < cell.height(); ++y) {
        for (int x = 0; x < cell.width(); ++x) {
            if ((x + y) % 2 == 0)
                canvas.setPixel(cell.left() + x, cell.top() + y, qRgb(72, 78, 92));
        }
    }
}

void ReadyMark(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(90, 236, 100), 2.0));
    p.drawRect(QRectF(1, 1, 28, 28));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(44, 150, 60));
    p.drawEllipse(QPointF(23, 7), 5.5, 5.5);
    p.setPen(QPen(QColor(248, 252, 240), 1.8));
    // Three points make the tick inside the badge centred at (23, 7).
    p.drawPolyline(QPolygonF({QPointF(20.5, 7), QPointF(22.5, 9.5), QPointF(26, 4.5)}));
}

// A 240 by 120 window: two-pixel bevelled border, a darker gradient inside it from 4 to 236, a
// title band 26 high whose bottom at y 30 has the gold rule just under it, and a rivet in each
// corner.
void MessageWindow(QPainter& p) {
    Bevel(p, QRectF(0, 0, 240, 120), kSlate, 2);
    QLinearGradient g(0, 0, 0, 120);
    g.setColorAt(0, QColor(36, 48, 78));
    g.setColorAt(1, QColor(24, 32, 54));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(QRectF(4, 4, 232, 112));
    // Title band with gold rule under it.
    p.setBrush(QColor(58, 78, 122));
    p.drawRect(QRectF(4, 4, 232, 26));
    p.setPen(QPen(kGold, 1.0));
    p.drawLine(QPointF(8, 31.5), QPointF(232, 31.5));
    for (QPointF r : {QPointF(9, 9), QPointF(231, 9), QPointF(9, 111), QPointF(231, 111)}) Rivet(p, r);
}

void InterfaceBackground(QPainter& p) {
    QLinearGradient g(0, 0, 0, 200);
    g.setColorAt(0, QColor(50, 66, 102));
    g.setColorAt(1, QColor(26, 34, 56));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(0, 0, 320, 200);
    // Faint map grid with contour rings, like a planning table.
    p.setPen(QPen(QColor(56, 72, 110), 1.0));
    // Lines fall at 10, 30 and so on to 310 across and 10 to 190 down, so the grid is offset half
    // a square from the edges.
    for (int x = 10; x < 320; x += 20) p.drawLine(x, 0, x, 200);
    for (int y = 10; y < 200; y += 20) p.drawLine(0, y, 320, y);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(70, 92, 136), 1.0));
    // Radii 30, 50, 70 and 90 with height 0.7 of width; the outer rings run past the 320 by 200
    // edge and are cut off by the cell clip.
    for (int r = 30; r <= 90; r += 20) p.drawEllipse(QPointF(270, 150), r, r * 0.7);
    p.setPen(QPen(kSlateLight, 2.0));
    p.drawRect(QRectF(1, 1, 318, 198));
    p.setPen(QPen(kGold, 1.0));
    p.drawRect(QRectF(4.5, 4.5, 311, 191));
    for (QPointF r : {QPointF(9, 9), QPointF(311, 9), QPointF(9, 191), QPointF(311, 191)}) Rivet(p, r);
}

// The logo text becomes a path so it can be stroked and filled separately; it is built at the
// origin and then shifted so its bounding box centre lands on (80, 17).
void Logo(QPainter& p) {
    QPainterPath text;
    QFont font = PixelFont(23, true, "WenQuanYi Micro Hei");
    text.addText(QPointF(0, 0), font, QString::fromUtf8("钢翼先锋"));
    const QRectF box = text.boundingRect();
    text.translate(80 - box.center().x(), 17 - box.center().y());
    // Wings either side.
    p.setPen(QPen(QColor(150, 110, 30), 1.0));
    p.setBrush(kGold);
    // side mirrors one wing shape about x 80: each wing starts 52 pixels out from the centre, so
    // the left wing starts at x 28 and its top point reaches x 2.
    for (int side : {-1, 1}) {
        QPainterPath wing;
        const double x0 = 80 + side * 52;
        wing.moveTo(x0, 12);
        wing.lineTo(x0 + side * 26, 6);
        wing.lineTo(x0 + side * 22, 12);
        wing.lineTo(x0 + side * 27, 13);
        wing.lineTo(x0 + side * 20, 19);
        wing.lineTo(x0 + side * 24, 20);
        wing.lineTo(x0, 24);
        wing.closeSubpath();
        p.drawPath(wing);
    }
    // The three-pixel gold stroke goes down first and the red fill with its thin dark outline is
    // drawn over it, so only the outer half of the gold shows as a border.
    p.setPen(QPen(kGold, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(text);
    p.setPen(QPen(QColor(120, 20, 20), 1.0));
    p.setBrush(QColor(222, 44, 40));
    p.drawPath(text);
}

void LargeButton(QPainter& p) {
    Bevel(p, QRectF(0, 0, 140, 12), QColor(46, 66, 112));
    p.setPen(Qt::NoPen);
    p.setBrush(kGold);
    // Two small gold marks sit two pixels in from each end of the 140 by 12 bar.
    p.drawRect(QRectF(2, 4, 2, 4));
    p.drawRect(QRectF(136, 4, 2, 4));
}

void Cursor(QPainter& p) {
    // The arrow tip is at (1, 1), one pixel in, so the one-pixel outline is not cut by the image
    // edge.
    QPolygonF arrow({QPointF(1, 1), QPointF(1, 13), QPointF(4.5, 10), QPointF(7, 15), QPointF(9, 14),
                     QPointF(6.5, 9.5), QPointF(11, 9.5)});
    p.setPen(QPen(QColor(40, 44, 56), 1.0));
    p.setBrush(QColor(250, 250, 240));
    p.drawPolygon(arrow);
}

void BackgroundTile(QImage& canvas) {
    // Writes a 20 by 20 block at the canvas origin pixel by pixel; the diagonal rule (x + y) % 10
    // == 0 repeats every 10 pixels, so copies of the tile meet without a seam.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool line = (x + y) % 10 == 0;
            const bool dot = (x % 10 == 5) && (y % 10 == 5);
            canvas.setPixel(x, y, line ? qRgb(44, 58, 88) : dot ? qRgb(70, 88, 128) : qRgb(32, 42, 66));
        }
    }
}

}  // namespace

void PaintBuildButton(QPainter& p, const QRect& cell, const QImage& source, const QRect& sourceRect) {
    // save and restore keep the clip, transform and hints from leaking out, since the caller
    // reuses one painter for every button.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The clip is set before the translation, so it is in canvas coordinates and covers exactly
    // the cell.
    p.setClipRect(cell);
    p.translate(cell.topLeft());
    Bevel(p, QRectF(0, 0, cell.width(), cell.height()), QColor(56, 76, 116), 1);
    // The icon is scaled to fit a 26 by 26 box with its aspect ratio kept and then centred; a 32
    // by 24 source gets min(0.8125, 1.083) = 0.8125 and is drawn 26 by 19.5.
    const double scale = std::min(26.0 / sourceRect.width(), 26.0 / sourceRect.height());
    const QSizeF size(sourceRect.width() * scale, sourceRect.height() * scale);
    const QRectF target((cell.width() - size.width()) / 2, (cell.height() - size.height()) / 2, size.width(),
                        size.height());
    p.drawImage(target, source, sourceRect);
    p.restore();
}

void PaintFont(QImage& canvas) {
    QPainter p(&canvas);
    p.setFont(PixelFont(11, true, "DejaVu Sans Mono"));
    p.setPen(kText);
    // Lays the 95 printable ASCII characters in 12 by 12 cells, 29 to a row, starting at the
    // canvas origin: 'A' (65) has index 33, so it lands in column 4, row 1, at (48, 12).
    for (int ch = 32; ch < 127; ++ch) {
        const int i = ch - 32;
        const QRect cell((i % 29) * 12, (i / 29) * 12, 12, 12);
        p.drawText(cell, Qt::AlignCenter, QString(QChar(ch)));
    }
}

void PaintMessageWindow(QImage& canvas) {
    CellPainter p(canvas, CellRect("MessageWindowPic"));
    MessageWindow(p);
}

void PaintLogos(QImage& canvas) {
    {
        CellPainter p(canvas, CellRect("InterfaceBackground"));
        InterfaceBackground(p);
    }
    CellPainter p(canvas, CellRect("QMOLogoRed"));
    Logo(p);
}

void PaintCursors(QImage& canvas) {
    CellPainter p(canvas, CellRect("MouseCursor"));
    Cursor(p);
}

void PaintBackground(QImage& canvas) {
    BackgroundTile(canvas);
}

void PaintInterfacePics(QImage& canvas) {
    {
        CellPainter p(canvas, CellRect("ControlPanelBackground"));
        ControlPanelTile(p);
    }
    {
        CellPainter p(canvas, CellRect("RadarBackground"));
        Radar(p);
    }
    {
        CellPainter p(canvas, CellRect("RadarButton"));
        RadarButton(p);
    }
    DisabledMask(canvas, CellRect("BuildDisabledPic"));
    CellPainter p(canvas, CellRect("BuildReadyPic"));
    ReadyMark(p);
}

void PaintInterfaceObjs(QImage& canvas) {
    CellPainter p(canvas, CellRect("INTERFACE_BUTTONLARGE"));
    LargeButton(p);
}

// painted maps library names to canvases that are already painted, so this runs after those
// libraries; at() throws std::out_of_range for a missing name.
void PaintBuildPics(QImage& canvas, const std::map<std::string, QImage>& painted) {
    struct Icon {
        const char* button;
        const char* library;
        QRect source;
    };
    const Icon icons[] = {
        {"HeavyTankBuildPic", "Tanks", CellRect("HeavyTankBodyBlue", 2)},
        {"EDFBuildStationBuildPic", "UnitBuilder", CellRect("UnitBuilderIdle")},
        {"EDF_BaseBuildPic", "Bases", CellRect("BaseIdle1")},
        {"BaseBuilderBuildPic", "BaseBuilder", CellRect("BaseBuilderBody", 2)},
    };
    QPainter p(&canvas);
    for (const auto& icon : icons) {
        // copy gives the icon its own image, so drawing the turret on it leaves the Tanks canvas
        // unchanged.
        QImage source = painted.at(icon.library).copy(icon.source);
        if (std::string(icon.button) == "HeavyTankBuildPic") {
            // The turret sits on the body in the icon.
            QPainter over(&source);
            // The turret comes from column 2, the same column as the body, so both face the same
            // way.
            over.drawImage(0, 0, painted.at("Tanks").copy(CellRect("HeavyTankTurret", 2)));
        }
        // The whole copied image is the source; PaintBuildButton scales and centres it in the
        // button cell.
        PaintBuildButton(p, CellRect(icon.button), source, source.rect());
    }
}

}  // namespace battleart
