#pragma once
// The character settings without widgets: one row per character with its voice sex, the rows'
// places in the pane's content, the test speech and saving.
#include <cstdint>
#include <string>
#include <vector>

#include "trainer/core/character_source.h"
#include "trainer/core/trainer_state.h"
#include "trainer/setjl/setjl_host.h"

namespace setjl {

// Top edges (twips) of one row's controls inside the content.
struct RowLayout {
    double ShapeTop = 0;
    double NameTop = 0;
    double FrameTop = 0;
    double TestTop = 0;
};

// The row template (element 0 of each control array), Left, Top, Width, Height in twips.
struct TwipRect {
    double Left, Top, Width, Height;
};
inline constexpr TwipRect kShape{60, 48, 6720, 552};
inline constexpr TwipRect kName{156, 216, 792, 240};
inline constexpr TwipRect kFrameSex{2352, 84, 2856, 444};
inline constexpr TwipRect kChkMan{564, 180, 708, 180};
inline constexpr TwipRect kChkWoMan{1740, 168, 732, 216};
inline constexpr TwipRect kCmdTest{5712, 168, 912, 360};

struct SetJlLayout {
    std::vector<RowLayout> Rows;
    double ContentHeight = 0;
};

// Places `rows` rows in a content of the given height, growing it as rows are added.
SetJlLayout LayOutRows(size_t rows, double contentHeight);

// How long the character plays a wave file, in milliseconds: from the samples it holds, read by
// the mixer's reader (0 when it would not play).
int64_t WavDurationMs(const std::string& path);

class SetJlModel {
public:
    // One row per character of state.
    SetJlModel(SetJlHost& host, const trainer::CharacterSource& character, trainer::TrainerState& state);

    // The test button works only with a character and a word to say.
    bool CanTest() const;
    // The test button of row i with the row's current choice. Starts the repeating speech.
    void Test(int index, bool male, int64_t nowMs);
    // The repeating timer's tick: says the word again unless the last speech still plays.
    void Tick(int64_t nowMs);
    bool Repeating() const { return repeating_; }
    void StopRepeating() { repeating_ = false; }
    // "保存设置": every row's choice into memory and save.log.
    void Save(const std::vector<bool>& male);

private:
    void SpeakWord(int64_t nowMs);

    SetJlHost& host_;
    const trainer::CharacterSource& character_;
    trainer::TrainerState& state_;
    bool repeating_ = false;
    int64_t speakingUntil_ = 0;
};

}  // namespace setjl
