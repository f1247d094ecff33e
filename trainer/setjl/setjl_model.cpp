#include "trainer/setjl/setjl_model.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/basic/vb.h"
#include "platform/character/character.h"

namespace setjl {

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
    std::ifstream in(path, std::ios::binary);
    char riff[12];
    if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return 0;
    uint32_t byteRate = 0;
    char header[8];
    while (in.read(header, 8)) {
        uint32_t size = 0;
        for (int k = 3; k >= 0; --k) size = (size << 8) | static_cast<unsigned char>(header[4 + k]);
        if (std::memcmp(header, "fmt ", 4) == 0 && size >= 16) {
            char fmt[16];
            if (!in.read(fmt, 16))
                return 0;
            for (int k = 11; k >= 8; --k) byteRate = (byteRate << 8) | static_cast<unsigned char>(fmt[k]);
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(header, "data", 4) == 0) {
            return byteRate == 0 ? 0 : static_cast<int64_t>(size) * 1000 / byteRate;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 0;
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
