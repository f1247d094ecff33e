/*
 * Keeps player records and runs their build options, build queues and production. Players live in
 * slots 1..kPlayerSlots; any other slot number reads and writes the record at index 0. Options,
 * queue entries and class rates are all indexed from 1. OnPlayerObjectsChanged rebuilds class
 * builders, prunes the queue and rebuilds the options whenever a player's objects change.
 * UpdateProduction advances every queued order each turn by spending money at the class rate. A
 * paid building waits as Ready until PlaceQueuedBuilding places it, while a paid unit is started
 * at its class builder through BeginBuild. Removing an order refunds its progress.
 */
#include "game/world/players/players.h"

#include <array>

#include "game/world/entities/entity_orders.h"
#include "game/world/entities/entity_store.h"

namespace world {

namespace {

// Slot 0 and numbers past kPlayerSlots are rejected; PlayerAt sends them to the record at index 0.
bool IsPlayerSlot(int slot) {
    return slot >= 1 && slot <= kPlayerSlots;
}

bool IsDefNumber(int def) {
    return def >= 1 && def <= kMaxObjectDefs;
}

// An out-of-range type number yields a shared default-constructed definition instead of indexing
// the table.
const ObjectDef& Def(const World& w, int def) {
    static const ObjectDef kNone{};
    return IsDefNumber(def) ? w.ObjectDefs[static_cast<size_t>(def)] : kNone;
}

// The behaviour class (mode) of an object type.
int ClassOf(const World& w, int type) {
    return Def(w, type).Behaviour;
}

// 0 is not a class, although RateOf accepts index 0.
bool IsClass(int k) {
    return k >= 1 && k <= kBehaviourClasses;
}

// An out-of-range class gives rate 0, so AdvanceOrder spends nothing on such an order.
int RateOf(const PlayerRecord& p, int k) {
    return k >= 0 && k <= kBehaviourClasses ? p.ClassRates[static_cast<size_t>(k)] : 0;
}

// A live builder: alive, builds, builds class k (any class when k is 0).
bool IsLiveBuilder(const World& w, int slot, int k = 0) {
    // Slot 0 is never a builder, and neither is an out-of-range slot.
    if (!IsEntitySlot(slot) || slot == 0)
        return false;
    const Entity& e = EntityAt(w, slot);
    if (!e.Alive)
        return false;
    const ObjectDef& d = DefinitionOf(w, e);
    // With k of 0 any class will do; otherwise the builder's kObjectBuildType must equal k.
    return d.Has(ability::kBuilds) && (k == 0 || d.Attr(attribute::kObjectBuildType) == k);
}

bool SideHasLiveDef(const World& w, int side, int def) {
    for (int e = 1; e <= w.Entities.LastEntitySlot; ++e) {
        const Entity& x = EntityAt(w, e);
        if (x.Alive && x.Side == side && x.Def == def)
            return true;
    }
    return false;
}

// The type needs the player's tech level, the builder's class as its behaviour, the buildable
// ability and the player's side. If it names a required type, that type must also have a live
// entity of this player.
bool MayBuild(const World& w, const PlayerRecord& p, int side, int builderClass, int t) {
    const ObjectDef& d = Def(w, t);
    const int required = d.Attr(attribute::kRequiredBeforeBuild);
    return p.TechLevel >= d.Attr(attribute::kTechLevel) && d.Behaviour == builderClass &&
           d.Has(ability::kBuildable) && d.Attr(attribute::kSide) == p.Side &&
           (required == 0 || SideHasLiveDef(w, side, required));
}

bool IsOption(const PlayerRecord& p, int t) {
    for (int i = 1; i <= p.OptionCount; ++i)
        if (p.Options[static_cast<size_t>(i)].ObjectType == t)
            return true;
    return false;
}

// Only the local player's panel is redrawn.
void RedrawPanelFor(World& w, int slot) {
    if (slot == w.Players.LocalPlayer)
        w.Services.panel->RedrawControlPanel(w);
}

}  // namespace

// An invalid slot returns the index-0 record, so writes through it land there.
PlayerRecord& PlayerAt(World& w, int slot) {
    return w.Players.PlayerSlots[static_cast<size_t>(IsPlayerSlot(slot) ? slot : 0)];
}

const PlayerRecord& PlayerAt(const World& w, int slot) {
    return w.Players.PlayerSlots[static_cast<size_t>(IsPlayerSlot(slot) ? slot : 0)];
}

void ClearPlayers(World& w) {
    // Only the first PlayerCount slots are marked inactive; the other fields of each record stay
    // as they were.
    for (int p = 1; p <= w.Players.PlayerCount && p <= kPlayerSlots; ++p) ClearPlayer(w, p);
    w.Players.PlayerCount = 0;
}

void ClearPlayer(World& w, int slot) {
    if (IsPlayerSlot(slot))
        PlayerAt(w, slot).Active = false;
}

int AddPlayer(World& w, int side, int money, int techLevel) {
    int slot = 0;
    // Takes the lowest inactive slot and returns 0 when every slot is active.
    for (int p = 1; p <= kPlayerSlots && slot == 0; ++p)
        if (!PlayerAt(w, p).Active)
            slot = p;
    if (slot == 0)
        return 0;
    PlayerRecord& r = PlayerAt(w, slot);
    r.Active = true;
    r.FirstShownOption = 1;
    r.Side = side;
    r.Money = money;
    r.TechLevel = techLevel;
    ++w.Players.PlayerCount;
    return slot;
}

void OnPlayerObjectsChanged(World& w, int slot) {
    if (!IsPlayerSlot(slot))
        return;
    // Builders come first and the queue is pruned before the options are rebuilt, because the
    // rebuilt options take their Available flags from the pruned queue.
    ResetClassRates(w, slot);
    UpdateClassBuilders(w, slot);
    PruneBuildQueue(w, slot);
    UpdateBuildOptions(w, slot);
    ResetClassRates(w, slot);
    RedrawPanelFor(w, slot);
}

void UpdateClassBuilders(World& w, int slot) {
    if (!IsPlayerSlot(slot))
        return;
    PlayerRecord& p = PlayerAt(w, slot);
    for (int k = 1; k <= kBehaviourClasses; ++k) {
        int& builder = p.ClassBuilders[static_cast<size_t>(k)];
        // A builder is dropped when it is dead, no longer builds, or builds another class.
        if (builder != 0 && !IsLiveBuilder(w, builder, k))
            builder = 0;
        // A class whose builder has gone takes another one at once, so that an order finished
        // before the player's objects change again still has a builder to start at.
        for (int e = 1; builder == 0 && e <= w.Entities.LastEntitySlot; ++e)
            if (EntityAt(w, e).Side == slot && IsLiveBuilder(w, e, k))
                builder = e;
    }
}

void PruneBuildQueue(World& w, int slot) {
    if (!IsPlayerSlot(slot))
        return;
    // built[k] becomes true when some live builder of this player builds class k; index 0 stays
    // unused.
    std::array<bool, kBehaviourClasses + 1> built{};
    for (int e = 1; e <= w.Entities.LastEntitySlot; ++e) {
        if (EntityAt(w, e).Side != slot || !IsLiveBuilder(w, e))
            continue;
        const int k = DefinitionOf(w, EntityAt(w, e)).Attr(attribute::kObjectBuildType);
        if (IsClass(k))
            built[static_cast<size_t>(k)] = true;
    }
    // Removing an order moves the later ones down, so the same index is looked at again.
    PlayerRecord& p = PlayerAt(w, slot);
    for (int j = 1; j <= p.QueueCount;) {
        const int k = ClassOf(w, p.Queue[static_cast<size_t>(j)].ObjectType);
        // Orders whose class has no live builder, or whose type has no class, are removed, and
        // each removal refunds its progress.
        if (IsClass(k) && built[static_cast<size_t>(k)])
            ++j;
        else
            RemoveQueueEntry(w, slot, j);
    }
}

void UpdateBuildOptions(World& w, int slot) {
    if (!IsPlayerSlot(slot))
        return;
    PlayerRecord& p = PlayerAt(w, slot);
    // The list is rebuilt from scratch; entries past the new count keep their old data.
    p.OptionCount = 0;
    for (int e = 1; e <= w.Entities.LastEntitySlot; ++e) {
        if (EntityAt(w, e).Side != slot || !IsLiveBuilder(w, e))
            continue;
        const int builderClass = DefinitionOf(w, EntityAt(w, e)).Attr(attribute::kObjectBuildType);
        // A type buildable by two builders is listed once, thanks to IsOption. The loop stops at
        // kMaxBuildOptions.
        for (int t = 1; t <= w.ObjectDefCount && t <= kMaxObjectDefs; ++t) {
            if (p.OptionCount >= kMaxBuildOptions)
                break;
            if (!MayBuild(w, p, slot, builderClass, t) || IsOption(p, t))
                continue;
            BuildOption& o = p.Options[static_cast<size_t>(++p.OptionCount)];
            o.InUse = true;
            o.ObjectType = t;
        }
    }
    RefreshBuildOptionFlags(w, slot);
    // Keeps FirstShownOption within 1..OptionCount, and at 1 when there are no options.
    if (p.FirstShownOption > p.OptionCount)
        p.FirstShownOption = p.OptionCount;
    if (p.FirstShownOption == 0)
        p.FirstShownOption = 1;
    ResetClassRates(w, slot);
    RedrawPanelFor(w, slot);
}

void RefreshBuildOptionFlags(World& w, int slot) {
    if (!IsPlayerSlot(slot))
        return;
    PlayerRecord& p = PlayerAt(w, slot);
    // An option is unavailable while any queue entry has the same class. For example, one queued
    // order disables every option of its class.
    for (int i = 1; i <= p.OptionCount; ++i) {
        BuildOption& o = p.Options[static_cast<size_t>(i)];
        o.Available = true;
        const int k = ClassOf(w, o.ObjectType);
        for (int j = 1; j <= p.QueueCount; ++j)
            if (ClassOf(w, p.Queue[static_cast<size_t>(j)].ObjectType) == k)
                o.Available = false;
    }
}

void ResetClassRates(World& w, int slot) {
    if (!IsPlayerSlot(slot))
        return;
    PlayerRecord& p = PlayerAt(w, slot);
    // Every class rate is 1, which is the money spent on an order per turn.
    for (int k = 1; k <= kBehaviourClasses; ++k) p.ClassRates[static_cast<size_t>(k)] = 1;
}

int AddToBuildQueue(World& w, int slot, int option) {
    if (!IsPlayerSlot(slot))
        return 0;
    PlayerRecord& p = PlayerAt(w, slot);
    if (option < 1 || option > p.OptionCount || p.QueueCount >= kMaxBuildOrders)
        return 0;
    const int type = p.Options[static_cast<size_t>(option)].ObjectType;
    const int k = ClassOf(w, type);
    // Only one queued order per class is allowed; a second order of that class returns 0.
    for (int j = 1; j <= p.QueueCount; ++j) {
        const BuildQueueEntry& q = p.Queue[static_cast<size_t>(j)];
        if (q.Queued && ClassOf(w, q.ObjectType) == k)
            return 0;
    }
    BuildQueueEntry& q = p.Queue[static_cast<size_t>(++p.QueueCount)];
    q.InUse = true;
    q.Ready = false;  // an entry left behind by an earlier order may still say ready
    q.Queued = true;
    q.Progress = 0;
    q.Cost = Def(w, type).Attr(attribute::kCost);
    q.ObjectType = type;
    RefreshBuildOptionFlags(w, slot);
    w.Services.panel->DrawBuildButtons(w);
    // Returns the new order's index in the queue.
    return p.QueueCount;
}

void CancelQueuedBuild(World& w, int slot, int option) {
    if (!IsPlayerSlot(slot))
        return;
    PlayerRecord& p = PlayerAt(w, slot);
    // Only the first queued order of that type is removed. The buttons are redrawn even when the
    // option is out of range.
    if (option >= 1 && option <= p.OptionCount) {
        const int type = p.Options[static_cast<size_t>(option)].ObjectType;
        for (int j = 1; j <= p.QueueCount; ++j) {
            const BuildQueueEntry& q = p.Queue[static_cast<size_t>(j)];
            if (q.ObjectType == type && q.Queued) {
                RemoveQueueEntry(w, slot, j);
                break;
            }
        }
    }
    w.Services.panel->DrawBuildButtons(w);
}

void RemoveQueueEntry(World& w, int slot, int index) {
    if (!IsPlayerSlot(slot))
        return;
    PlayerRecord& p = PlayerAt(w, slot);
    if (index < 1 || index > p.QueueCount)
        return;
    // The paid progress is refunded before the later entries shift down one place.
    AddMoney(w, slot, p.Queue[static_cast<size_t>(index)].Progress);
    for (int j = index; j < p.QueueCount; ++j)
        p.Queue[static_cast<size_t>(j)] = p.Queue[static_cast<size_t>(j + 1)];
    // The leftover copy at the old end is marked not queued, but its other fields stay; that is
    // why AddToBuildQueue clears Ready.
    p.Queue[static_cast<size_t>(p.QueueCount)].Queued = false;
    --p.QueueCount;
    RefreshBuildOptionFlags(w, slot);
}

namespace {

// One turn of order j; returns true when the order left the queue.
bool AdvanceOrder(World& w, int slot, int j) {
    PlayerRecord& p = PlayerAt(w, slot);
    BuildQueueEntry& q = p.Queue[static_cast<size_t>(j)];
    const int k = ClassOf(w, q.ObjectType);
    // With Cost 100, Progress 99 and rate 1, SpendMoney returns 1 when money allows, and the order
    // is paid. Short money returns less, possibly 0.
    if (q.Progress < q.Cost) {
        q.Progress += SpendMoney(w, slot, RateOf(p, k));
        if (q.Progress < q.Cost)
            return false;
    } else if (k == kBehaviourBuilding || q.Progress == 0) {
        return false;  // a paid building waits to be placed; a free order is never made
    }
    if (k == kBehaviourBuilding) {
        // Ready is set once, so the buttons are redrawn only on the first turn the building is
        // paid.
        if (!q.Ready) {
            q.Ready = true;
            w.Services.panel->DrawBuildButtons(w);
        }
        return false;
    }
    // A paid unit waits while its class has no builder to start it.
    const int builder = IsClass(k) ? p.ClassBuilders[static_cast<size_t>(k)] : 0;
    // A class with no builder stores 0, which IsLiveBuilder rejects.
    if (!IsLiveBuilder(w, builder, k))
        return false;
    // It also waits while the entity table has no more than its reserve free.
    if (!RoomForNewUnits(w))
        return false;
    AddMoney(w, slot, q.Progress - q.Cost + 1);
    BeginBuild(w, builder, q.ObjectType);
    // Progress is zeroed so that RemoveQueueEntry refunds nothing more.
    q.Progress = 0;
    RemoveQueueEntry(w, slot, j);
    RefreshBuildOptionFlags(w, slot);
    w.Services.panel->DrawBuildButtons(w);
    return true;
}

}  // namespace

void UpdateProduction(World& w, int gameLevel) {
    // With game level 0 no order advances.
    if (gameLevel == 0)
        return;
    for (int slot = 1; slot <= w.Players.PlayerCount && slot <= kPlayerSlots; ++slot) {
        if (!PlayerAt(w, slot).Active)
            continue;
        // Every live order advances once; a removed order's successor moves into its index.
        for (int j = 1; j <= PlayerAt(w, slot).QueueCount;)
            if (!AdvanceOrder(w, slot, j))
                ++j;
    }
}

// Returns the index the placed order had, or 0 when none was placed. A type of 0 takes the first
// ready order of any type.
int PlaceQueuedBuilding(World& w, int x, int y, int slot, int type) {
    if (!IsPlayerSlot(slot))
        return 0;
    PlayerRecord& p = PlayerAt(w, slot);
    const auto firstReady = [&p](int t) {
        int j = 1;
        while (j <= p.QueueCount && !(p.Queue[static_cast<size_t>(j)].Ready &&
                                      (t == 0 || p.Queue[static_cast<size_t>(j)].ObjectType == t)))
            ++j;
        return j <= p.QueueCount ? j : 0;
    };
    int taken = 0;
    if (int j = firstReady(type); j != 0) {
        const int building = p.Queue[static_cast<size_t>(j)].ObjectType;
        // Creating a builder runs the player's object change, which may move the queue.
        if (CreateEntity(w, building, slot, x, y, 0, 0, 0) != 0 && (j = firstReady(building)) != 0) {
            BuildQueueEntry& q = p.Queue[static_cast<size_t>(j)];
            q.Ready = false;
            q.Progress = 0;  // the building is paid for: nothing comes back
            RemoveQueueEntry(w, slot, j);
            taken = j;
        }
    }
    RefreshBuildOptionFlags(w, slot);
    w.Services.panel->DrawBuildButtons(w);
    return taken;
}

// Money never ends below 0 here. With Money 3 and amount 5, Money becomes -2, the amount paid is
// 3, and Money is set to 0.
int SpendMoney(World& w, int slot, int amount) {
    PlayerRecord& p = PlayerAt(w, slot);
    p.Money -= amount;
    if (p.Money >= 0)
        return amount;
    const int paid = amount + p.Money;
    p.Money = 0;
    return paid;
}

// An invalid slot adds to the index-0 record.
void AddMoney(World& w, int slot, int amount) {
    PlayerAt(w, slot).Money += amount;
}

int PlayersStoreLink::LocalPlayer(const World& w) const {
    return w.Players.LocalPlayer;
}

// Forwards to the free function in this namespace so that the store can report object changes.
void PlayersStoreLink::OnPlayerObjectsChanged(World& w, int player) {
    world::OnPlayerObjectsChanged(w, player);
}

}  // namespace world
