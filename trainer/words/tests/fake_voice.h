/*
 * Stands in for a speech window in tests. FileSaveToWave records each request with the voice
 * selected at that moment, and writes a file of renderedSize 'x' bytes only when renderedSize is
 * above zero. Tests read rendered to check each file's voice, text and path; a size of 0 records
 * requests without touching the disk.
 */
#pragma once
#include <fstream>
#include <string>
#include <vector>

#include "trainer/core/voice_face.h"

// A speech window that "renders" a file of a chosen size and records what it was asked.
class FakeVoice : public trainer::VoiceFace {
public:
    explicit FakeVoice(int voices = 5) : voices_(voices) {}
    int VoiceCount() const override { return voices_; }
    std::string VoiceName(int index) const override { return "voice" + std::to_string(index); }
    int SelectedVoice() const override { return selected_; }
    void SelectVoice(int index) override { selected_ = index; }
    void SetSpeakText(const std::string& text) override { speakText = text; }
    void SpeakBtn_Click() override {}
    void FileSaveToWave(const std::string& text, const std::string& file) override {
        rendered.push_back({selected_, text, file});
        if (renderedSize > 0)
            std::ofstream(file, std::ios::binary) << std::string(renderedSize, 'x');
    }

    struct Render {
        int voice;
        std::string text, file;
    };
    std::vector<Render> rendered;
    std::string speakText;
    size_t renderedSize = 4000;

private:
    int voices_;
    // -1 until SelectVoice is called, so a render made before any selection records voice -1.
    int selected_ = -1;
};
