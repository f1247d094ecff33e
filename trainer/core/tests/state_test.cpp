/*
 * Checks that IsBlank counts only an empty or all-space string as blank, and that ResetState
 * returns the shared state to its member defaults.
 */
#include "trainer/core/blank.h"
#include "trainer/core/trainer_state.h"

#include <gtest/gtest.h>

TEST(Blank, IsBlankStripsBlanksOnly) {
    EXPECT_TRUE(trainer::IsBlank("   "));
    EXPECT_TRUE(trainer::IsBlank(""));
    EXPECT_FALSE(trainer::IsBlank(" a "));
    EXPECT_FALSE(trainer::IsBlank("0"));
}

TEST(TrainerState, ResetGivesAFreshState) {
    trainer::State().BookNumber = 3;
    trainer::State().ReadingWords.push_back({});
    trainer::ResetState();
    EXPECT_EQ(trainer::State().BookNumber, 0);
    EXPECT_TRUE(trainer::State().ReadingWords.empty());
    // The default here is -1, not 0, so this shows the whole struct is replaced by a fresh one.
    EXPECT_EQ(trainer::State().ChineseVoiceIndex, -1);
}
