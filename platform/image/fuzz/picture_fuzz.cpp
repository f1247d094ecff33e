// Any bytes offered as a picture file: a file that gives a size decodes to a picture of exactly
// that size or to nothing.
#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/image/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QSize> picture = image::PictureSize(bytes);
    if (!picture)
        return 0;
    if (picture->width() <= 0 || picture->height() <= 0)
        __builtin_trap();
    if (picture->width() > 512 || picture->height() > 512)  // past what a quick run should allocate
        return 0;
    const QImage decoded = image::DecodePicture(bytes, *picture);
    if (!decoded.isNull() && decoded.size() != *picture)
        __builtin_trap();
    return 0;
}
