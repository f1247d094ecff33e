#pragma once
// What the trainer's windows and the battle ask of the speech window: its voice list, the text
// it speaks and the rendering of a text into a wave file. The speech window implements it; tests
// use fakes.
#include <string>

namespace trainer {

class VoiceFace {
public:
    virtual ~VoiceFace() = default;
    // The voice list (the combo box `VoiceCB`): count, names, and the selected index, whose
    // setting makes that voice current.
    virtual int VoiceCount() const = 0;
    virtual std::string VoiceName(int index) const = 0;
    virtual int SelectedVoice() const = 0;
    virtual void SelectVoice(int index) = 0;
    // `SpeakText` and `SpeakBtn_Click`: speak the window's main text with the current voice.
    virtual void SetSpeakText(const std::string& text) = 0;
    virtual void SpeakBtn_Click() = 0;
    // Speaks the text with the current voice into the wave file; returns when the file is complete.
    virtual void FileSaveToWave(const std::string& text, const std::string& file) = 0;
};

}  // namespace trainer
