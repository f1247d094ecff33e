#pragma once
// What the in-game input keeps between turns and what the renderer reads of it: the selected
// units, the drag box, the chat line and the building waiting to be placed.
#include <array>
#include <cstdint>
#include <string>

#include "game/shell/input/input_state.h"

namespace shell {

inline constexpr int kMaxSelection = 90;

// Entity slots of the selected units, used from 1 to SelectionCount (entry 0 never). Entries are
// not kept unique.
struct SelectionList {
    std::array<int16_t, kMaxSelection + 1> Selection{};
    int16_t SelectionCount = 0;
};

// Appends a slot; false (and nothing changes) when the list is full.
bool AddToSelection(SelectionList& list, int slot);
// Removes the entry at index (1 to SelectionCount), moving the later ones down.
void RemoveFromSelection(SelectionList& list, int index);
// The index of the first entry that holds slot; 0 when none does.
int FindInSelection(const SelectionList& list, int slot);

struct InGameState {
    SelectionList selection;
    // The current corner of the drag box (screen pixels, held to the view).
    MousePoint DragEnd;
    // The left press has become a drag box.
    bool Dragging = false;
    // A chat line is being typed, and the text typed so far.
    bool ChatMode = false;
    std::string ChatText;
    // A finished building waits to be put on the map; its object definition.
    bool PlacingBuilding = false;
    int16_t PlacingType = 0;
};

}  // namespace shell
