/*
 * Tests computer players and auto-engage on an EntityWorld fixture. The constructor links the
 * players store, makes the first added player local and the second a computer player, so record 1
 * plays side 2. Each test places tanks and buildings by tile, runs a routine, then checks State
 * and Target. Where random draws matter, the tests compare the generator's state before and after.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "game/world/ai/computer_players.h"
#include "game/world/entities/entity_orders.h"
#include "game/world/players/players.h"
#include "game/world/testing/entity_fixture.h"

namespace world {
namespace {

constexpr int kLearner = 1;
constexpr int kComputer = 2;

class ComputerPlayersTest : public ::testing::Test, public EntityWorld {
protected:
    ComputerPlayersTest() {
        w.Services.players = &playersLink;
        w.Players.LocalPlayer = AddPlayer(w, 1, 9999, 1);
        AddComputerPlayer(w, 1, AddPlayer(w, 1, 9999, 1));
    }

    // A tank standing idle on tile (x, y).
    int IdleTank(int side, int x, int y) {
        const int s = Make(kDefHeavyTank, side, x, y);
        SetEntityIdle(w, s);
        return s;
    }

    PlayersStoreLink playersLink;
};

TEST_F(ComputerPlayersTest, ATableOfTenInTheOrderAdded) {
    EXPECT_EQ(w.ComputerPlayers.Count, 1);
    EXPECT_EQ(w.ComputerPlayers.Records[1].PlayerNumber, 2);
    EXPECT_EQ(w.ComputerPlayers.Records[1].Option, 1);
    EXPECT_TRUE(w.ComputerPlayers.Records[1].Active);
    // Twelve additions in all, more than the table holds, so the surplus ones are refused.
    for (int k = 2; k <= 12; ++k) AddComputerPlayer(w, 1, 3);
    EXPECT_EQ(w.ComputerPlayers.Count, kMaxComputerPlayers) << "a full table takes no more";
    ClearComputerPlayers(w);
    EXPECT_EQ(w.ComputerPlayers.Count, 0);
    EXPECT_FALSE(w.ComputerPlayers.Records[1].Active);
}

TEST_F(ComputerPlayersTest, ASideWithoutIdleTanksDoesNothing) {
    // Made without SetEntityIdle, so it stays moving and the computer side has no idle tank.
    const int busy =
        Make(kDefHeavyTank, kComputer, 20, 20);  // a new tank is still rolling onto its first tile
    IdleTank(kLearner, 30, 30);
    IdleTank(kLearner, 40, 30);
    // The two learner tanks make the computer's enemy-tank count 2, so any idle tank would draw;
    // the generator state must still be unchanged.
    const uint32_t before = rng.State();
    RunComputerPlayers(w);
    EXPECT_EQ(E(busy).State, kStateMoving);
    EXPECT_EQ(rng.State(), before) << "no idle tank, no draw";
}

TEST_F(ComputerPlayersTest, WithOneEnemyTankEveryHittableEnemyIsOrderedInTurnTheLastStands) {
    // Neutral side -1, but not hittable, so it is never ordered.
    Make(kDefPalmTree, -1, 60, 60);  // not hittable
    const int enemyTank = IdleTank(kLearner, 30, 30);
    const int base = Make(kDefBase, kLearner, 40, 40);
    Make(kDefPalmTree, -1, 70, 70);
    // On the computer's own side, so it is not an enemy target.
    const int own = Make(kDefUnitBuilder, kComputer, 80, 80);
    const int tank = IdleTank(kComputer, 20, 20);
    // With only one enemy tank, every hittable enemy is ordered without a draw.
    const uint32_t before = rng.State();
    RunComputerPlayers(w);
    EXPECT_EQ(rng.State(), before) << "one enemy tank: no draws";
    EXPECT_EQ(E(tank).State, kStateAttacking);
    EXPECT_EQ(E(tank).Target, base) << "the highest hittable enemy slot is the final order";
    EXPECT_EQ(E(tank).TargetX, E(base).CellX);
    EXPECT_EQ(E(tank).TargetY, E(base).CellY);
    EXPECT_NE(E(tank).Target, own);
    EXPECT_EQ(E(enemyTank).State, kStateIdle) << "the other side's tanks are not the computer's";
}

TEST_F(ComputerPlayersTest, WithNoEnemyTankIdleTanksStillGoForBuildings) {
    const int base = Make(kDefBase, kLearner, 40, 40);
    const int tank = IdleTank(kComputer, 20, 20);
    const int dead = IdleTank(kComputer, 25, 20);
    // State is forced back to idle after destruction, so only the Alive check can keep this tank
    // from getting an order.
    DestroyEntity(w, dead);
    E(dead).State = kStateIdle;
    RunComputerPlayers(w);
    EXPECT_EQ(E(tank).Target, base);
    EXPECT_EQ(E(tank).State, kStateAttacking);
    EXPECT_EQ(E(dead).State, kStateIdle) << "a destroyed tank gets no orders";
}

TEST_F(ComputerPlayersTest, WithSeveralEnemyTanksEachEnemyPassesOnlyWhenTheDrawGivesOne) {
    std::vector<int> enemies;
    for (int k = 0; k < 4; ++k) enemies.push_back(IdleTank(kLearner, 30 + 5 * k, 60));
    enemies.push_back(Make(kDefBase, kLearner, 60, 20));
    std::vector<int> tanks;
    for (int k = 0; k < 6; ++k) tanks.push_back(IdleTank(kComputer, 20 + 5 * k, 100));

    // Each idle tank draws once per hittable enemy, in slot order; a draw of Int(Rnd * 4) = 1 gives
    // the order.
    vb::Random replay = rng;
    std::vector<int> expected;
    for (size_t i = 0; i < tanks.size(); ++i) {
        int target = -1;
        for (int enemy : enemies)
            if (static_cast<int>(std::floor(replay.Rnd() * 4.0f)) == 1)
                target = enemy;
        expected.push_back(target);
    }
    RunComputerPlayers(w);
    EXPECT_EQ(rng.State(), replay.State()) << "one draw per idle tank and enemy";
    int ordered = 0;
    for (size_t i = 0; i < tanks.size(); ++i) {
        const Entity& t = E(tanks[i]);
        if (expected[i] == -1) {
            EXPECT_EQ(t.State, kStateIdle) << "tank " << tanks[i];
        } else {
            ++ordered;
            EXPECT_EQ(t.State, kStateAttacking) << "tank " << tanks[i];
            EXPECT_EQ(t.Target, expected[i]) << "tank " << tanks[i];
        }
    }
    // Both bounds depend on the fixture's seed.
    EXPECT_GT(ordered, 0) << "the seed should order some tanks";
    EXPECT_LT(ordered, 6) << "and leave some idle";
}

TEST_F(ComputerPlayersTest, AutoEngageSendsTheLearnersIdleTanksAtEnemiesInSight) {
    const int tank = IdleTank(kLearner, 20, 20);
    // Seven tiles of 16 pixels apart.
    const int far = IdleTank(kComputer, 27, 20);  // 112 pixels: beyond the sight radius of 100
    RunAutoEngage(w);
    EXPECT_EQ(E(tank).State, kStateIdle);

    const int nearer = IdleTank(kComputer, 20, 26);    // 96 pixels
    // Four tiles on each axis, which is 64 times the square root of 2.
    const int diagonal = IdleTank(kComputer, 24, 24);  // 91 pixels
    const int moving = Make(kDefHeavyTank, kLearner, 40, 40);
    // An idle tank of side 2; it must get no order because auto-engage only moves side 1.
    const int computersOwn = IdleTank(kComputer, 41, 41);
    RunAutoEngage(w);
    EXPECT_EQ(E(tank).State, kStateAttacking);
    EXPECT_EQ(E(tank).Target, diagonal) << "every enemy in range in slot order; the last stands";
    EXPECT_NE(E(tank).Target, far);
    EXPECT_NE(E(tank).Target, nearer);
    EXPECT_EQ(E(moving).State, kStateMoving) << "a tank that is not idle is left alone";
    EXPECT_EQ(E(computersOwn).State, kStateIdle) << "auto-engage is the learner's side only";
}

}  // namespace
}  // namespace world
