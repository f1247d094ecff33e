// The relay's table of the characters the battle draws as a colon, found again by drawing the
// whole GBK code page as the battle draws a name. A change of font, or of how the battle draws
// text, that draws another set fails here with the list the table should hold.
#include "tools/relay/drawn_colons.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/codepage/codepage.h"
#include "platform/surface/cell_text.h"

namespace {

using surface::CellText;

// A character of the code page: its GBK bytes and its code point.
struct CodePageChar {
    std::string gbk;
    char32_t code = 0;
};

// Every character of the code page: the single bytes and the double-byte codes (lead byte 81 to
// FE, trail byte 40 to FE but 7F) that the code page module decodes to one character.
std::vector<CodePageChar> CodePage() {
    std::vector<std::string> codes;
    for (int b = 0x01; b <= 0xFF; ++b) codes.emplace_back(1, static_cast<char>(b));
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            if (trail != 0x7F)
                codes.push_back({static_cast<char>(lead), static_cast<char>(trail)});
    std::vector<CodePageChar> chars;
    for (std::string& gbk : codes) {
        const std::optional<std::string> utf8 = codepage::GbkToUtf8(gbk);
        if (!utf8)
            continue;
        const QList<uint> ucs4 = QString::fromStdString(*utf8).toUcs4();
        if (ucs4.size() == 1)
            chars.push_back({std::move(gbk), static_cast<char32_t>(ucs4[0])});
    }
    return chars;
}

// A blob of ink: pixels that touch, across corners too, and their bounding box (inclusive).
struct Blob {
    int left = 0, top = 0, right = 0, bottom = 0;
};

std::vector<Blob> BlobsOf(const CellText::Mask& m) {
    std::vector<Blob> blobs;
    std::vector<uint8_t> seen(m.ink.size(), 0);
    const auto at = [&](int x, int y) { return static_cast<size_t>(y * m.width + x); };
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            if (!m.ink[at(x, y)] || seen[at(x, y)])
                continue;
            Blob blob{x, y, x, y};
            std::vector<std::pair<int, int>> todo{{x, y}};
            seen[at(x, y)] = 1;
            while (!todo.empty()) {
                const auto [px, py] = todo.back();
                todo.pop_back();
                blob = {std::min(blob.left, px), std::min(blob.top, py), std::max(blob.right, px),
                        std::max(blob.bottom, py)};
                for (int ny = std::max(0, py - 1); ny <= std::min(m.height - 1, py + 1); ++ny)
                    for (int nx = std::max(0, px - 1); nx <= std::min(m.width - 1, px + 1); ++nx)
                        if (m.ink[at(nx, ny)] && !seen[at(nx, ny)]) {
                            seen[at(nx, ny)] = 1;
                            todo.emplace_back(nx, ny);
                        }
            }
            blobs.push_back(blob);
        }
    return blobs;
}

// Drawn as a colon: the ink is two dots, each within 2 x 2 pixels, one above the other (their
// columns overlap) with a blank row or more between them.
bool DrawnAsColon(const CellText::Mask& m) {
    const std::vector<Blob> blobs = BlobsOf(m);
    if (blobs.size() != 2)
        return false;
    const auto isDot = [](const Blob& b) { return b.right - b.left < 2 && b.bottom - b.top < 2; };
    const Blob& upper = blobs[0];  // blobs are found row by row
    const Blob& lower = blobs[1];
    return isDot(upper) && isDot(lower) && upper.bottom + 1 < lower.top && upper.left <= lower.right &&
           lower.left <= upper.right;
}

// The ink of a mask, one text row per pixel row.
std::string Picture(const CellText::Mask& m) {
    std::string out;
    for (int y = 0; y < m.height; ++y) {
        for (int x = 0; x < m.width; ++x) out += m.ink[static_cast<size_t>(y * m.width + x)] ? '#' : '.';
        out += '\n';
    }
    return out;
}

std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// The characters of the code page the battle draws as a colon, in code point order, as table
// lines for drawn_colons.h with the picture of each.
std::vector<char32_t> DrawnColonsOfTheCodePage(std::string& tableLines, size_t& drawn) {
    CellText text;
    std::vector<CodePageChar> chars = CodePage();
    std::sort(chars.begin(), chars.end(), [](const auto& a, const auto& b) { return a.code < b.code; });
    drawn = chars.size();
    std::vector<char32_t> found;
    for (const CodePageChar& c : chars) {
        const std::string utf8 = QString::fromUcs4(&c.code, 1).toStdString();
        const CellText::Mask& mask = text.MaskOf(utf8);
        if (!DrawnAsColon(mask))
            continue;
        found.push_back(c.code);
        std::string gbk;
        for (char b : c.gbk) gbk += (gbk.empty() ? "" : " ") + Hex(static_cast<unsigned char>(b), 2);
        tableLines +=
            "    U'\\u" + Hex(c.code, 4) + "',  // \"" + utf8 + "\", GBK " + gbk + "\n" + Picture(mask);
    }
    return found;
}

TEST(DrawnColons, TheBattleFontIsTheOneTheTableWasFoundWith) {
    ASSERT_EQ(QFontInfo(surface::CellFont()).family(), QStringLiteral("WenQuanYi Micro Hei Mono"))
        << "fonts-wqy-microhei is needed";
}

// The table is what drawing the code page finds; the colon and the ratio sign, refused from the
// start, are among them, and the semicolons, whose lower dot has a tail, are not.
TEST(DrawnColons, TheTableHoldsWhatTheBattleDrawsAsAColon) {
    std::string tableLines;
    size_t drawn = 0;
    const std::vector<char32_t> found = DrawnColonsOfTheCodePage(tableLines, drawn);
    EXPECT_GE(drawn, 21886u) << "the code page's double-byte characters alone";
    EXPECT_EQ(found, std::vector<char32_t>(relay::kDrawnAsColon.begin(), relay::kDrawnAsColon.end()))
        << "found by drawing:\n"
        << tableLines;
    for (char32_t c : {U':', U'\u2236'}) EXPECT_NE(std::find(found.begin(), found.end(), c), found.end());
    for (char32_t c : {U';', U'\uFF1B'}) EXPECT_EQ(std::find(found.begin(), found.end(), c), found.end());
}

}  // namespace
