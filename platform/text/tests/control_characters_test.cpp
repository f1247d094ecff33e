/*
 * Checks that text::IsControlCharacter accepts the C0 range, DEL and the C1 range, sampled at each
 * range's edges, and rejects characters just past them. It also checks that
 * text::WithoutControlCharacters drops those characters from UTF-8 text and keeps everything else.
 */
#include "platform/text/control_characters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ControlCharacters, C0DelAndC1AreControlsAndNothingElse) {
    for (char32_t c : {U'\0', U'\t', U'\n', U'\x1b', U'\x1f', U'\x7f', U'\x80', U'\x85', U'\x9b', U'\x9f'})
        EXPECT_TRUE(text::IsControlCharacter(c)) << static_cast<int>(c);
    for (char32_t c : {U' ', U'~', U'\xa0', U'\xad', U'\u3000', U'\u200b', U'\u5766', U'\U0001F600'})
        EXPECT_FALSE(text::IsControlCharacter(c)) << static_cast<int>(c);
}

// Characters are matched by their decoded code point. C1 controls arrive as two bytes, so C2 85
// and C2 9B are dropped while C2 A0 is kept. A lone C2 lead byte decodes to no control and stays.
TEST(ControlCharacters, AreTakenOutOfUtf8Text) {
    struct Case {
        std::string text, kept;
    } cases[] = {
        {"plain text", "plain text"},
        {std::string("nul\0here", 8), "nulhere"},
        {"one\r\ntwo\x7f", "onetwo"},
        {"\x1b[2Jcleared", "[2Jcleared"},
        {"x\xc2\x85y\xc2\x9b", "xy"},                // C1
        {"\xc2\xa0z\xc2\xa9", "\xc2\xa0z\xc2\xa9"},  // U+00A0 and U+00A9 stay
        {"坦克\n手", "坦克手"},
        {"\xc2", "\xc2"},  // a cut character is not a control
    };
    for (const Case& c : cases) EXPECT_EQ(text::WithoutControlCharacters(c.text), c.kept) << c.text;
}

}  // namespace
