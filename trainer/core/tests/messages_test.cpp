/*
 * Checks IsBlank, checks that ResetState gives the shared trainer state its starting values, and
 * checks that the fake message service answers from its queue and records every box.
 */
#include "trainer/core/messages.h"
#include "trainer/core/trainer_state.h"

#include <gtest/gtest.h>

TEST(Messages, IsBlankStripsBlanksOnly) {
    EXPECT_TRUE(trainer::IsBlank("   "));
    EXPECT_TRUE(trainer::IsBlank(""));
    EXPECT_FALSE(trainer::IsBlank(" a "));
    EXPECT_FALSE(trainer::IsBlank("0"));
}

TEST(TrainerState, ResetGivesAFreshState) {
    // State() is one shared object; it is changed here so that the reset has something to undo.
    trainer::State().BookNumber = 3;
    trainer::State().ReadingWords.push_back({});
    trainer::ResetState();
    EXPECT_EQ(trainer::State().BookNumber, 0);
    EXPECT_TRUE(trainer::State().ReadingWords.empty());
    EXPECT_EQ(trainer::State().ChineseVoiceIndex, -1);
}

#include "trainer/core/testing/fake_messages.h"

TEST(FakeMessages, ScriptedAnswersThenDefaultAndEveryBoxRecorded) {
    using trainer::testing::FakeMessages;
    trainer::testing::ScopedFakeMessages fake;
    // The one queued yes answers q1; q2 finds the queue empty and gets DefaultAnswer.
    fake->Answer(true);
    fake->DefaultAnswer = false;
    EXPECT_TRUE(trainer::AskYesNo("q1"));
    EXPECT_FALSE(trainer::AskYesNo("q2"));
    trainer::ShowInfo("info");
    // Calls made through Messages() reach the installed fake as well.
    trainer::Messages().ShowPlain("plain");
    EXPECT_EQ(fake->Prompts(FakeMessages::Kind::AskYesNo), (std::vector<std::string>{"q1", "q2"}));
    EXPECT_EQ(fake->Prompts(FakeMessages::Kind::ShowInfo), (std::vector<std::string>{"info"}));
    ASSERT_EQ(fake->Boxes().size(), 4u);
    EXPECT_EQ(fake->Boxes()[3].kind, FakeMessages::Kind::ShowPlain);
}
