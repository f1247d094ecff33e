#include "game/world/testing/recording_links.h"

#include <algorithm>

namespace world::testing {

int RecordingEffects::CountOf(int kind) const {
    return static_cast<int>(std::count_if(added.begin(), added.end(),
                                          [kind](const RecordedEffect& e) { return e.kind == kind; }));
}

RecordingLinks::RecordingLinks(World& w) {
    w.Links.effects = &effects;
    w.Links.players = &players;
    w.Links.counters = &counters;
    w.Links.sounds = &sounds;
    w.Links.selection = &selection;
    w.Links.behaviour = &behaviour;
    w.Links.relay = &relay;
}

}  // namespace world::testing
