#pragma once
// Playback devices for tests: a scripted list of names, devices that record what they are asked
// to play, names whose opening fails, and devices that go away.
#include <algorithm>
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
        bool gone = false;  // removed while open: it plays nothing more
    };

    std::vector<std::string> names = {"Speakers", "Headphones"};
    std::set<std::string> refusing;  // names whose Open throws, as do names not in the list
    int listings = 0;
    std::vector<std::shared_ptr<Opened>> opened;  // in order

    std::vector<std::string> Names() override {
        ++listings;
        return names;
    }
    std::unique_ptr<PlaybackDevice> Open(const std::string& name, const PcmSpec& spec) override {
        if (refusing.count(name))
            throw std::runtime_error(name + " is busy");
        if (std::find(names.begin(), names.end(), name) == names.end())
            throw std::runtime_error("no device " + name);
        opened.push_back(std::make_shared<Opened>(Opened{name, spec, {}, {}, false, false}));
        return std::make_unique<Device>(opened.back());
    }
    // The device goes away, as an unplugged one does: it leaves the list, and where it is open
    // it plays nothing more.
    void Remove(const std::string& name) {
        std::erase(names, name);
        for (const auto& o : opened)
            if (o->name == name)
                o->gone = true;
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
            record_->calls.push_back("Play " + std::to_string(pcm.size()));
            if (record_->gone)
                return false;
            record_->played.assign(pcm);
            return true;
        }
        bool HasGone() const override { return record_->gone; }
        void Stop() override { record_->calls.push_back("Stop"); }
        void Pause() override { record_->calls.push_back("Pause"); }
        void Resume() override { record_->calls.push_back("Resume"); }

    private:
        std::shared_ptr<Opened> record_;
    };
};

}  // namespace audio::testing
