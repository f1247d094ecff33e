#include "platform/image/png_picture.h"

#include <png.h>

#include <QSysInfo>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>

namespace image {
namespace {

// libpng's messages are for developers; a file it gives up on is told by the result alone.
[[noreturn]] void Fail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void Ignore(png_structp, png_const_charp) {}

// A libpng read struct with its info struct, destroyed together.
class PngReader {
public:
    PngReader() {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore);
        if (png_)
            info_ = png_create_info_struct(png_);
    }
    ~PngReader() {
        if (png_)
            png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr);
    }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    bool ok() const { return png_ && info_; }
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// What the callbacks share with the reader's caller. Plain data only: libpng leaves its callbacks
// by a long jump.
struct Progress {
    bool headerOnly = false;
    QSize want;               // the picture size a decode takes
    QImage* image = nullptr;  // where a decode puts the rows (made once the header is read)
    QSize size;               // the header's
    int lastPass = 0;
    bool stop = false;  // the header is in (header only) or every row is (a decode)
};

void OnInfo(png_structp png, png_infop info) {
    Progress& p = *static_cast<Progress*>(png_get_progressive_ptr(png));
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    p.size = QSize(static_cast<int>(width), static_cast<int>(height));
    if (p.headerOnly) {
        p.stop = true;
        return;
    }
    if (p.size != p.want)
        png_error(png, "picture size");
    // Every kind of PNG picture to 8-bit RGBA, or 16-bit RGBA in the machine's order for 16-bit
    // files: the colours Qt's own reader gives, converted the same way.
    const bool sixteen = depth == 16;
    if (colour == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_add_alpha(png, sixteen ? 0xffff : 0xff, PNG_FILLER_AFTER);
    if (sixteen && QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        png_set_swap(png);
    p.lastPass = png_set_interlace_handling(png) - 1;
    png_read_update_info(png, info);
    const int pixelBytes = sixteen ? 8 : 4;
    if (png_get_rowbytes(png, info) != static_cast<size_t>(p.want.width()) * pixelBytes)
        png_error(png, "row layout");
    *p.image = QImage(p.want, sixteen ? QImage::Format_RGBA64 : QImage::Format_RGBA8888);
    if (p.image->isNull())
        png_error(png, "out of memory");
    p.image->fill(Qt::transparent);  // an interlaced picture's rows are combined into what is there
}

void OnRow(png_structp png, png_bytep row, png_uint_32 y, int pass) {
    Progress& p = *static_cast<Progress*>(png_get_progressive_ptr(png));
    if (y >= static_cast<png_uint_32>(p.want.height()))
        return;
    if (row)
        png_progressive_combine_row(png, p.image->scanLine(static_cast<int>(y)), row);
    if (pass == p.lastPass && y + 1 == static_cast<png_uint_32>(p.want.height()))
        p.stop = true;
}

constexpr size_t kSignatureBytes = 8;
constexpr size_t kDataPiece = 64 * 1024;

uint32_t BigEndian32(const unsigned char* b) {
    return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | uint32_t{b[3]};
}

// Where the next piece fed to the reader ends. The signature and every chunk but the picture data
// go whole, so the reader never copies a chunk it is given in parts; a picture data chunk goes as
// its header alone, so nothing of it is inflated before the header's callback, then in pieces, so
// that feeding stops soon after the last row. chunkEnd is where the chunk being fed ends.
size_t PieceEnd(const unsigned char* bytes, size_t size, size_t at, size_t* chunkEnd) {
    if (at < kSignatureBytes)
        return std::min(kSignatureBytes, size);
    if (at < *chunkEnd)
        return std::min(*chunkEnd, at + kDataPiece);
    if (size - at < 8)
        return size;
    const uint64_t end = uint64_t{at} + 12 + BigEndian32(bytes + at);
    *chunkEnd = static_cast<size_t>(std::min<uint64_t>(end, size));
    return std::memcmp(bytes + at + 4, "IDAT", 4) == 0 ? at + 8 : *chunkEnd;
}

// Feeds the file to the reader until the callbacks have what they want, the bytes run out or libpng
// gives up on the file. Only plain data lives here: libpng leaves by a long jump.
void Feed(png_structp png, png_infop info, const unsigned char* bytes, size_t size,
          const Progress* progress) {
    if (setjmp(png_jmpbuf(png)))
        return;
    size_t at = 0;
    size_t chunkEnd = 0;
    while (at < size && !progress->stop) {
        const size_t end = PieceEnd(bytes, size, at, &chunkEnd);
        png_process_data(png, info, const_cast<unsigned char*>(bytes + at), end - at);
        at = end;
    }
}

// Reads the file into progress, as far as it wants.
void Read(const QByteArray& file, Progress* progress) {
    PngReader reader;
    if (!reader.ok())
        return;
    png_set_progressive_read_fn(reader.png(), progress, OnInfo, OnRow, nullptr);
    // Only the header, palette, transparency and picture data are read; every other chunk is
    // skipped unread, so no text or profile is ever inflated.
    png_set_keep_unknown_chunks(reader.png(), PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    Feed(reader.png(), reader.info(), reinterpret_cast<const unsigned char*>(file.constData()),
         static_cast<size_t>(file.size()), progress);
}

}  // namespace

std::optional<QSize> PngSize(const QByteArray& png) {
    Progress progress;
    progress.headerOnly = true;
    Read(png, &progress);
    if (!progress.stop || progress.size.isEmpty())
        return std::nullopt;
    return progress.size;
}

QImage DecodePng(const QByteArray& png, QSize size) {
    if (size.isEmpty())
        return QImage();
    QImage rows;
    Progress progress;
    progress.want = size;
    progress.image = &rows;
    Read(png, &progress);
    // Once every row is in, the picture is whole, whatever libpng makes of the bytes after them.
    if (!progress.stop)
        return QImage();
    return rows.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace image
