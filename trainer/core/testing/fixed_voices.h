#pragma once
// A voice source for tests: gives whatever voices the test puts in it (none at first).
#include "trainer/core/voice_source.h"

namespace trainer::testing {

class FixedVoices : public VoiceSource {
public:
    VoiceFace* CurrentVoices() const override { return voices; }
    VoiceFace* voices = nullptr;
};

}  // namespace trainer::testing
