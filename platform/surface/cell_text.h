#pragma once
// The battle's one text face: WenQuanYi Micro Hei Mono at 12 pixels, drawn without smoothing on
// the 8 x 12 cell grid of textcells (a double-byte character centred in its two cells), so that
// every text is exactly as wide as its cells and one line high. A text is rasterised once into a
// mask and kept, since the same texts come back frame after frame.
#include <QFont>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/basic/text_cells.h"
#include "platform/surface/surface.h"

namespace surface {

// The outline colour of outlined text: a dark grey that is not the colour key.
inline constexpr uint32_t kTextOutlineColor = 0x101010;

// The font the cells are drawn with.
QFont CellFont();

class CellText {
public:
    // One text rasterised: `width` x textcells::kLineHeight pixels, 1 where a glyph sets a
    // pixel; `edge` marks the pixels of a one-pixel border around the glyphs, on a grid one
    // pixel larger on every side.
    // The same pixels are also kept as runs along the rows, which is how they are drawn.
    struct Run {
        int16_t y, x0, x1;  // pixels x0 to x1 - 1 of row y
    };
    // The text as it is drawn in one colour, with or without its border, on the edge grid: for
    // each row that it touches, the pixels from the first it sets to the last, with a mask of
    // 0xFFFF on the pixels it sets and 0 on those it leaves.
    struct Painted {
        uint32_t color = 0;
        bool outline = false;
        std::vector<Run> rows;         // x0 to x1 - 1 of row y
        std::vector<uint16_t> pixels;  // the rows' pixels, one after the other
        std::vector<uint16_t> mask;    // and their masks
    };
    struct Mask {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> ink;
        std::vector<uint8_t> edge;
        std::vector<Run> inkRuns;
        std::vector<Run> edgeRuns;  // on the edge grid, one pixel larger on every side
        // The last colour and border it was drawn with.
        Painted painted;
        bool paintedValid = false;
    };

    // Draws the text with its top-left corner at (x, y) in the colour (red + 256 x green +
    // 65536 x blue); with outline, its border first in kTextOutlineColor. Pixels outside the
    // surface are cut.
    void Draw(Surface& s, int x, int y, std::string_view utf8, uint32_t color, bool outline = false);

    const Mask& MaskOf(std::string_view utf8);

private:
    Mask& Lookup(std::string_view utf8);

    // Texts are looked up by string_view without making a string.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Mask, TextHash, std::equal_to<>> cache_;
};

}  // namespace surface
