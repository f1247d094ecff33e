/*
 * Counts recorded effects by kind, and points the world's service slots at each recorder. The
 * world then holds pointers into this object, so the object must stay alive for as long as the
 * world uses them.
 */
#include "game/world/testing/recording_links.h"

#include <algorithm>

namespace world::testing {

int RecordingEffects::CountOf(int kind) const {
    return static_cast<int>(std::count_if(added.begin(), added.end(),
                                          [kind](const RecordedEffect& e) { return e.kind == kind; }));
}

// Only these seven slots are set. Others, such as assets and random, keep whatever they held
// before.
RecordingLinks::RecordingLinks(World& w) {
    w.Services.effects = &effects;
    w.Services.players = &players;
    w.Services.counters = &counters;
    w.Services.sounds = &sounds;
    w.Services.selection = &selection;
    w.Services.behaviour = &behaviour;
    w.Services.relay = &relay;
}

}  // namespace world::testing
