#pragma once
// A speech window for tests: a voice list of given names, a selection that can be made to fail,
// and a rendering that writes a file of a chosen size (or leaves none) and records what it was
// asked.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "trainer/core/voice_face.h"

namespace trainer::testing {

class FakeVoice : public VoiceFace {
public:
    // Voices named "voice0", "voice1", ...
    explicit FakeVoice(int voices = 5) {
        for (int i = 0; i < voices; ++i) names_.push_back("voice" + std::to_string(i));
    }
    explicit FakeVoice(std::vector<std::string> names) : names_(std::move(names)) {}

    int VoiceCount() const override { return static_cast<int>(names_.size()); }
    std::string VoiceName(int index) const override { return names_.at(static_cast<size_t>(index)); }
    int SelectedVoice() const override { return selected; }
    void SelectVoice(int index) override {
        if (failSelect)
            throw std::runtime_error("voice list failed");
        selected = index;
    }
    void SetSpeakText(const std::string& text) override { speakText = text; }
    void SpeakBtn_Click() override {}
    void FileSaveToWave(const std::string& text, const std::string& file) override {
        rendered.push_back({selected, text, file});
        if (leavesNoFile) {
            std::error_code ec;
            std::filesystem::remove(file, ec);
        } else if (renderedSize > 0) {
            std::ofstream(file, std::ios::binary) << std::string(renderedSize, 'x');
        }
    }

    struct Render {
        int voice;
        std::string text, file;
    };
    std::vector<Render> rendered;
    std::string speakText;
    size_t renderedSize = 4000;
    int selected = -1;
    bool failSelect = false;    // SelectVoice throws
    bool leavesNoFile = false;  // the rendering removes the file instead of writing it

private:
    std::vector<std::string> names_;
};

}  // namespace trainer::testing
