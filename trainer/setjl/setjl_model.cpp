/*
 * Places the character rows in the pane's content and runs the test speech and the saving, all
 * without widgets. Test stores the chosen sex, has the host load that character and speaks the
 * first reading word. Tick repeats the word once the last wave has played. Save stores every row's
 * choice through the host.
 */
#include "trainer/setjl/setjl_model.h"

#include <algorithm>

#include "platform/audio/sound_file.h"
#include "platform/basic/vb.h"
#include "platform/character/character.h"

namespace setjl {

// Each row after the first starts 672 twips below the last one (552 high plus a 120 gap, rounded),
// and its other controls shift by the same rounded step. Whenever the next top y passes the
// content height, the height becomes y + 1000. With 5244 twips, seven rows leave it at 5244, eight
// give y 5376 and so 6376, and ten give 7720.
SetJlLayout LayOutRows(size_t rows, double contentHeight) {
    SetJlLayout layout;
    layout.ContentHeight = contentHeight;
    double y = 0;
    for (size_t i = 0; i < rows; ++i) {
        RowLayout row{kShape.Top, kName.Top, kFrameSex.Top, kCmdTest.Top};
        if (i > 0) {
            const RowLayout& prev = layout.Rows.back();
            row.ShapeTop = y;
            const double d = static_cast<double>(vb::Round(row.ShapeTop - prev.ShapeTop));
            row.NameTop = prev.NameTop + d;
            row.FrameTop = prev.FrameTop + d;
            row.TestTop = prev.TestTop + d;
        }
        layout.Rows.push_back(row);
        y = static_cast<double>(vb::Round(kShape.Height + y + 120));
        if (layout.ContentHeight < y)
            layout.ContentHeight = y + 1000;
    }
    return layout;
}

int64_t WavDurationMs(const std::string& path) {
    return audio::PlayingTimeMs(path);
}

SetJlModel::SetJlModel(SetJlHost& host, const trainer::CharacterSource& character,
                       trainer::TrainerState& state)
    : host_(host), character_(character), state_(state) {}

bool SetJlModel::CanTest() const {
    return character_.CurrentCharacter() != nullptr && !state_.ReadingWords.empty();
}

void SetJlModel::SpeakWord(int64_t nowMs) {
    agent::Character* character = character_.CurrentCharacter();
    if (!character || state_.ReadingWords.empty())
        return;
    const auto& word = state_.ReadingWords[0];
    character->Speak(word.Word, word.EnglishWav);
    // The character queues speech; the next one waits until this wave has played.
    speakingUntil_ = nowMs + std::max<int64_t>(WavDurationMs(word.EnglishWav), 1000);
}

void SetJlModel::Test(int index, bool male, int64_t nowMs) {
    if (index < 0 || static_cast<size_t>(index) >= state_.AgentCharacters.size() || !CanTest())
        return;
    // The sex is set before the load, which is told not to read the sex, so the host keeps this
    // choice and picks the voice folder to match it.
    state_.AgentCharacters[static_cast<size_t>(index)].IsMale = male ? -1 : 0;
    host_.LoadAgentCharacter(index, false);
    agent::Character* character = character_.CurrentCharacter();
    if (!character)
        return;
    character->Stop();
    SpeakWord(nowMs);
    repeating_ = true;
}

void SetJlModel::Tick(int64_t nowMs) {
    if (!repeating_ || nowMs < speakingUntil_)
        return;
    SpeakWord(nowMs);
}

void SetJlModel::Save(const std::vector<bool>& male) {
    for (size_t i = 0; i < male.size() && i < state_.AgentCharacters.size(); ++i) {
        state_.AgentCharacters[i].IsMale = male[i] ? -1 : 0;
        host_.SaveAgentSex(static_cast<int>(i));
    }
}

}  // namespace setjl
