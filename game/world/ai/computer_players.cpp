/*
 * Keeps up to kMaxComputerPlayers computer-player records and two turn routines that give idle
 * tanks attack orders by scanning entity slots 1 to LastEntitySlot. Records are filled from index
 * 1, and Count is the last one in use. ComputerPlayerThink sends each idle tank of a record's side
 * at hittable enemies through AttackEntity, with a random filter once the enemy has several tanks.
 * AutoEngage sends side 1's idle tanks through CommandEntityAt at one enemy within sight. Orders
 * given during a pass never change which entities count as enemies.
 */
#include "game/world/ai/computer_players.h"

#include <cmath>
#include <vector>

#include "game/world/entities/entity_orders.h"
#include "game/world/entities/entity_store.h"
#include "game/world/maths/angles.h"
#include "platform/basic/vb.h"

namespace world {

namespace {

constexpr int kLearnerSide = 1;

bool IsTank(const World& w, const Entity& e) {
    return DefinitionOf(w, e).Behaviour == kBehaviourTank;
}

// A live tank of `side` waiting for orders.
bool IsIdleTankOf(const World& w, const Entity& e, int side) {
    return e.Alive && e.Side == side && e.State == kStateIdle && IsTank(w, e);
}

// Any other side counts, including neutral objects; the definition's kHittable ability is what
// filters those out.
bool IsHittableEnemy(const World& w, const Entity& e, int side) {
    return e.Side != side && e.Alive && DefinitionOf(w, e).Has(ability::kHittable);
}

// Counts live tanks of every other side, whether idle or not.
int CountEnemyTanks(const World& w, int side) {
    int count = 0;
    for (int j = 1; j <= w.Entities.LastEntitySlot; ++j) {
        const Entity& e = EntityAt(w, j);
        if (e.Alive && e.Side != side && IsTank(w, e))
            ++count;
    }
    return count;
}

Vector3 PositionOf(const Entity& e) {
    return {e.X, e.Y, e.Z};
}

}  // namespace

void AddComputerPlayer(World& w, int option, int player) {
    ComputerPlayerTable& t = w.ComputerPlayers;
    if (t.Count >= kMaxComputerPlayers)
        return;
    // The pre-increment fills records from 1, so Records[0] is never used.
    ComputerPlayer& c = t.Records[static_cast<size_t>(++t.Count)];
    c.Active = true;
    c.PlayerNumber = player;
    c.Option = option;
}

void ClearComputerPlayers(World& w) {
    w.ComputerPlayers = ComputerPlayerTable{};
}

void RunComputerPlayers(World& w) {
    for (int k = 1; k <= w.ComputerPlayers.Count; ++k)
        if (w.ComputerPlayers.Records[static_cast<size_t>(k)].Active)
            ComputerPlayerThink(w, k);
}

void ComputerPlayerThink(World& w, int k) {
    if (k < 1 || k > kMaxComputerPlayers)
        return;
    const int side = w.ComputerPlayers.Records[static_cast<size_t>(k)].PlayerNumber;
    // Counted once per call, so the orders given below do not change it.
    const int enemyTanks = CountEnemyTanks(w, side);
    for (int i = 1; i <= w.Entities.LastEntitySlot; ++i) {
        // The idle test is made once per tank, before the inner loop, so after the first order
        // each later enemy still replaces it.
        if (!IsIdleTankOf(w, EntityAt(w, i), side))
            continue;
        for (int j = 1; j <= w.Entities.LastEntitySlot; ++j) {
            const Entity& target = EntityAt(w, j);
            if (!IsHittableEnemy(w, target, side))
                continue;
            // Example with 4 enemy tanks: Rnd 0.3 gives floor(1.2) = 1 and the enemy is taken; 0.6
            // gives 2 and it is skipped. There is one draw per idle tank and enemy, and with one
            // enemy tank or none no draw is made.
            if (enemyTanks > 1) {
                const float r = w.Rng().Rnd();
                if (static_cast<int>(std::floor(r * static_cast<float>(enemyTanks))) != 1)
                    continue;
            }
            AttackEntity(w, i, j, target.CellX, target.CellY);
        }
    }
}

void RunAutoEngage(World& w) {
    AutoEngage(w);
}

void AutoEngage(World& w) {
    // Every enemy in sight is ordered in slot order and each order replaces the one before, so
    // only the last one in sight counts: give that one alone. The hittable enemies are listed
    // once; orders change the tanks that take them, never the enemies.
    std::vector<int> enemies;
    for (int j = 1; j <= w.Entities.LastEntitySlot; ++j)
        if (IsHittableEnemy(w, EntityAt(w, j), kLearnerSide))
            enemies.push_back(j);
    if (enemies.empty())
        return;
    for (int i = 1; i <= w.Entities.LastEntitySlot; ++i) {
        const Entity& tank = EntityAt(w, i);
        if (!IsIdleTankOf(w, tank, kLearnerSide))
            continue;
        const int sight = DefinitionOf(w, tank).Attr(attribute::kSightRadius);
        // Walking the list backwards and stopping at the first enemy in range picks the highest
        // slot within sight.
        for (auto j = enemies.rbegin(); j != enemies.rend(); ++j) {
            const Entity& target = EntityAt(w, *j);
            // Straight-line distance between the 3D positions; a target exactly at the sight
            // radius still counts.
            if (GetDistance(PositionOf(tank), PositionOf(target)) <= sight) {
                CommandEntityAt(w, i, target.X, target.Y, 4);
                break;
            }
        }
    }
}

}  // namespace world
