#include "platform/codepage/codepage.h"

#include <gtest/gtest.h>

using namespace codepage;

TEST(Codepage, KeyStringHasTheKnownGbkBytes) {
    auto gbk = Utf8ToGbk("词书密钥");
    ASSERT_TRUE(gbk);
    EXPECT_EQ(*gbk, "\xB4\xCA\xCA\xE9\xC3\xDC\xD4\xBF");
    EXPECT_EQ(GbkToUtf8(*gbk), "词书密钥");
}

TEST(Codepage, AsciiPassesThroughBothWays) {
    EXPECT_EQ(GbkToUtf8("apple n."), "apple n.");
    EXPECT_EQ(Utf8ToGbk("a/b-c'd?"), "a/b-c'd?");
    EXPECT_EQ(GbkToUtf8(std::string_view("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Codepage, ATextIsAsciiOnlyWithoutAnyHighByteWhereverItStands) {
    EXPECT_TRUE(IsAscii(""));
    EXPECT_TRUE(IsAscii(std::string_view("\0\x7F 12,250,7", 11)));
    // Every position of texts shorter than, equal to and longer than a word of eight bytes.
    for (size_t length : {1u, 7u, 8u, 9u, 16u, 17u}) {
        for (size_t p = 0; p < length; ++p) {
            std::string text(length, 'a');
            text[p] = '\x80';
            EXPECT_FALSE(IsAscii(text)) << length << " " << p;
            // The high byte is a GBK text the conversions must not hand back unchanged.
            text[p] = '\xC6';
            text.insert(p + 1, 1, '\xBB');
            EXPECT_EQ(GbkToUtf8Lossy(text), std::string(p, 'a') + "苹" + std::string(length - p - 1, 'a'));
        }
    }
}

TEST(Codepage, StrictConversionsRefuseWhatTheyCannotHold) {
    EXPECT_FALSE(Utf8ToGbk("\xF0\x9F\x98\x80"));  // an emoji has no GBK form
    EXPECT_FALSE(GbkToUtf8("\xB4"));              // a lone lead byte
}

TEST(Codepage, LossyConversionsSubstitute) {
    EXPECT_EQ(Utf8ToGbkLossy("a\xF0\x9F\x98\x80z"), "a?z");
    EXPECT_EQ(GbkToUtf8Lossy("a\xFF"), "a\xEF\xBF\xBD");
}

TEST(Codepage, TruncationNeverSplitsADoubleByteCharacter) {
    struct Case {
        const char* text;
        size_t max;
        const char* expected;
    } cases[] = {
        {"ab苹果", 3, "ab"},     {"ab苹果", 4, "ab苹"}, {"ab苹果", 5, "ab苹"},
        {"ab苹果", 6, "ab苹果"}, {"苹果", 0, ""},       {"abc", 10, "abc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TruncateToGbkBytes(c.text, c.max), c.expected) << c.text << " / " << c.max;
    }
    EXPECT_EQ(GbkByteLength("ab苹果"), 6u);
}
