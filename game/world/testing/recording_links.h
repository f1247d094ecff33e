#pragma once
// Stand-ins for the modules beside the entity store that record what they are asked, so tests
// can check the side effects of creating, destroying and updating entities.
#include <functional>
#include <string>
#include <vector>

#include "game/world/state/world.h"

namespace world::testing {

struct RecordedEffect {
    int kind;  // 1 explosion picture, 3 particle, 4 fire emitter
    double x, y, z;
    double value;  // sprite, scheme or rate
};

class RecordingEffects : public EffectsLink {
public:
    std::vector<RecordedEffect> added;
    void AddEffect1(World&, double x, double y, int sprite) override {
        added.push_back({1, x, y, 0, double(sprite)});
    }
    void AddParticle(World&, double x, double y, double z, int scheme, double, double, double, double,
                     double) override {
        added.push_back({3, x, y, z, double(scheme)});
    }
    void AddEffect4(World&, double x, double y, double z, double rate, double) override {
        added.push_back({4, x, y, z, rate});
    }
    int CountOf(int kind) const;
};

class RecordingPlayers : public PlayersLink {
public:
    int localPlayer = 1;
    std::vector<int> changed;  // players told their objects changed
    int LocalPlayer(const World&) const override { return localPlayer; }
    void OnPlayerObjectsChanged(World&, int player) override { changed.push_back(player); }
};

class RecordingCounters : public BattleCountersLink {
public:
    std::vector<int> kills;
    void CountKill(World&, int slot) override { kills.push_back(slot); }
};

class RecordingSounds : public SoundLink {
public:
    std::vector<int> played;
    void PlaySound(int sound) override { played.push_back(sound); }
};

class RecordingSelection : public SelectionLink {
public:
    std::vector<int> removed;
    void RemoveFromSelection(int slot) override { removed.push_back(slot); }
};

class RecordingBehaviour : public BehaviourLink {
public:
    std::vector<int> updated;
    std::function<void(World&, int)> onUpdate;
    void UpdateEntity(World& w, int slot) override {
        updated.push_back(slot);
        if (onUpdate)
            onUpdate(w, slot);
    }
};

class RecordingRelay : public EventRelay {
public:
    bool connected = false;
    std::vector<std::pair<int, std::string>> sent;
    bool Connected() const override { return connected; }
    void SendNetMessage(int kind, const std::string& text) override {
        if (connected)
            sent.emplace_back(kind, text);
    }
};

// All of the above, linked into a world.
struct RecordingLinks {
    explicit RecordingLinks(World& w);

    RecordingEffects effects;
    RecordingPlayers players;
    RecordingCounters counters;
    RecordingSounds sounds;
    RecordingSelection selection;
    RecordingBehaviour behaviour;
    RecordingRelay relay;
};

}  // namespace world::testing
