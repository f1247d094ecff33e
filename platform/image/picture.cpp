#include "platform/image/picture.h"

#include <QBuffer>
#include <QImageReader>

#include "platform/image/gif_picture.h"
#include "platform/image/jpeg_picture.h"
#include "platform/image/png_picture.h"

namespace image {
namespace {

enum class Kind { kNone, kPng, kJpeg, kGif, kQt };

// What Qt's readers take of the file: the name of a format whose reader's work is bounded by the
// file and its picture, else "".
QByteArray QtFormat(const QByteArray& file) {
    QByteArray bytes = file;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    for (const char* bounded : {"bmp", "pbm", "pgm", "ppm", "xbm", "xpm"})
        if (format == bounded)
            return format;
    return {};
}

// The signatures Qt's readers know these by.
Kind KindOf(const QByteArray& file) {
    if (file.startsWith("\x89PNG\r\n\x1a\n"))
        return Kind::kPng;
    if (file.startsWith("\xff\xd8"))
        return Kind::kJpeg;
    if (file.startsWith("GIF87a") || file.startsWith("GIF89a"))
        return Kind::kGif;
    return QtFormat(file).isEmpty() ? Kind::kNone : Kind::kQt;
}

// Qt's reader of the file's format, pinned to it, over a copy of the file's bytes.
class QtReader {
public:
    explicit QtReader(const QByteArray& file) : bytes_(file), buffer_(&bytes_) {
        buffer_.open(QIODevice::ReadOnly);
        reader_.setDevice(&buffer_);
        reader_.setFormat(QtFormat(file));
        reader_.setAutoDetectImageFormat(false);
    }
    QImageReader* operator->() { return &reader_; }

private:
    QByteArray bytes_;
    QBuffer buffer_;
    QImageReader reader_;
};

}  // namespace

std::optional<QSize> PictureSize(const QByteArray& file) {
    switch (KindOf(file)) {
        case Kind::kPng:
            return PngSize(file);
        case Kind::kJpeg:
            return JpegSize(file);
        case Kind::kGif:
            return GifSize(file);
        case Kind::kQt: {
            QtReader reader(file);
            const QSize size = reader->size();
            if (size.isEmpty())
                return std::nullopt;
            return size;
        }
        case Kind::kNone:
            break;
    }
    return std::nullopt;
}

QImage DecodePicture(const QByteArray& file, QSize size) {
    switch (KindOf(file)) {
        case Kind::kPng:
            return DecodePng(file, size);
        case Kind::kJpeg:
            return DecodeJpeg(file, size);
        case Kind::kGif:
            return DecodeGif(file, size);
        case Kind::kQt: {
            QtReader reader(file);
            // Only what the header gave is decoded.
            if (reader->size() != size)
                return QImage();
            QImage picture = reader->read();
            return picture.size() == size ? picture : QImage();
        }
        case Kind::kNone:
            break;
    }
    return QImage();
}

}  // namespace image
