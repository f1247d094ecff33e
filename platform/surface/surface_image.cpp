#include "platform/surface/surface_image.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <algorithm>

namespace surface {

Surface FromImage(const QImage& image) {
    if (image.isNull())
        return Surface();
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

TextCoverage CoverText(std::string_view utf8, const QFont& font) {
    TextCoverage out;
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    if (text.isEmpty())
        return out;
    const QFontMetrics metrics(font);
    const QRect ink = metrics.boundingRect(text);  // from the baseline's start
    out.left = std::min(0, ink.left()) - 1;
    out.top = std::min(0, metrics.ascent() + ink.top()) - 1;
    const int right = std::max(metrics.horizontalAdvance(text), ink.right() + 1) + 1;
    const int bottom = std::max(metrics.height(), metrics.ascent() + ink.bottom() + 1) + 1;
    QImage image(right - out.left, bottom - out.top, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QStaticText layout(text);
        layout.setTextFormat(Qt::PlainText);
        layout.prepare(QTransform(), font);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawStaticText(QPoint(-out.left, -out.top), layout);
    }
    Coverage& c = out.coverage;
    c.width = image.width();
    c.height = image.height();
    c.alpha.resize(static_cast<size_t>(c.width) * c.height);
    for (int y = 0; y < c.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < c.width; ++x)
            c.alpha[static_cast<size_t>(y) * c.width + x] = static_cast<uint8_t>(qAlpha(line[x]));
    }
    FindSpans(c);
    return out;
}

void TextCanvas::DrawText(Surface& s, int x, int y, std::string_view utf8, const QFont& font,
                          uint32_t color) {
    if (s.empty() || utf8.empty())
        return;
    if (bits_ != s.data() || image_.width() != s.width() || image_.height() != s.height()) {
        image_ = WrapAsImage(s);
        bits_ = s.data();
    }
    if (font != layoutFont_ || layouts_.size() > 512) {
        layouts_.clear();
        layoutFont_ = font;
    }
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    auto it = layouts_.find(text);
    if (it == layouts_.end()) {
        QStaticText layout(text);
        layout.setTextFormat(Qt::PlainText);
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
