#pragma once
// Recording stand-ins for what the character code reports to: the sound port a speaking
// character plays its wave through, and the listener of the host's clicks and commands.
#include <string>
#include <vector>

#include "platform/character/host.h"
#include "platform/character/sound_port.h"

namespace agent::testing {

// Records the waves played and stopped; "bad.wav" cannot be played, any other plays for 700 ms.
class RecordingSound : public SoundPort {
public:
    int PlayWave(const std::string& path) override {
        played.push_back(path);
        return path == "bad.wav" ? -1 : 700;
    }
    void StopWave() override { ++stops; }
    std::vector<std::string> played;
    int stops = 0;
};

// Records the clicks ("<id> <button> <shift>") and the commands the host reports.
struct RecordingListener : HostListener {
    void Click(const std::string& id, int button, int shift, int, int) override {
        clicks.push_back(id + " " + std::to_string(button) + " " + std::to_string(shift));
    }
    void Command(const std::string& name) override { commands.push_back(name); }
    std::vector<std::string> clicks, commands;
};

}  // namespace agent::testing
