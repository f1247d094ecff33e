/*
 * Keeps the 1-based, fixed-size list of selected slots. Adding refuses once 90 entries are held,
 * removing shifts the later entries down one, and finding returns the first match from index 1, or
 * 0 for none.
 */
#include "game/shell/ingame/ingame_state.h"

namespace shell {

bool AddToSelection(SelectionList& list, int slot) {
    if (list.SelectionCount >= kMaxSelection)
        return false;
    ++list.SelectionCount;
    list.Selection[static_cast<size_t>(list.SelectionCount)] = static_cast<int16_t>(slot);
    return true;
}

void RemoveFromSelection(SelectionList& list, int index) {
    if (index < 1 || index > list.SelectionCount)
        return;
    for (int i = index; i < list.SelectionCount; ++i)
        list.Selection[static_cast<size_t>(i)] = list.Selection[static_cast<size_t>(i + 1)];
    --list.SelectionCount;
}

int FindInSelection(const SelectionList& list, int slot) {
    for (int i = 1; i <= list.SelectionCount; ++i) {
        if (list.Selection[static_cast<size_t>(i)] == slot)
            return i;
    }
    return 0;
}

}  // namespace shell
