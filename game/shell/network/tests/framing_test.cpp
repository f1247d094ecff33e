/*
 * Tests the wire format of network messages. FrameMessage writes four kind digits, the text and a
 * closing "|", turning each "|" in the text into "/" and the text into GBK. ParseMessage reads the
 * kind back from the first four characters, and MessageSplitter joins bytes from any number of
 * reads into whole messages, each without its "|". The splitter holds an unfinished tail until the
 * next read and drops a message that grows past its byte limit.
 */
#include <gtest/gtest.h>

#include "game/shell/network/framing.h"
#include "platform/codepage/codepage.h"

namespace net {
namespace {

TEST(FrameMessage, KindTextAndEnd) {
    struct Case {
        int kind;
        std::string text;
        std::string wire;
    } const cases[] = {
        {1001, "Tank", "1001Tank|"},
        {1005, "", "1005|"},
        {1006, "a|b||", "1006a/b//|"},  // a "|" in the text cannot end the message early
        {1009, "0002004200100020003000000000000000000000000",
         "10090002004200100020003000000000000000000000000|"},
        {1006, "坦克", "1006\xcc\xb9\xbf\xcb|"},  // GBK on the wire
    };
    // The text is streamed after the check so that a failing case shows which text it came from.
    for (const Case& c : cases) EXPECT_EQ(FrameMessage(c.kind, c.text), c.wire) << c.text;
}

// 3000 double-byte characters are far over kMaxMessageBytes. Taking off the four kind digits and
// the closing "|" must leave an even count, so the cut never splits a character, and the splitter
// must still find exactly one message in the result.
TEST(FrameMessage, OverlongTextIsCutWithinTheLimit) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "坦";
    const std::string wire = FrameMessage(1006, text);
    EXPECT_LE(wire.size(), kMaxMessageBytes);
    EXPECT_EQ(wire.back(), '|');
    EXPECT_EQ((wire.size() - 5) % 2, 0u);  // whole double-byte characters only
    std::vector<std::string> out;
    MessageSplitter s;
    s.Feed(wire, out);
    ASSERT_EQ(out.size(), 1u);
}

// Whatever the first four characters read as is the kind, and the text starts after them. "0000 3"
// keeps the blank in its text, "12" gives kind 12 with no text, and "abcd" gives kind 0 rather
// than dropping the message. GBK text comes back as UTF-8.
TEST(ParseMessage, KindFromFirstFourCharacters) {
    struct Case {
        std::string bytes;
        int16_t kind;
        std::string text;
    } const cases[] = {
        {"1006hello", 1006, "hello"},
        {"10043", 1004, "3"},
        {"0000 3", 0, " 3"},
        {"1004", 1004, ""},
        {"12", 12, ""},
        {"abcdxyz", 0, "xyz"},
        {"", 0, ""},
        {"1006\xcc\xb9\xbf\xcb!", 1006, "坦克!"},
    };
    for (const Case& c : cases) {
        const std::optional<NetMessage> m = ParseMessage(c.bytes);
        ASSERT_TRUE(m) << c.bytes;
        EXPECT_EQ(m->kind, c.kind) << c.bytes;
        EXPECT_EQ(m->text, c.text) << c.bytes;
    }
}

// Each case begins with something a loose number reading would take as a value outside four
// decimal digits: an exponent, an infinity, a sign or NaN. In every case no message is returned.
TEST(ParseMessage, AKindOutsideFourDigitsDropsTheMessage) {
    for (const char* bytes : {"9e993", "1e30hello", "inf|x", "-inf", "-001text", "1E5x", "nan0"})
        EXPECT_FALSE(ParseMessage(bytes)) << bytes;
}

// Sends the pieces through one splitter in order and gathers every message it gives out.
std::vector<std::string> FeedAll(MessageSplitter& s, const std::vector<std::string>& pieces) {
    std::vector<std::string> out;
    for (const std::string& p : pieces) s.Feed(p, out);
    return out;
}

// pending is how many bytes the splitter still holds after the last piece, for example six for
// "1009ab". The double-byte cases show that a "|" which is the trail byte of a GBK character ends
// nothing, even when its lead byte came in an earlier read.
TEST(MessageSplitter, SplitsAndReassembles) {
    // GBK 0x81 0x7C is one character whose second byte is "|".
    const std::string pipeTrail = "\x81|";
    struct Case {
        const char* what;
        std::vector<std::string> pieces;
        std::vector<std::string> messages;
        size_t pending;
    } const cases[] = {
        {"two in one read", {"1006hi|1009abc|"}, {"1006hi", "1009abc"}, 0},
        {"split across reads", {"10", "06h", "i|10", "09|"}, {"1006hi", "1009"}, 0},
        {"unfinished tail waits", {"1006hi|1009ab"}, {"1006hi"}, 6},
        {"empty message", {"|"}, {""}, 0},
        {"double-byte character ending in |", {"1006a" + pipeTrail + "b|"}, {"1006a" + pipeTrail + "b"}, 0},
        {"that character split across reads", {"1006\x81", "|b|"}, {"1006" + pipeTrail + "b"}, 0},
    };
    for (const Case& c : cases) {
        MessageSplitter s;
        EXPECT_EQ(FeedAll(s, c.pieces), c.messages) << c.what;
        EXPECT_EQ(s.PendingBytes(), c.pending) << c.what;
    }
}

TEST(MessageSplitter, EverySplitPointGivesTheSameMessages) {
    const std::string stream =
        "1002"
        "3|1004|1006\xcc\xb9\xbf\xcb says hi|1009" +
        std::string(44, '7') + "|";
    // Every cut from 0 to the full length, both ends included, must give the same four messages.
    // The last one is "1009" and 44 sevens, 48 bytes.
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        MessageSplitter s;
        const auto out = FeedAll(s, {stream.substr(0, cut), stream.substr(cut)});
        ASSERT_EQ(out.size(), 4u) << cut;
        EXPECT_EQ(out[2], "1006\xcc\xb9\xbf\xcb says hi") << cut;
        EXPECT_EQ(out[3].size(), 48u) << cut;
    }
}

// With a limit of 16, the 44 bytes of the first message are given up while they are still
// arriving. Everything up to the next "|" is skipped, "1004" after it is kept, and a 15-byte
// message with its "|" still fits.
TEST(MessageSplitter, OverlongMessageIsDroppedAndTheNextKept) {
    MessageSplitter s(16);
    std::vector<std::string> out;
    s.Feed("1006" + std::string(40, 'x'), out);
    EXPECT_LT(s.PendingBytes(), 16u);  // the buffer stays bounded while the message goes on
    s.Feed(std::string(1000, 'y') + "|1004|", out);
    EXPECT_EQ(out, std::vector<std::string>{"1004"});
    EXPECT_EQ(s.DroppedMessages(), 1u);
    s.Feed("1006abcdefghijk|", out);  // 15 bytes fit
    EXPECT_EQ(out.back(), "1006abcdefghijk");
}

}  // namespace
}  // namespace net
