#include "platform/image/jpeg_picture.h"

#include <jpeglib.h>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs it first

namespace image {
namespace {

// libjpeg's error manager with where its errors go: it gives up on a file by a long jump, and
// its messages (warnings on damaged data, which it mends) are told to nobody.
struct Errors {
    jpeg_error_mgr manager;  // first: libjpeg sees only this
    std::jmp_buf jump;
};

[[noreturn]] void Fail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<Errors*>(info->err)->jump, 1);
}
void Quiet(j_common_ptr) {}

// Stops reading once the file has begun more scans than a picture needs. libjpeg calls it while
// it takes in a progressive file's scans, between rows of blocks.
void CountScans(j_common_ptr info) {
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMostJpegScans)
        Fail(info);
}

// A decompressor, destroyed with everything libjpeg allocated for it. It is made by ReadHeader;
// destroying one never made does nothing.
class Decompressor {
public:
    Decompressor() {
        info_.err = jpeg_std_error(&errors_.manager);
        errors_.manager.error_exit = Fail;
        errors_.manager.output_message = Quiet;
        progress_.progress_monitor = CountScans;
    }
    ~Decompressor() { jpeg_destroy_decompress(&info_); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    jpeg_decompress_struct* info() { return &info_; }
    std::jmp_buf& jump() { return errors_.jump; }
    jpeg_progress_mgr* progress() { return &progress_; }

private:
    Errors errors_{};
    jpeg_decompress_struct info_{};
    jpeg_progress_mgr progress_{};
};

// Reads the file's header, up to its first scan. Plain data only from here on: libjpeg leaves by
// a long jump.
bool ReadHeader(Decompressor& d, const QByteArray& jpeg) {
    jpeg_decompress_struct* info = d.info();
    if (setjmp(d.jump()))
        return false;
    jpeg_create_decompress(info);
    jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK)
        return false;
    // The colours libjpeg gives by default: what Qt's reader takes.
    switch (info->out_color_space) {
        case JCS_GRAYSCALE:
        case JCS_RGB:
        case JCS_CMYK:
            return true;
        default:
            return false;
    }
}

// Reads every row into rows (a row every bytesPerLine bytes), counting the scans as it goes.
bool ReadRows(Decompressor& d, unsigned char* rows, qsizetype bytesPerLine) {
    jpeg_decompress_struct* info = d.info();
    if (setjmp(d.jump()))
        return false;
    info->progress = d.progress();
    jpeg_start_decompress(info);
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = rows + static_cast<qsizetype>(info->output_scanline) * bytesPerLine;
        jpeg_read_scanlines(info, &row, 1);
    }
    return true;
}

// CMYK rows taken to RGB in place, as Qt's reader does: each of C, M and Y scaled by K.
void CmykToRgb(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        unsigned char* in = image.scanLine(y);
        auto* out = reinterpret_cast<QRgb*>(in);
        for (int x = 0; x < image.width(); ++x, in += 4) {
            const int k = in[3];
            out[x] = qRgb(k * in[0] / 255, k * in[1] / 255, k * in[2] / 255);
        }
    }
}

}  // namespace

std::optional<QSize> JpegSize(const QByteArray& jpeg) {
    Decompressor d;
    if (!ReadHeader(d, jpeg))
        return std::nullopt;
    const QSize size(static_cast<int>(d.info()->image_width), static_cast<int>(d.info()->image_height));
    if (size.isEmpty())
        return std::nullopt;
    return size;
}

QImage DecodeJpeg(const QByteArray& jpeg, QSize size) {
    Decompressor d;
    if (size.isEmpty() || !ReadHeader(d, jpeg))
        return QImage();
    const jpeg_decompress_struct* info = d.info();
    if (QSize(static_cast<int>(info->image_width), static_cast<int>(info->image_height)) != size)
        return QImage();
    const J_COLOR_SPACE colours = info->out_color_space;
    QImage image(size, colours == JCS_GRAYSCALE ? QImage::Format_Grayscale8
                       : colours == JCS_RGB     ? QImage::Format_RGB888
                                                : QImage::Format_RGB32);
    if (image.isNull() || !ReadRows(d, image.bits(), image.bytesPerLine()))
        return QImage();
    if (colours == JCS_CMYK)
        CmykToRgb(image);
    return image;
}

}  // namespace image
