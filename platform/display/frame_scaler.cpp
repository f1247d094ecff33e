#include "platform/display/frame_scaler.h"

#include <QTransform>
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace display {
namespace {

constexpr uint32_t kBlack = 0xFF000000u;

using Rgb565Table = std::array<uint32_t, 65536>;

const Rgb565Table& Table() {
    static const Rgb565Table* table = [] {
        auto* t = new Rgb565Table;
        for (uint32_t p = 0; p < t->size(); ++p) (*t)[p] = Rgb565ToRgb32(static_cast<uint16_t>(p));
        return t;
    }();
    return *table;
}

constexpr double kFixed = 65536.0;

// The frame's columns for the target pixels first .. first + count - 1 of a line, sampled at the
// pixels' centres in 16.16 fixed point as the raster engine samples a scaled image along a line:
// the first centre mapped through the inverse transform, then one fixed step per pixel, clamped
// to the frame.
std::vector<int> ColumnMap(int first, int count, double scale, double offset, int limit) {
    std::vector<int> map(static_cast<size_t>(std::max(count, 0)));
    const int step = static_cast<int>(scale * kFixed);
    int fixed = static_cast<int>((scale * (first + 0.5) + offset) * kFixed);
    for (int& v : map) {
        v = std::clamp(fixed >> 16, 0, limit - 1);
        fixed += step;
    }
    return map;
}

// The frame's rows for the target lines first .. first + count - 1: each line's centre mapped on
// its own.
std::vector<int> RowMap(int first, int count, double scale, double offset, int limit) {
    std::vector<int> map(static_cast<size_t>(std::max(count, 0)));
    for (size_t k = 0; k < map.size(); ++k) {
        const int fixed = static_cast<int>((scale * (first + static_cast<int>(k) + 0.5) + offset) * kFixed);
        map[k] = std::clamp(fixed >> 16, 0, limit - 1);
    }
    return map;
}

}  // namespace

QRect FitFrame(QSize frame, QSize area) {
    const QSize scaled = frame.scaled(area, Qt::KeepAspectRatio);
    return QRect(QPoint((area.width() - scaled.width()) / 2, (area.height() - scaled.height()) / 2), scaled);
}

uint32_t Rgb565ToRgb32(uint16_t pixel) {
    const uint32_t r = (pixel >> 11) & 0x1F;
    const uint32_t g = (pixel >> 5) & 0x3F;
    const uint32_t b = pixel & 0x1F;
    return kBlack | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

bool CanScaleInto(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

void ScaleFrameInto(const QImage& frame, QImage& target, QSize area, QRect frameRect) {
    const int width = std::min(area.width(), target.width());
    const int height = std::min(area.height(), target.height());
    if (width <= 0 || height <= 0)
        return;
    uchar* bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    auto line = [&](int y) { return reinterpret_cast<uint32_t*>(bits + y * stride); };

    const QRect drawn = frameRect.intersected(QRect(0, 0, width, height));
    if (frame.isNull() || drawn.isEmpty()) {
        for (int y = 0; y < height; ++y) std::fill_n(line(y), width, kBlack);
        return;
    }

    // The transform that puts the frame into frameRect, nudged by 1/65536 and inverted as the
    // raster engine does before it samples.
    QTransform place;
    place.translate(frameRect.x(), frameRect.y());
    place.scale(static_cast<double>(frameRect.width()) / frame.width(),
                static_cast<double>(frameRect.height()) / frame.height());
    const QTransform inverse = (QTransform::fromTranslate(1.0 / 65536, 1.0 / 65536) * place).inverted();
    const std::vector<int> columns =
        ColumnMap(drawn.left(), drawn.width(), inverse.m11(), inverse.dx(), frame.width());
    const std::vector<int> rows =
        RowMap(drawn.top(), drawn.height(), inverse.m22(), inverse.dy(), frame.height());

    const Rgb565Table& table = Table();
    const size_t leftBar = static_cast<size_t>(drawn.left());
    const size_t rightBar = static_cast<size_t>(width - drawn.right() - 1);
    for (int y = 0; y < height; ++y) {
        uint32_t* out = line(y);
        if (y < drawn.top() || y > drawn.bottom()) {
            std::fill_n(out, width, kBlack);
            continue;
        }
        std::fill_n(out, leftBar, kBlack);
        std::fill_n(out + drawn.right() + 1, rightBar, kBlack);
        const int k = y - drawn.top();
        uint32_t* pixels = out + drawn.left();
        if (k > 0 && rows[static_cast<size_t>(k)] == rows[static_cast<size_t>(k) - 1]) {
            // The same frame row as the line above: repeat it.
            std::memcpy(pixels, line(y - 1) + drawn.left(), columns.size() * sizeof(uint32_t));
            continue;
        }
        const auto* in = reinterpret_cast<const uint16_t*>(frame.constScanLine(rows[static_cast<size_t>(k)]));
        for (size_t x = 0; x < columns.size(); ++x) pixels[x] = table[in[columns[x]]];
    }
}

}  // namespace display
