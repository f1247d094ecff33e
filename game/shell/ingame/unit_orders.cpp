/*
 * Turns mouse picks into selections and orders for the local player's units. Box and point
 * selection walk entity slots from 1 up to LastEntitySlot, skip dead or unselectable entities, and
 * fill the shared selection list through AddToSelection. HitTestObject decides whether a point in
 * view pixels lies on an entity's current sprite frame. OrderSelectedUnits then sends each
 * selected unit either a deploy event, when the click lands on a deploying unit itself, or an
 * order-at-point event whose kind comes from the Ctrl and Alt keys.
 */
#include <utility>

#include "game/shell/ingame/ingame_input.h"
#include "game/world/entities/entity_orders.h"
#include "game/world/entities/entity_store.h"
#include "game/world/events/game_event.h"

namespace shell {

// Normalises the corners in place, so the caller's a holds the smaller x and y afterwards, and the
// box includes its edges. The old selection is cleared before the search, even when nothing falls
// in the box.
void InGameInput::SelectUnitsInBox(world::Vector3& a, world::Vector3& b) {
    if (b.x < a.x)
        std::swap(a.x, b.x);
    if (b.y < a.y)
        std::swap(a.y, b.y);
    SelectionList& list = state_.selection;
    list.SelectionCount = 0;
    const int local = LocalPlayer();
    for (int slot = 1; slot <= world_.Entities.LastEntitySlot; ++slot) {
        const world::Entity& e = world::EntityAt(world_, slot);
        if (!world::EntityIs(world_, slot, world::kIsAlive) ||
            !world::EntityIs(world_, slot, world::kIsSelectable))
            continue;
        if (e.Side != local || e.X < a.x || e.X > b.x || e.Y < a.y || e.Y > b.y)
            continue;
        // Only units whose definition has tank behaviour are taken by a box; point selection has
        // no such test.
        if (world::DefinitionOf(world_, e).Behaviour != world::kBehaviourTank)
            continue;
        if (!AddToSelection(list, slot))
            break;  // the selection is full
    }
}

void InGameInput::SelectUnitAtPoint(const world::Vector3& p) {
    SelectionList& list = state_.selection;
    // Without Shift, the first slot hit replaces the selection and ends the search. With Shift,
    // every slot hit is appended, so stacked units are all added. A click on nothing leaves the
    // selection as it was.
    const bool adding = input().KeyStates[vk::kShift];
    for (int slot = 1; slot <= world_.Entities.LastEntitySlot; ++slot) {
        if (!world::EntityIs(world_, slot, world::kIsAlive) ||
            !world::EntityIs(world_, slot, world::kIsSelectable))
            continue;
        if (!HitTestObject(slot, p))
            continue;
        if (!adding) {
            list.SelectionCount = 0;
            AddToSelection(list, slot);
            return;
        }
        if (!AddToSelection(list, slot))
            return;  // the selection is full
    }
}

// p must be in view pixels. The entity's map position is moved to view pixels, and its sprite box
// is placed by offsetting that point by the definition's sprite position. Bounds are strict, so a
// point on an edge misses. For example, view x 200, sprite position x 16 and width 32 give left
// 184, and only 184 < p.x < 216 hits.
bool InGameInput::HitTestObject(int slot, const world::Vector3& p) const {
    // Slots outside 1..kLastEntitySlot never hit and are not looked up.
    if (slot < 1 || slot > world::kLastEntitySlot)
        return false;
    const world::Entity& e = world::EntityAt(world_, slot);
    const world::Vector3 v = coords().MapToViewVector({e.X, e.Y, e.Z});
    const world::AssetLookup::FrameInfo picture =
        world_.Services.assets->SpriteFrame(e.Sprite, e.FrameGroup, e.Frame);
    const world::ObjectDef& d = world::DefinitionOf(world_, e);
    const double left = v.x - d.Attr(world::attribute::kSpritePositionX);
    const double top = v.y - d.Attr(world::attribute::kSpritePositionY);
    return left < p.x && p.x < left + picture.Width && top < p.y && p.y < top + picture.Height;
}

// Ctrl alone asks for attack and Alt (the Menu key) alone for move. Both or neither give no
// modifier, and the order event is then sent without one.
std::optional<int> InGameInput::GetOrderModifier() const {
    const bool ctrl = input().KeyStates[vk::kControl];
    const bool alt = input().KeyStates[vk::kMenu];
    if (ctrl && !alt)
        return world::kOrderAttack;
    if (alt && !ctrl)
        return world::kOrderMove;
    return std::nullopt;
}

void InGameInput::OrderSelectedUnits(const world::Vector3& p) {
    // A deploy that runs at once takes the unit out of the selection; the units ordered are the
    // ones selected when the order was given.
    const SelectionList list = state_.selection;
    if (list.SelectionCount < 1)
        return;
    const std::optional<int> modifier = GetOrderModifier();
    const world::Vector3 onView = coords().MapToViewVector(p);
    const int local = LocalPlayer();
    // The selection is indexed from 1 to SelectionCount.
    for (int i = 1; i <= list.SelectionCount; ++i) {
        const int slot = list.Selection[static_cast<size_t>(i)];
        if (!world::EntityIs(world_, slot, world::kIsOwnSelectable))
            continue;
        world::Entity& e = world::EntityAt(world_, slot);
        const world::ObjectDef& d = world::DefinitionOf(world_, e);
        // A unit that deploys, is owned by the local player and is clicked on itself deploys
        // instead of taking an order. The hit test needs view pixels, hence onView, while the
        // order events below take p in map pixels. NoUpdate is set before the deploy event is
        // raised.
        if (d.Has(world::ability::kDeploys) && HitTestObject(slot, onView) && e.Side == local) {
            e.NoUpdate = true;
            world::DoGameEvent(world_, world::kEventDeploy, {slot});
            continue;
        }
        // A modifier, when present, goes as a fourth event argument.
        if (modifier)
            world::DoGameEvent(world_, world::kEventOrderAtPoint, {slot, p.x, p.y, *modifier});
        else
            world::DoGameEvent(world_, world::kEventOrderAtPoint, {slot, p.x, p.y});
    }
}

}  // namespace shell
