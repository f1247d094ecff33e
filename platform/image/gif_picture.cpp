#include "platform/image/gif_picture.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace image {
namespace {

// The colour Qt gives an index past the colour map: transparent white.
constexpr QRgb kPastTheMap = 0x00ffffff;

struct Source {
    const QByteArray* bytes;
    qsizetype at = 0;
};

int ReadBytes(GifFileType* gif, GifByteType* into, int count) {
    auto* source = static_cast<Source*>(gif->UserData);
    const qsizetype n = std::min<qsizetype>(count, source->bytes->size() - source->at);
    std::memcpy(into, source->bytes->constData() + source->at, static_cast<size_t>(n));
    source->at += n;
    return static_cast<int>(n);
}

struct GifClose {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifFile = std::unique_ptr<GifFileType, GifClose>;

// What a file says of its first frame, read up to the frame's data.
struct FirstFrame {
    QSize screen;  // the picture the frame is shown in
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    int transparent = -1;       // the transparent colour's index, if any
    int background = -1;        // the background colour's index, when there is a global colour map
    int colourCount = 0;        // of the colour map the frame uses, as the file's flags give it
    std::vector<QRgb> colours;  // that map and one transparent colour after it; empty when none
};

bool IsGif(const QByteArray& bytes) {
    return bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a");
}

std::vector<QRgb> Colours(const ColorMapObject* map, int count) {
    std::vector<QRgb> colours(static_cast<size_t>(count) + 1, kPastTheMap);
    for (int i = 0; i < std::min(count, map->ColorCount); ++i)
        colours[static_cast<size_t>(i)] = qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
    return colours;
}

// Reads the records of the file up to its first frame's descriptor, skipping extensions but for
// the transparent colour; false when there is no frame.
bool ReadToFirstFrame(GifFileType* gif, const QByteArray& bytes, FirstFrame* frame) {
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return false;
        if (type == IMAGE_DESC_RECORD_TYPE)
            break;
        if (type != EXTENSION_RECORD_TYPE)
            return false;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
            return false;
        if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
            frame->transparent = (block[1] & 1) ? block[4] : -1;
        while (block)
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                return false;
    }
    if (DGifGetImageDesc(gif) == GIF_ERROR)
        return false;
    const GifImageDesc& image = gif->Image;
    frame->left = image.Left;
    frame->top = image.Top;
    frame->width = image.Width;
    frame->height = image.Height;
    frame->interlaced = image.Interlace;
    // A screen given as empty is as large as the frame reaches.
    frame->screen = QSize(gif->SWidth > 0 ? gif->SWidth : image.Left + image.Width,
                          gif->SHeight > 0 ? gif->SHeight : image.Top + image.Height);
    const auto flags = static_cast<unsigned char>(bytes[10]);
    if (image.ColorMap) {
        frame->colourCount = image.ColorMap->ColorCount;
        frame->colours = Colours(image.ColorMap, frame->colourCount);
    } else {
        frame->colourCount = 2 << (flags & 7);
        if (gif->SColorMap)
            frame->colours = Colours(gif->SColorMap, frame->colourCount);
    }
    if (gif->SColorMap)
        frame->background = gif->SBackGroundColor;
    return true;
}

std::optional<FirstFrame> ReadFirstFrame(GifFile* file, Source* source) {
    if (!IsGif(*source->bytes))
        return std::nullopt;
    int error = 0;
    file->reset(DGifOpen(source, ReadBytes, &error));
    FirstFrame frame;
    if (!*file || !ReadToFirstFrame(file->get(), *source->bytes, &frame))
        return std::nullopt;
    // Qt's reader makes no picture of this size or more.
    if (frame.screen.isEmpty() || std::int64_t{frame.screen.width()} * frame.screen.height() >= 16384 * 16384)
        return std::nullopt;
    return frame;
}

QRgb Colour(const FirstFrame& frame, int index) {
    if (index > frame.colourCount)
        return kPastTheMap;
    const QRgb colour = frame.colours.empty() ? 0 : frame.colours[static_cast<size_t>(index)];
    return index == frame.transparent ? colour & kPastTheMap : colour;
}

// Puts a first frame's pixels, in the order of its data, where Qt's reader puts them: rows of an
// interlaced frame are copied down over the rows still to come (unless the frame has a transparent
// colour), and rows and columns past the picture are dropped.
class Placer {
public:
    Placer(QImage* image, const FirstFrame& f)
        : bits_(image->bits()),
          bytesPerLine_(image->bytesPerLine()),
          f_(f),
          width_(image->width()),
          height_(image->height()),
          right_(std::max(0, std::min(f.left + f.width, width_) - 1)),
          bottom_(std::max(0, std::min(f.top + f.height, height_) - 1)),
          x_(f.left),
          y_(f.top),
          pass_(f.interlaced ? 1 : 0),
          out_(f.left >= width_ || f.top >= height_) {}

    void Put(QRgb colour) {
        if (!out_ && y_ < height_)
            reinterpret_cast<QRgb*>(Row(y_))[x_] = colour;
        ++x_;
        if (x_ >= width_)
            out_ = true;
        if (x_ >= f_.left + f_.width) {
            x_ = f_.left;
            out_ = f_.left >= width_ || y_ >= height_;
            NextRow();
        }
    }

    // Past the picture for good: nothing more of the frame shows.
    bool Past() const { return f_.left >= width_ || y_ >= height_; }

private:
    unsigned char* Row(int y) const { return bits_ + y * bytesPerLine_; }

    void CopyDown(int rows) {
        if (f_.transparent >= 0)
            return;
        const size_t bytes = static_cast<size_t>(right_ - f_.left + 1) * sizeof(QRgb);
        for (int i = 1; i <= rows; ++i)
            std::memcpy(Row(y_ + i) + f_.left * sizeof(QRgb), Row(y_) + f_.left * sizeof(QRgb), bytes);
    }

    void NextRow() {
        if (out_)
            return;
        switch (pass_) {
            case 0:
                ++y_;
                break;
            case 1:
                CopyDown(std::min(7, bottom_ - y_));
                y_ += 8;
                if (y_ > bottom_) {
                    pass_ = 2;
                    y_ = f_.top + 4;
                    // (As Qt does: a frame of three or four rows goes on in the second pass.)
                    if (y_ > bottom_) {
                        y_ = f_.top + 2;
                        if (y_ > bottom_) {
                            pass_ = 0;
                            y_ = f_.top + 1;
                        }
                    }
                }
                break;
            case 2:
                CopyDown(std::min(3, bottom_ - y_));
                y_ += 8;
                if (y_ > bottom_) {
                    pass_ = 3;
                    y_ = f_.top + 2;
                    if (y_ > bottom_)
                        y_ = f_.top + 1;
                }
                break;
            case 3:
                CopyDown(std::min(1, bottom_ - y_));
                y_ += 4;
                if (y_ > bottom_) {
                    pass_ = 4;
                    y_ = f_.top + 1;
                }
                break;
            default:
                y_ += 2;
        }
        if (y_ >= height_)
            out_ = true;
    }

    unsigned char* const bits_;
    const qsizetype bytesPerLine_;
    const FirstFrame& f_;
    const int width_, height_, right_, bottom_;
    int x_, y_;
    int pass_;
    bool out_;
};

}  // namespace

std::optional<QSize> GifSize(const QByteArray& gif) {
    GifFile file;
    Source source{&gif};
    const std::optional<FirstFrame> frame = ReadFirstFrame(&file, &source);
    if (!frame)
        return std::nullopt;
    return frame->screen;
}

QImage DecodeGif(const QByteArray& gif, QSize size) {
    GifFile file;
    Source source{&gif};
    const std::optional<FirstFrame> frame = ReadFirstFrame(&file, &source);
    // A frame larger than its picture would cost more to decode than the picture holds.
    if (!frame || frame->screen != size ||
        std::int64_t{frame->width} * frame->height > std::int64_t{size.width()} * size.height())
        return QImage();
    QImage image(size, frame->transparent >= 0 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    std::memset(image.bits(), 0, static_cast<size_t>(image.sizeInBytes()));
    // A frame that does not cover the picture lies on its transparent or background colour.
    const FirstFrame& f = *frame;
    if (f.left > 0 || f.top > 0 || f.width < size.width() || f.height < size.height()) {
        if (f.transparent >= 0)
            image.fill(Colour(f, f.transparent));
        else if (f.background >= 0)
            image.fill(Colour(f, f.background));
    }
    Placer placer(&image, f);
    std::vector<GifPixelType> row(static_cast<size_t>(f.width));
    for (int y = 0; y < f.height && f.width > 0 && !placer.Past(); ++y) {
        if (DGifGetLine(file.get(), row.data(), f.width) == GIF_ERROR)
            break;  // what was read so far shows
        for (GifPixelType index : row) placer.Put(Colour(f, index));
    }
    return image;
}

}  // namespace image
