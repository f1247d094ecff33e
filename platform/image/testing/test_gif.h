#pragma once
// GIF files written with giflib for the tests: frames of a pattern of their colours, over all of
// the file's screen or a part of it, with their own colours or the file's, a transparent colour,
// interlaced or not.
#include <gif_lib.h>

#include <QByteArray>

#include <vector>

namespace image::testing {

// One frame of a GIF file written for a test.
struct GifFrame {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    int transparent = -1;
    int colours = 0;  // of a local colour map; none when 0
};

struct Gif {
    int width, height;
    int colours;  // of the global colour map; none when 0
    int background = 0;
    std::vector<GifFrame> frames;
};

inline int WriteGifBytes(GifFileType* gif, const GifByteType* bytes, int count) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), count);
    return count;
}

inline ColorMapObject* GifMap(int count, int seed) {
    std::vector<GifColorType> colours(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        colours[static_cast<size_t>(i)] = {static_cast<GifByteType>(i * 37 + seed),
                                           static_cast<GifByteType>(i * 11 + 3 * seed),
                                           static_cast<GifByteType>(255 - i * 5)};
    return GifMakeMapObject(count, colours.data());
}

// The file giflib writes, each frame's pixels a pattern of its colours.
inline QByteArray WriteGif(const Gif& g) {
    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, WriteGifBytes, &error);
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = g.colours ? GifMap(g.colours, 1) : nullptr;
    EGifPutScreenDesc(gif, g.width, g.height, 8, g.background, global);
    for (const GifFrame& f : g.frames) {
        if (f.transparent >= 0) {
            const GifByteType control[] = {1, 0, 0, static_cast<GifByteType>(f.transparent)};
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
        }
        ColorMapObject* local = f.colours ? GifMap(f.colours, 2) : nullptr;
        EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, local);
        const int count = f.colours ? f.colours : g.colours;
        std::vector<GifPixelType> row(static_cast<size_t>(f.width));
        for (int y = 0; y < f.height; ++y) {
            for (int x = 0; x < f.width; ++x)
                row[static_cast<size_t>(x)] = static_cast<GifPixelType>((x * 3 + y * 5) % count);
            EGifPutLine(gif, row.data(), f.width);
        }
        GifFreeMapObject(local);
    }
    GifFreeMapObject(global);
    EGifCloseFile(gif, &error);
    return bytes;
}

}  // namespace image::testing
