/*
 * Turns Qt images into RGB565 surfaces, wraps a surface's own pixels as a QImage, and paints text
 * on that wrapper with QPainter. FromImage reads any format through one RGB32 conversion and
 * writes each row with ToRgb565. The free DrawText builds a new wrapper and painter on each call.
 * TextCanvas::DrawText keeps its wrapper while the surface's buffer and size stay the same, and
 * keeps laid-out texts for one font at a time.
 */
#include "platform/surface/surface_image.h"

#include <QColor>
#include <QPainter>
#include <QString>

namespace surface {

Surface FromImage(const QImage& image) {
    if (image.isNull())
        return Surface();
    // Converting to RGB32 first lets every source format, indexed or packed, be read as one 32-bit
    // QRgb per pixel; the alpha byte is never read.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Surface out(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uint16_t* dst = out.row(y);
        for (int x = 0; x < rgb.width(); ++x) {
            dst[x] = ToRgb565(qRed(src[x]), qGreen(src[x]), qBlue(src[x]));
        }
    }
    return out;
}

QImage WrapAsImage(Surface& s) {
    if (s.empty())
        return QImage();
    // The QImage uses the surface's buffer in place, so painting on it changes the surface. Taking
    // data() counts the whole surface as written.
    return QImage(reinterpret_cast<uchar*>(s.data()), s.width(), s.height(), s.stride(),
                  QImage::Format_RGB16);
}

namespace {

void PaintText(QImage& target, int x, int y, std::string_view utf8, const QFont& font, uint32_t color) {
    QPainter painter(&target);
    painter.setFont(font);
    painter.setPen(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    painter.setBackgroundMode(Qt::TransparentMode);
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // The point is the text's top-left corner, as on the game's surfaces.
    painter.drawText(QPoint(x, y + QFontMetrics(font).ascent()), text);
}

}  // namespace

void DrawText(Surface& s, int x, int y, std::string_view utf8, const QFont& font, uint32_t color) {
    if (s.empty() || utf8.empty())
        return;
    QImage target = WrapAsImage(s);
    PaintText(target, x, y, utf8, font, color);
}

void TextCanvas::DrawText(Surface& s, int x, int y, std::string_view utf8, const QFont& font,
                          uint32_t color) {
    if (s.empty() || utf8.empty())
        return;
    // The wrapper is rebuilt only when the buffer has moved or the size has changed. Calling
    // data() here counts the whole surface as written on every call.
    if (bits_ != s.data() || image_.width() != s.width() || image_.height() != s.height()) {
        image_ = WrapAsImage(s);
        bits_ = s.data();
    }
    // The layouts are prepared for one font, so a new font empties them; the 512 limit keeps the
    // cache from growing without bound when texts keep changing.
    if (font != layoutFont_ || layouts_.size() > 512) {
        layouts_.clear();
        layoutFont_ = font;
    }
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    auto it = layouts_.find(text);
    if (it == layouts_.end()) {
        QStaticText layout(text);
        layout.setTextFormat(Qt::PlainText);
        // Preparing with an identity transform and this font lets later draws of the same text
        // reuse the layout.
        layout.prepare(QTransform(), font);
        it = layouts_.insert(text, layout);
    }
    QPainter painter(&image_);
    painter.setFont(font);
    painter.setPen(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    // drawStaticText places the text's top-left corner at the point.
    painter.drawStaticText(QPoint(x, y), *it);
}

}  // namespace surface
