/*
 * Scripts one answer, then shows each kind of box and a beep through Messages(). It checks what
 * the installed fake recorded.
 */
#include "platform/messages/testing/fake_messages.h"

#include <gtest/gtest.h>

TEST(FakeMessages, ScriptedAnswersThenDefaultAndEveryBoxRecorded) {
    using messages::testing::FakeMessages;
    messages::testing::ScopedFakeMessages fake;
    fake->Answer(true);
    fake->DefaultAnswer = false;
    EXPECT_TRUE(messages::Messages().AskYesNo("q1"));
    // The queue held only one answer, so this falls back to DefaultAnswer.
    EXPECT_FALSE(messages::Messages().AskYesNo("q2"));
    messages::Messages().ShowInfo("info");
    messages::Messages().ShowPlain("plain");
    messages::Messages().Beep();
    EXPECT_EQ(fake->Prompts(FakeMessages::Kind::AskYesNo), (std::vector<std::string>{"q1", "q2"}));
    EXPECT_EQ(fake->Prompts(FakeMessages::Kind::ShowInfo), (std::vector<std::string>{"info"}));
    // The beep is not a box, so it is missing here and counted by Beeps() instead.
    EXPECT_EQ(fake->Shown(), (std::vector<std::string>{"q1", "q2", "info", "plain"}));
    EXPECT_EQ(fake->Beeps(), 1);
    ASSERT_EQ(fake->Boxes().size(), 4u);
    EXPECT_EQ(fake->Boxes()[3].kind, FakeMessages::Kind::ShowPlain);
}
