// Any game event body from the relay server, run on a world in the middle of a fight (tanks, a
// shell, bases, builders, scenery on a generated map), followed by a few turns of the world, so
// that whatever the events leave behind is driven too: a body whose values lie outside what its
// type takes is refused whole, and neither the events nor the turns after them read or write past
// a table or overflow a number. The world is built once and put back after every input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/world/events/game_event.h"
#include "game/world/testing/live_world.h"

namespace {

constexpr int kTurnsAfterEvents = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static world::testing::LiveWorld live;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Several events in a row, one per 44-character body, as a busy game sends them.
    while (!bytes.empty()) {
        const std::string_view body = bytes.substr(0, world::kGameEventBodyLength);
        world::ExecuteReceivedGameEvent(live.w(), world::ParseEventBody(body));
        bytes.remove_prefix(body.size());
    }
    live.RunTurns(kTurnsAfterEvents);
    live.Restore();
    return 0;
}
