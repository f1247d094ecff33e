/*
 * Shared helpers for the painters: blank ARGB canvases, the pass that turns a painted canvas into
 * library pixels, cell lookup by picture and column, colour shading, the three side palettes and a
 * painter preset for one cell. FinishLibrary flattens alpha, so it belongs after all painting on a
 * canvas. CellPainter and CellRect work together: CellRect finds the cell, and CellPainter clips
 * to it and moves the origin there.
 */
#include "tools/battleart/paint_kit.h"

#include <algorithm>

namespace battleart {

QImage NewCanvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

void FinishLibrary(QImage& canvas) {
    for (int y = 0; y < canvas.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        for (int x = 0; x < canvas.width(); ++x) {
            const QRgb c = line[x];
            // Pixels under half opacity become the black key. Pixels at or above it are written
            // back fully opaque with the stored red, green and blue unchanged, which Format_ARGB32
            // keeps as straight, not premultiplied, values.
            if (qAlpha(c) < 128) {
                line[x] = qRgb(0, 0, 0);
            } else if (IsNearBlack(c)) {
                line[x] = qRgb(16, 16, 20);
            } else {
                line[x] = qRgb(qRed(c), qGreen(c), qBlue(c));
            }
        }
    }
}

QRect CellRect(const Picture& p, int column) {
    // Columns step right by one picture width: column 3 of a picture at x 10 that is 32 wide
    // starts at x 106.
    return QRect(p.x + column * p.width, p.y, p.width, p.height);
}

QRect CellRect(const std::string& pictureName, int column) {
    return CellRect(FindPicture(pictureName), column);
}

QColor Shade(const QColor& c, int delta) {
    auto clamp = [](int v) { return std::clamp(v, 0, 255); };
    // Each channel is clamped on its own and alpha is dropped, e.g. Shade((240, 196, 70), 70)
    // gives (255, 255, 140).
    return QColor(clamp(c.red() + delta), clamp(c.green() + delta), clamp(c.blue() + delta));
}

Tones BlueSide() {
    return {QColor(130, 186, 255), QColor(60, 126, 226), QColor(34, 72, 150)};
}
Tones RedSide() {
    return {QColor(255, 138, 116), QColor(214, 62, 50), QColor(138, 34, 30)};
}
Tones OliveSide() {
    return {QColor(176, 192, 116), QColor(120, 140, 74), QColor(76, 92, 46)};
}

CellPainter::CellPainter(QImage& image, const QRect& cell) : QPainter(&image) {
    setRenderHint(QPainter::Antialiasing, true);
    setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The clip is set before the translation, so it is given in image coordinates and covers
    // exactly the cell.
    setClipRect(cell);
    translate(cell.topLeft());
}

}  // namespace battleart
