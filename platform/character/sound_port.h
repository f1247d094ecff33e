#pragma once
// Where a speaking character's wave file goes. The host plays it through the mixer; tests record.
#include <string>

namespace agent {

class SoundPort {
public:
    virtual ~SoundPort() = default;
    // Starts the wave file; returns its playing time in milliseconds, or -1 when the file cannot be
    // read or nothing can be played.
    virtual int PlayWave(const std::string& path) = 0;
    virtual void StopWave() = 0;
};

}  // namespace agent
