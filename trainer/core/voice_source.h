#pragma once
// Where the trainer's windows find the speech window's voices: the loaded speech window, or
// nullptr until it is loaded. The trainer provides it; tests hand in fixed voices.
namespace trainer {

class VoiceFace;

class VoiceSource {
public:
    virtual ~VoiceSource() = default;
    virtual VoiceFace* CurrentVoices() const = 0;
};

}  // namespace trainer
