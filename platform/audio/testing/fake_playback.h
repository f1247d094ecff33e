#pragma once
// Playback devices for tests: a scripted list of names, devices that record what they are asked
// to play, and names whose opening fails.
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio/playback_device.h"

namespace audio::testing {

class FakePlaybackDevices : public PlaybackDevices {
public:
    // One opening of a device, kept after the device has gone.
    struct Opened {
        std::string name;
        PcmSpec spec;
        std::string played;              // the bytes of the last Play
        std::vector<std::string> calls;  // "Play <bytes>", "Stop", "Pause", "Resume"
        bool closed = false;
    };

    std::vector<std::string> names = {"Speakers", "Headphones"};
    std::set<std::string> refusing;  // names whose Open throws
    int listings = 0;
    std::vector<std::shared_ptr<Opened>> opened;  // in order

    std::vector<std::string> Names() override {
        ++listings;
        return names;
    }
    std::unique_ptr<PlaybackDevice> Open(const std::string& name, const PcmSpec& spec) override {
        if (refusing.count(name))
            throw std::runtime_error(name + " is busy");
        opened.push_back(std::make_shared<Opened>(Opened{name, spec, {}, {}, false}));
        return std::make_unique<Device>(opened.back());
    }
    // The devices open now.
    std::vector<std::shared_ptr<Opened>> StillOpen() const {
        std::vector<std::shared_ptr<Opened>> out;
        for (const auto& o : opened)
            if (!o->closed)
                out.push_back(o);
        return out;
    }

private:
    class Device : public PlaybackDevice {
    public:
        explicit Device(std::shared_ptr<Opened> record) : record_(std::move(record)) {}
        ~Device() override { record_->closed = true; }
        bool Play(std::string_view pcm) override {
            record_->played.assign(pcm);
            record_->calls.push_back("Play " + std::to_string(pcm.size()));
            return true;
        }
        void Stop() override { record_->calls.push_back("Stop"); }
        void Pause() override { record_->calls.push_back("Pause"); }
        void Resume() override { record_->calls.push_back("Resume"); }

    private:
        std::shared_ptr<Opened> record_;
    };
};

}  // namespace audio::testing
