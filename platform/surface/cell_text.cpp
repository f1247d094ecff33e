/*
 * Rasterises UTF-8 texts with CellFont into one-bit masks on the textcells grid, adds a one-pixel
 * border grid, and keeps row runs for both. CellText::Lookup caches one Mask per text. Draw
 * repaints into RGB565 only when the colour or outline differs from the Painted kept in that Mask.
 * It then hands each painted row to Surface::WriteRowMasked. The edge grid is two pixels wider and
 * taller than the ink, so ink runs shift by one when merged and the drawing origin moves up and
 * left by one.
 */
#include "platform/surface/cell_text.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>

namespace surface {
namespace {

using textcells::kCellWidth;
using textcells::kLineHeight;

// Baselines that keep the ink of each kind of glyph inside its 12 rows: Chinese glyphs fill
// rows 0 to 10, Latin capitals rows 0 to 8 with descenders down to row 11.
constexpr int kWideBaseline = 10;
constexpr int kNarrowBaseline = 9;
// When full, the cache is emptied whole, not trimmed one text at a time.
constexpr size_t kMaxKeptTexts = 1024;

// Qt's conversion decides how malformed UTF-8 is read; each code point becomes one char32_t.
std::u32string ToUtf32(std::string_view utf8) {
    const QList<uint> ucs4 = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

// The runs of 1s along each row of a width x height grid.
std::vector<CellText::Run> RunsOf(const std::vector<uint8_t>& bits, int width, int height) {
    // Runs keep x1 exclusive: a row 0 1 1 0 1 gives (y, 1, 3) and (y, 4, 5).
    std::vector<CellText::Run> runs;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = bits.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && row[x]) ++x;
            runs.push_back({static_cast<int16_t>(y), static_cast<int16_t>(start), static_cast<int16_t>(x)});
        }
    }
    return runs;
}

CellText::Mask Rasterise(std::string_view utf8) {
    const std::u32string chars = ToUtf32(utf8);
    int cells = 0;
    // Width comes from cell counts, not font advances; if CharCells gives 1, 1 and 2, the mask is
    // four cells wide.
    for (char32_t c : chars) cells += textcells::CharCells(c);
    CellText::Mask m;
    m.width = cells * kCellWidth;
    m.height = kLineHeight;
    m.ink.assign(static_cast<size_t>(m.width) * static_cast<size_t>(m.height), 0);
    // The edge grid has one extra pixel on every side.
    m.edge.assign(static_cast<size_t>(m.width + 2) * static_cast<size_t>(m.height + 2), 0);
    // A text of no cells returns before painting, with no runs.
    if (m.width == 0)
        return m;
    QImage image(m.width, m.height, QImage::Format_Grayscale8);
    image.fill(0);
    {
        const QFont font = CellFont();
        const QFontMetrics metrics(font);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::white);
        int x = 0;
        for (char32_t c : chars) {
            const int n = textcells::CharCells(c);
            const QString glyph = QString::fromUcs4(&c, 1);
            const int advance = metrics.horizontalAdvance(glyph);
            // Centring within the text's cells; a glyph wider than its cells starts at the cell
            // edge rather than to its left. An advance of 6 in one 8-pixel cell starts 1 pixel in.
            const int left = x + std::max(0, (n * kCellWidth - advance) / 2);
            painter.drawText(QPoint(left, n == 1 ? kNarrowBaseline : kWideBaseline), glyph);
            x += n * kCellWidth;
        }
    }
    for (int y = 0; y < m.height; ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < m.width; ++x) {
            // Halfway grey splits the image into set and unset pixels.
            if (row[x] < 128)
                continue;
            m.ink[static_cast<size_t>(y * m.width + x)] = 1;
            // Ink at (x, y) marks the 3 × 3 block centred on (x + 1, y + 1) of the edge grid, that
            // is the pixel and its eight neighbours in edge coordinates.
            for (int dy = 0; dy <= 2; ++dy)
                for (int dx = 0; dx <= 2; ++dx)
                    m.edge[static_cast<size_t>((y + dy) * (m.width + 2) + x + dx)] = 1;
        }
    }
    // The border is what surrounds the ink, not the ink itself.
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (m.ink[static_cast<size_t>(y * m.width + x)])
                m.edge[static_cast<size_t>((y + 1) * (m.width + 2) + x + 1)] = 0;
    m.inkRuns = RunsOf(m.ink, m.width, m.height);
    // Built on the larger grid, so edge coordinates already include the one-pixel shift.
    m.edgeRuns = RunsOf(m.edge, m.width + 2, m.height + 2);
    return m;
}

// What the mask sets in color, with outline its border first in kTextOutlineColor, row by row
// on the edge grid.
CellText::Painted Paint(const CellText::Mask& m, uint32_t color, bool outline) {
    CellText::Painted p;
    p.color = color;
    p.outline = outline;
    // grid holds the colour of each pixel; set marks with 0xFFFF every pixel a run wrote.
    const int w = m.width + 2, h = m.height + 2;
    std::vector<uint16_t> grid(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    std::vector<uint16_t> set(grid.size(), 0);
    auto put = [&](const std::vector<CellText::Run>& runs, int shift, uint16_t value) {
        for (const CellText::Run& r : runs)
            for (int x = r.x0; x < r.x1; ++x) {
                // A shift of 1 moves ink coordinates onto the edge grid; edge runs are passed with
                // 0.
                const size_t at = static_cast<size_t>((r.y + shift) * w + x + shift);
                grid[at] = value;
                set[at] = 0xFFFF;
            }
    };
    if (outline)
        put(m.edgeRuns, 0, ToRgb565(kTextOutlineColor));
    // The border has no pixels under the ink, so the ink and the border never overwrite each
    // other.
    put(m.inkRuns, 1, ToRgb565(color));
    for (int y = 0; y < h; ++y) {
        const auto row = set.begin() + y * w;
        // Each row keeps the span from its first set pixel to its last. Unset pixels inside the
        // span carry mask 0, so they are left untouched when drawn.
        const auto first = std::find(row, row + w, 0xFFFF);
        if (first == row + w)
            continue;
        const auto last =
            std::find(std::make_reverse_iterator(row + w), std::make_reverse_iterator(first), 0xFFFF).base();
        const int x0 = static_cast<int>(first - row), x1 = static_cast<int>(last - row);
        p.rows.push_back({static_cast<int16_t>(y), static_cast<int16_t>(x0), static_cast<int16_t>(x1)});
        // Pixels and masks go in the order of rows, which is the order Draw walks with its two
        // pointers.
        p.pixels.insert(p.pixels.end(), grid.begin() + y * w + x0, grid.begin() + y * w + x1);
        p.mask.insert(p.mask.end(), row + x0, row + x1);
    }
    return p;
}

}  // namespace

QFont CellFont() {
    // Without antialiasing each glyph pixel is fully on or off, which the threshold in Rasterise
    // relies on.
    QFont font(QStringLiteral("WenQuanYi Micro Hei Mono"));
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

const CellText::Mask& CellText::MaskOf(std::string_view utf8) {
    return Lookup(utf8);
}

CellText::Mask& CellText::Lookup(std::string_view utf8) {
    auto it = cache_.find(utf8);
    if (it != cache_.end())
        return it->second;
    // Emptying the cache ends every reference handed out earlier by MaskOf or Lookup.
    if (cache_.size() >= kMaxKeptTexts)
        cache_.clear();
    // Rasterisation runs only on a miss.
    return cache_.emplace(std::string(utf8), Rasterise(utf8)).first->second;
}

void CellText::Draw(Surface& s, int x, int y, std::string_view utf8, uint32_t color, bool outline) {
    // An empty surface or text draws nothing and leaves the cache untouched.
    if (s.empty() || utf8.empty())
        return;
    Mask& m = Lookup(utf8);
    // Only one painted form is kept per text, so drawing the same text in alternating colours
    // repaints it each time.
    if (!m.paintedValid || m.painted.color != color || m.painted.outline != outline) {
        m.painted = Paint(m, color, outline);
        m.paintedValid = true;
    }
    // The rows lie on the edge grid, whose corner is one pixel up and left of the text's.
    const uint16_t* pixels = m.painted.pixels.data();
    const uint16_t* mask = m.painted.mask.data();
    for (const Run& r : m.painted.rows) {
        // WriteRowMasked clips to the surface and writes only pixels under a 0xFFFF mask; both
        // pointers then advance by that row's length.
        s.WriteRowMasked(x - 1 + r.x0, y - 1 + r.y, pixels, mask, r.x1 - r.x0);
        pixels += r.x1 - r.x0;
        mask += r.x1 - r.x0;
    }
}

}  // namespace surface
