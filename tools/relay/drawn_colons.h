#pragma once
// The characters of the GBK code page that the battle draws as a colon. A player's name holding
// one would make its chat lines ("name: text") read as another player's.
//
// Found by drawing the whole code page once as the battle draws a name: every single byte and
// every double-byte code (lead byte 81 to FE, trail byte 40 to FE but 7F) that the code page
// module decodes, rasterised alone by surface::CellText, the battle's one text face (WenQuanYi
// Micro Hei Mono at 12 pixels, without smoothing, on its 8 x 12 cell grid). A character is drawn
// as a colon when its ink is two dots, each within 2 x 2 pixels, one above the other (their
// columns overlap) with a blank row or more between them. Of 21,919 characters, these four are;
// the nearest that are not are the semicolons (";" and "；", whose lower dot has a tail three
// rows high), the broken bar "￤" (two bars of four and three rows) and the horizontal pairs of
// dots ("¨", "‥"). The ratio sign and the vertical two-dot leader draw the same bitmap.
//
// tools/relay/tests/drawn_colons_test.cpp draws the code page again and fails, giving the new
// list, when the font draws any other set.
#include <array>

namespace relay {

inline constexpr std::array<char32_t, 4> kDrawnAsColon = {
    U':',       // colon, GBK 3A
    U'\u2236',  // "∶" ratio, GBK A1 C3
    U'\uFE30',  // "︰" presentation form for vertical two dot leader, GBK A9 55
    U'\uFF1A',  // "：" full-width colon, GBK A3 BA
};

}  // namespace relay
