/*
 * Turns each game-loop turn's mouse state into in-game actions. HandleMouse routes by pointer
 * position: near the map view to HandleMapMouse, and near the control panel to the build slots and
 * radar button, or back to HandleMapMouse while a drag box is open so the drag goes on over the
 * panel. HandleMapMouse tells a click from a drag only on the turn the left button is found
 * released, by comparing with the previous turn's buttons that HandleMouse saves last. A handler
 * that acts on a press clears that button in the input state, so the same press does nothing more
 * in later handlers or turns.
 */
#include <algorithm>

#include "game/shell/ingame/ingame_input.h"
#include "game/shell/menus/menu_toolkit.h"
#include "game/world/map/occupancy.h"
#include "game/world/map/tile_coords.h"
#include "game/world/state/object_tables.h"

namespace shell {

namespace {

constexpr size_t kLeft = 0;
constexpr size_t kRight = 1;

// The rectangle widened by 5 pixels on every side, edges included.
bool NearRect(const MousePoint& p, const LayoutRect& r) {
    // Copies the layout rectangle into a menu control so the menu toolkit's nearness test can be
    // reused.
    MenuControl c;
    c.Left = r.Left;
    c.Top = r.Top;
    c.Right = r.Right;
    c.Bottom = r.Bottom;
    return PointNearRect(p.X, p.Y, c);
}

world::Vector3 ToVector(const MousePoint& p) {
    return {p.X, p.Y, 0};
}

}  // namespace

void InGameInput::HandleMouse() {
    InputState& in = input();
    const ScreenLayout& layout = loop_.layout;
    // The two tests can both pass: a point within 5 pixels of both rectangles runs both branches.
    if (NearRect(in.MousePos, layout.ViewRect))
        HandleMapMouse();
    if (NearRect(in.MousePos, layout.PanelRect)) {
        if (state_.Dragging)
            HandleMapMouse();
        else
            HandleBuildPanel();
    }
    EdgeScrollAndDrag();
    // Saved last, after every handler has read and possibly cleared the buttons. A release shows
    // next turn as previous-left true with current-left false, and a press a handler cleared
    // counts as never held.
    in.PrevMouseButtons = in.MouseButtons;
}

void InGameInput::PlaceBuildingAtMouse() {
    InputState& in = input();
    // The press is spent even when the tile turns out occupied, so its release neither selects nor
    // orders.
    in.MouseButtons[kLeft] = false;
    const ViewCoords c = coords();
    const int tileX = world::PixelToTileX(c.ScreenToMapX(in.MousePos.X));
    const int tileY = world::PixelToTileY(c.ScreenToMapY(in.MousePos.Y));
    const int type = std::clamp<int>(state_.PlacingType, 0, world::kMaxObjectDefs);
    const int imprint = world_.ObjectDefs[static_cast<size_t>(type)].Attr(world::attribute::kMapImprint);
    if (world::ImprintHitsOccupied(world_, tileX, tileY, imprint))
        return;  // the press is spent; placing goes on
    const int player = LocalPlayer();
    const int taken = players().PlaceQueuedBuilding(tileX, tileY, player, state_.PlacingType);
    state_.PlacingBuilding = false;
    // Holds the queue index the placement returned, not an object type, now that placing has
    // ended.
    state_.PlacingType = static_cast<int16_t>(taken);
}

void InGameInput::HandleMapMouse() {
    InputState& in = input();
    // Placing needs an empty selection; with units selected, the same press goes on to the
    // click-or-order handling below.
    if (state_.PlacingBuilding && in.MouseButtons[kLeft] && state_.selection.SelectionCount == 0)
        PlaceBuildingAtMouse();
    if (in.PrevMouseButtons[kLeft]) {
        UpdateDragState();
        if (!in.MouseButtons[kLeft]) {
            const ViewCoords c = coords();
            if (state_.Dragging) {
                world::Vector3 a = c.ScreenToMapVector(ToVector(in.DragStart));
                world::Vector3 b = c.ScreenToMapVector(ToVector(state_.DragEnd));
                SelectUnitsInBox(a, b);
            } else if (state_.selection.SelectionCount != 0) {
                OrderSelectedUnits(c.ScreenToMapVector(ToVector(in.MousePos)));
            } else {
                SelectUnitAtPoint(ToVector(in.MousePos));
            }
        }
    } else {
        state_.Dragging = false;
    }
    // Each turn the right button is held, the count is set to 0; the slot values stay in the
    // array.
    if (in.MouseButtons[kRight])
        state_.selection.SelectionCount = 0;
}

void InGameInput::UpdateDragState() {
    const InputState& in = input();
    const MousePoint& start = in.DragStart;
    state_.Dragging = true;
    // The bounds are strict, so a move of up to 3 pixels on both axes stays a click: a press at
    // (150, 150) released at (153, 147) is a click, while at (240, 154) the 90-pixel move on X
    // makes a drag.
    const bool nearX = start.X - 4 < in.MousePos.X && in.MousePos.X < start.X + 4;
    const bool nearY = start.Y - 4 < in.MousePos.Y && in.MousePos.Y < start.Y + 4;
    if (nearX && nearY)
        state_.Dragging = false;
    if (state_.Dragging) {
        // A press outside the view (on the control panel) never becomes a drag box.
        const LayoutRect& v = loop_.layout.ViewRect;
        state_.Dragging =
            v.Left - 1 < start.X && start.X < v.Right && v.Top - 1 < start.Y && start.Y < v.Bottom;
    }
}

void InGameInput::EdgeScrollAndDrag() {
    const InputState& in = input();
    // The view does not edge-scroll under an open drag box. Only the outermost pixel scrolls: X 0
    // or ScreenWidth - 1 does, X 1 does not.
    if (!state_.Dragging) {
        const DisplayState& d = *ui_.display;
        if (in.MousePos.X == 0)
            loop_.AccelerateScroll(kScrollLeft);
        if (in.MousePos.Y == 0)
            loop_.AccelerateScroll(kScrollUp);
        if (in.MousePos.X == d.ScreenWidth - 1)
            loop_.AccelerateScroll(kScrollRight);
        if (in.MousePos.Y == d.ScreenHeight - 1)
            loop_.AccelerateScroll(kScrollDown);
        return;
    }
    const LayoutRect& v = loop_.layout.ViewRect;
    // Held to the view, X from Left to Right - 1 and Y from Top - 1 to Bottom - 1. In the tests'
    // 800 x 600 layout, a mouse at (900, 590) gives (799, 559).
    state_.DragEnd.X =
        std::clamp<float>(in.MousePos.X, static_cast<float>(v.Left), static_cast<float>(v.Right - 1));
    state_.DragEnd.Y =
        std::clamp<float>(in.MousePos.Y, static_cast<float>(v.Top - 1), static_cast<float>(v.Bottom - 1));
}

void InGameInput::ClickBuildSlot(int slot) {
    InputState& in = input();
    const int player = LocalPlayer();
    BuildPanelPlayers& p = players();
    // The slots show consecutive options from FirstShownOption: when it is 1, slot 2 is option 2.
    const int option = p.FirstShownOption(player) + slot - 1;
    if (option > p.OptionCount(player))
        return;  // an empty slot
    // Without the left button, a held right button cancels the option and is spent; with neither
    // button held, the call does nothing.
    if (!in.MouseButtons[kLeft]) {
        if (in.MouseButtons[kRight]) {
            p.CancelQueuedBuild(player, option);
            in.MouseButtons[kRight] = false;
        }
        return;
    }
    // A refused order (0) starts a scan of the queue. The first entry of this option's object type
    // decides, and it is picked up only if Ready; an unfinished first entry ends the search even
    // when a later one is ready.
    if (p.AddToBuildQueue(player, option) == 0) {
        // Already queued: a finished building of that type is picked up for placing.
        const int type = p.OptionObjectType(player, option);
        const int count = p.QueueCount(player);
        for (int j = 1; j <= count; ++j) {
            const BuildPanelPlayers::QueueEntryInfo entry = p.QueueEntry(player, j);
            if (entry.ObjectType != type)
                continue;
            if (entry.Ready) {
                state_.PlacingType = static_cast<int16_t>(entry.ObjectType);
                state_.PlacingBuilding = true;
            }
            break;
        }
    }
    // Spent whether the press queued an option, picked one up or neither.
    in.MouseButtons[kLeft] = false;
}

void InGameInput::HandleBuildPanel() {
    InputState& in = input();
    ScreenLayout& layout = loop_.layout;
    for (int i = 1; i <= 3; ++i) {
        if (NearRect(in.MousePos, layout.BuildSlotRects[static_cast<size_t>(i)]))
            ClickBuildSlot(i);
    }
    if (NearRect(in.MousePos, layout.RadarButtonRect) && in.MouseButtons[kLeft]) {
        layout.RadarBox.Visible = !layout.RadarBox.Visible;
        if (links_.renderer)
            links_.renderer->RedrawControlPanel();
        in.MouseButtons[kLeft] = false;
    }
}

}  // namespace shell
