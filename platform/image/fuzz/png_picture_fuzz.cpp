// Any bytes offered as a PNG picture: a header that reads gives a size, and a picture of that
// size decodes to exactly that size or to nothing.
#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/image/png_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QSize> frame = image::PngSize(bytes);
    if (!frame)
        return 0;
    if (frame->width() <= 0 || frame->height() <= 0)
        __builtin_trap();
    if (frame->width() > 512 || frame->height() > 512)  // past what a quick run should allocate
        return 0;
    const QImage picture = image::DecodePng(bytes, *frame);
    if (!picture.isNull() &&
        (picture.size() != *frame || picture.format() != QImage::Format_ARGB32_Premultiplied))
        __builtin_trap();
    return 0;
}
