/*
 * Tests of player production run against the real entity store, so making or destroying an entity
 * reaches the players through `PlayersStoreLink` and rebuilds builders, options and queue. The
 * fixture adds two players on side 1 with 9999 money. It links the store and a recording panel
 * before any objects exist. Each test then makes objects with `Make`, orders options, runs
 * production turns and checks money, queue entries, option flags and builder entities. The helpers
 * address options by object type because option numbers shift whenever the builders change.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/world/players/players.h"
#include "game/world/testing/entity_fixture.h"
#include "game/world/testing/fakes.h"

namespace world {
namespace {

using ::testing::ElementsAre;
using testing::RecordingPanel;

// A new single-player game's two players, on the carried definitions, with the real entity
// store and production linked together.
class PlayersTest : public ::testing::Test, public EntityWorld {
protected:
    // Both players take side 1. The first becomes the local player, so only slot 1's changes reach
    // the recording panel.
    PlayersTest() {
        w.Services.players = &playersLink;
        w.Services.panel = &panel;
        w.Players.LocalPlayer = AddPlayer(w, 1, 9999, 1);
        computer = AddPlayer(w, 1, 9999, 1);
    }

    // Returns the record by reference, so tests can also set money, progress or queue entries
    // directly.
    PlayerRecord& P(int slot = 1) { return PlayerAt(w, slot); }
    // Object types of options 1 to OptionCount in option order, so the order of the builder slot
    // and definition number can be checked.
    std::vector<int> OptionTypes(int slot = 1) {
        std::vector<int> types;
        for (int i = 1; i <= P(slot).OptionCount; ++i) types.push_back(P(slot).Options[i].ObjectType);
        return types;
    }
    // The option number that builds `type`, or 0 when the player has no such option.
    int OptionOf(int type, int slot = 1) {
        for (int i = 1; i <= P(slot).OptionCount; ++i)
            if (P(slot).Options[i].ObjectType == type)
                return i;
        return 0;
    }
    // Level 1 by default, because level 0 leaves the queues standing.
    void Turns(int n, int level = 1) {
        for (int k = 0; k < n; ++k) UpdateProduction(w, level);
    }

    PlayersStoreLink playersLink;
    RecordingPanel panel;
    int computer = 0;
};

TEST_F(PlayersTest, AddPlayerTakesTheFirstFreeSlotAndKeepsWhatTheSlotHeld) {
    EXPECT_EQ(w.Players.LocalPlayer, 1);
    EXPECT_EQ(computer, 2);
    EXPECT_EQ(w.Players.PlayerCount, 2);
    EXPECT_EQ(P(1).FirstShownOption, 1);
    EXPECT_EQ(P(1).OptionCount, 0) << "no options until the player's objects change";
    EXPECT_EQ(P(1).Money, 9999);

    P(2).Money = 5;
    P(2).QueueCount = 1;
    ClearPlayer(w, 1);
    // PlayerCount goes from 2 to 3 even though the slot was reused.
    EXPECT_EQ(AddPlayer(w, 3, 40, 2), 1) << "a cleared slot is the first free one";
    EXPECT_EQ(P(1).Side, 3);
    EXPECT_EQ(P(1).TechLevel, 2);
    EXPECT_EQ(w.Players.PlayerCount, 3);

    ClearPlayers(w);
    EXPECT_EQ(w.Players.PlayerCount, 0);
    EXPECT_FALSE(P(1).Active);
    EXPECT_FALSE(P(2).Active);
    EXPECT_EQ(P(2).QueueCount, 1) << "clearing only frees the slot";
    // After ClearPlayers, slots 1 to 10 are handed out again in order, and an eleventh add gets 0.
    for (int k = 1; k <= kPlayerSlots; ++k) EXPECT_EQ(AddPlayer(w, 1, 0, 0), k);
    EXPECT_EQ(AddPlayer(w, 1, 0, 0), 0) << "all ten in use";
}

TEST_F(PlayersTest, OptionsFollowTheBuildersByBuilderSlotThenDefinitionNumber) {
    const int tankBuilder = Make(kDefUnitBuilder, 1, 20, 20);
    // A unit builder builds the tank class, which holds both the heavy tank and the base builder.
    // They are listed by definition number.
    EXPECT_THAT(OptionTypes(), ElementsAre(kDefHeavyTank, kDefBaseBuilder));
    EXPECT_EQ(P().ClassBuilders[kBehaviourTank], tankBuilder);
    EXPECT_GT(panel.redraws, 0) << "the local player's panel is redrawn";
    EXPECT_EQ(P(computer).OptionCount, 0) << "another side's builder gives nothing";

    const int base = Make(kDefBase, 1, 40, 40);
    // The base's two options come after the tank builder's, since the base was made second and so
    // has the later builder slot.
    EXPECT_THAT(OptionTypes(), ElementsAre(kDefHeavyTank, kDefBaseBuilder, kDefUnitBuilder, kDefBase));
    EXPECT_EQ(P().ClassBuilders[kBehaviourBuilding], base);
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(P().Options[i].Available);

    // Tech level, side and the object required before building.
    w.ObjectDefs[kDefBaseBuilder].Attributes[attribute::kTechLevel] = 2;
    w.ObjectDefs[kDefBase].Attributes[attribute::kSide] = 2;
    w.ObjectDefs[kDefHeavyTank].Attributes[attribute::kRequiredBeforeBuild] = kDefLaserGun;
    // Each restriction removes one option: the base builder needs tech 2 while the player has 1,
    // the base now belongs to side 2, and the heavy tank needs a laser gun. Only the unit builder
    // remains.
    OnPlayerObjectsChanged(w, 1);
    EXPECT_THAT(OptionTypes(), ElementsAre(kDefUnitBuilder));
    // The laser gun and tech level 2 bring the tank and base builder back, but the base stays off
    // because of its side.
    Make(kDefLaserGun, 1, 60, 60);
    P().TechLevel = 2;
    OnPlayerObjectsChanged(w, 1);
    EXPECT_THAT(OptionTypes(), ElementsAre(kDefHeavyTank, kDefBaseBuilder, kDefUnitBuilder));
}

TEST_F(PlayersTest, AHeavyTankIsStartedAtItsBuilderAfterSeventyFiveTurnsWithOneUnitBack) {
    const int builder = Make(kDefUnitBuilder, 1, 20, 20);
    ASSERT_EQ(AddToBuildQueue(w, 1, OptionOf(kDefHeavyTank)), 1);
    EXPECT_EQ(P().Queue[1].Cost, 75);
    // A cost of 75 at 1 per turn: after 74 turns progress and spending are both 74, and the unit
    // has not started.
    Turns(74);
    EXPECT_EQ(P().Queue[1].Progress, 74);
    EXPECT_EQ(P().Money, 9999 - 74);
    EXPECT_FALSE(E(builder).Flags[flag::kBuilding]);

    Turns(1);
    EXPECT_EQ(P().QueueCount, 0);
    // Over the 75 turns 75 is paid and one unit comes back when the unit starts, so money ends 74
    // lower.
    EXPECT_EQ(P().Money, 9999 - 75 + 1);
    EXPECT_TRUE(E(builder).Flags[flag::kBuilding]);
    EXPECT_EQ(E(builder).Params[param::kBuildType], kDefHeavyTank);
    EXPECT_EQ(E(builder).FrameGroup, 3);
    EXPECT_TRUE(P().Options[OptionOf(kDefHeavyTank)].Available);

    Turns(10);
    EXPECT_EQ(P().Money, 9999 - 75 + 1) << "an empty queue costs nothing";
}

TEST_F(PlayersTest, APaidUnitWaitsWhileTheEntityTableHasOnlyItsReserveFree) {
    const int builder = Make(kDefUnitBuilder, 1, 20, 20);
    std::vector<int> filler;
    // Live filler entities are added until fewer than kReservedEntitySlots (100) slots are free.
    // Side -1 ties them to no player.
    for (int s = 1; FreeEntitySlots(w) >= kReservedEntitySlots; ++s) {
        if (!E(s).Alive) {
            E(s).Alive = true;
            E(s).Side = -1;
            filler.push_back(s);
        }
    }
    ASSERT_EQ(AddToBuildQueue(w, 1, OptionOf(kDefHeavyTank)), 1);
    Turns(80);
    EXPECT_EQ(P().QueueCount, 1) << "paid for, waiting";
    EXPECT_FALSE(E(builder).Flags[flag::kBuilding]);
    // Freeing one filler brings the free slots from 99 to 100, which is enough to start the
    // waiting tank on the next turn.
    E(filler.back()).Alive = false;
    Turns(1);
    EXPECT_EQ(P().QueueCount, 0);
    EXPECT_TRUE(E(builder).Flags[flag::kBuilding]);
}

TEST_F(PlayersTest, OneOrderPerClassAtATime) {
    Make(kDefUnitBuilder, 1, 20, 20);
    Make(kDefBase, 1, 40, 40);
    ASSERT_EQ(AddToBuildQueue(w, 1, OptionOf(kDefHeavyTank)), 1);
    EXPECT_FALSE(P().Options[OptionOf(kDefHeavyTank)].Available);
    EXPECT_FALSE(P().Options[OptionOf(kDefBaseBuilder)].Available) << "same class";
    EXPECT_TRUE(P().Options[OptionOf(kDefBase)].Available);

    // The draw count is kept so the refusals below can be shown to redraw nothing.
    const int draws = panel.buttonDraws;
    EXPECT_EQ(AddToBuildQueue(w, 1, OptionOf(kDefBaseBuilder)), 0);
    EXPECT_EQ(AddToBuildQueue(w, 1, OptionOf(kDefHeavyTank)), 0);
    // 99 is past the four options the player has.
    EXPECT_EQ(AddToBuildQueue(w, 1, 99), 0) << "no such option";
    EXPECT_EQ(P().QueueCount, 1);
    EXPECT_EQ(panel.buttonDraws, draws) << "a refused order changes nothing";
    EXPECT_EQ(AddToBuildQueue(w, 1, OptionOf(kDefBase)), 2);
}

TEST_F(PlayersTest, CancellingGivesBackWhatWasPaid) {
    Make(kDefUnitBuilder, 1, 20, 20);
    Make(kDefBase, 1, 40, 40);
    AddToBuildQueue(w, 1, OptionOf(kDefBase));
    AddToBuildQueue(w, 1, OptionOf(kDefHeavyTank));
    Turns(30);
    // Both orders pay 1 per turn each, so 30 turns cost 60.
    EXPECT_EQ(P().Money, 9999 - 60) << "every order pays in the same turn";

    // The 30 paid into the tank order comes back. The base order moves to entry 1, and entry 2 is
    // no longer Queued.
    CancelQueuedBuild(w, 1, OptionOf(kDefHeavyTank));
    EXPECT_EQ(P().Money, 9999 - 30);
    ASSERT_EQ(P().QueueCount, 1);
    EXPECT_EQ(P().Queue[1].ObjectType, kDefBase);
    EXPECT_FALSE(P().Queue[2].Queued);
    EXPECT_TRUE(P().Options[OptionOf(kDefHeavyTank)].Available);

    CancelQueuedBuild(w, 1, OptionOf(kDefHeavyTank));
    EXPECT_EQ(P().QueueCount, 1) << "nothing of that type left to cancel";
}

TEST_F(PlayersTest, TheLastMoneyIsSharedAndThenOrdersStandStill) {
    Make(kDefUnitBuilder, 1, 20, 20);
    Make(kDefBase, 1, 40, 40);
    AddToBuildQueue(w, 1, OptionOf(kDefBase));
    AddToBuildQueue(w, 1, OptionOf(kDefHeavyTank));
    // Ten units cannot pay two orders for five turns. The payments stop once the money reaches 0
    // and resume only when money is added.
    P().Money = 10;
    Turns(5);
    EXPECT_EQ(P().Money, 0);
    EXPECT_EQ(P().Queue[1].Progress + P().Queue[2].Progress, 10);
    Turns(3);
    EXPECT_EQ(P().Queue[1].Progress + P().Queue[2].Progress, 10);
    EXPECT_EQ(P().Money, 0);

    struct Case {
        int money, amount, paid, left;
    } cases[] = {{10, 3, 3, 7}, {3, 3, 3, 0}, {2, 3, 2, 0}, {0, 1, 0, 0}};
    for (const Case& c : cases) {
        P().Money = c.money;
        EXPECT_EQ(SpendMoney(w, 1, c.amount), c.paid) << c.money << " - " << c.amount;
        EXPECT_EQ(P().Money, c.left);
    }
}

TEST_F(PlayersTest, TheFirstLevelDoesNotAdvanceTheQueues) {
    Make(kDefUnitBuilder, 1, 20, 20);
    AddToBuildQueue(w, 1, OptionOf(kDefHeavyTank));
    // At level 0 a hundred turns neither advance the order nor spend money; any other level
    // advances it.
    Turns(100, 0);
    EXPECT_EQ(P().Queue[1].Progress, 0);
    EXPECT_EQ(P().Money, 9999);
    Turns(1, 2);
    EXPECT_EQ(P().Queue[1].Progress, 1);
}

TEST_F(PlayersTest, LosingTheLastBuilderOfAClassDropsItsOrdersAndOptions) {
    const int builder = Make(kDefUnitBuilder, 1, 20, 20);
    Make(kDefBase, 1, 40, 40);
    AddToBuildQueue(w, 1, OptionOf(kDefHeavyTank));
    AddToBuildQueue(w, 1, OptionOf(kDefUnitBuilder));
    // After 20 turns each order holds 20, so 40 has been spent.
    Turns(20);

    // The tank class loses its only builder, so the heavy tank order is dropped and its 20 is
    // refunded.
    DestroyEntity(w, builder);
    EXPECT_EQ(P().ClassBuilders[kBehaviourTank], 0);
    EXPECT_THAT(OptionTypes(), ElementsAre(kDefUnitBuilder, kDefBase));
    ASSERT_EQ(P().QueueCount, 1);
    EXPECT_EQ(P().Queue[1].ObjectType, kDefUnitBuilder);
    EXPECT_EQ(P().Money, 9999 - 40 + 20) << "the dropped order's payment comes back";
}

TEST_F(PlayersTest, TheFirstShownOptionStaysWithinTheOptions) {
    Make(kDefUnitBuilder, 1, 20, 20);
    const int base = Make(kDefBase, 1, 40, 40);
    // Four options exist, so option 4 is the last valid first-shown option.
    P().FirstShownOption = 4;
    const int other = Make(kDefUnitBuilder, 1, 60, 20);
    EXPECT_EQ(P().FirstShownOption, 4);
    DestroyEntity(w, other);
    // Slot 1 holds the first unit builder, the first entity made. With it gone, two options remain
    // and FirstShownOption drops to 2.
    DestroyEntity(w, 1);
    EXPECT_EQ(P().OptionCount, 2);
    EXPECT_EQ(P().FirstShownOption, 2);
    DestroyEntity(w, base);
    EXPECT_EQ(P().OptionCount, 0);
    EXPECT_EQ(P().FirstShownOption, 1);
}

TEST_F(PlayersTest, ABuilderThatGoesIsReplacedByAnotherAtOnce) {
    const int first = Make(kDefUnitBuilder, 1, 20, 20);
    const int second = Make(kDefUnitBuilder, 1, 40, 20);
    EXPECT_EQ(P().ClassBuilders[kBehaviourTank], first);
    AddToBuildQueue(w, 1, OptionOf(kDefHeavyTank));
    // The second unit builder takes over the class right away, so the order survives and starts
    // there.
    DestroyEntity(w, first);
    EXPECT_EQ(P().ClassBuilders[kBehaviourTank], second);
    EXPECT_EQ(P().QueueCount, 1) << "the class still has a builder";
    Turns(75);
    EXPECT_EQ(P().QueueCount, 0);
    EXPECT_TRUE(E(second).Flags[flag::kBuilding]);
}

TEST_F(PlayersTest, AnOrderBehindAFinishedUnitIsStillPaidInThatTurn) {
    Make(kDefUnitBuilder, 1, 20, 20);
    Make(kDefBase, 1, 40, 40);
    AddToBuildQueue(w, 1, OptionOf(kDefHeavyTank));
    AddToBuildQueue(w, 1, OptionOf(kDefUnitBuilder));
    // Both orders are paid 75 in turn 75. The tank starts and returns one unit, and the unit
    // builder's order moves to entry 1.
    Turns(75);
    ASSERT_EQ(P().QueueCount, 1);
    EXPECT_EQ(P().Queue[1].Progress, 75);
    EXPECT_EQ(P().Money, 9999 - 150 + 1);
    EXPECT_FALSE(P().Queue[2].Queued);
    // Entry 2 keeps the stale copy from before that turn's payment.
    EXPECT_EQ(P().Queue[2].Progress, 74) << "the entry left behind is not paid into";
}

TEST_F(PlayersTest, AFinishedBuildingWaitsAndIsPlacedWithoutARefund) {
    Make(kDefUnitBuilder, 1, 20, 20);
    Make(kDefBase, 1, 40, 40);
    AddToBuildQueue(w, 1, OptionOf(kDefHeavyTank));
    AddToBuildQueue(w, 1, OptionOf(kDefUnitBuilder));
    Turns(74);
    // 300 turns in total let the unit builder order reach Ready. The tank finished at turn 75.
    Turns(300 - 74);
    ASSERT_EQ(P().QueueCount, 1);
    EXPECT_TRUE(P().Queue[1].Ready);
    const int32_t money = P().Money;
    Turns(10);
    EXPECT_EQ(P().Money, money) << "a ready building pays nothing more";
    EXPECT_FALSE(P().Options[OptionOf(kDefUnitBuilder)].Available);

    AddToBuildQueue(w, 1, OptionOf(kDefHeavyTank));
    ASSERT_EQ(P().Queue[2].ObjectType, kDefHeavyTank);
    // The first ready order is placed, not simply the first order.
    std::swap(P().Queue[1], P().Queue[2]);
    const int last = w.Entities.LastEntitySlot;
    // Tile (20, 20) already holds the first unit builder, so the building is refused and keeps
    // waiting.
    EXPECT_EQ(PlaceQueuedBuilding(w, 20, 20, 1), 0);
    EXPECT_EQ(w.Entities.LastEntitySlot, last) << "a taken place refuses the building";
    EXPECT_TRUE(P().Queue[2].Ready);
    EXPECT_EQ(PlaceQueuedBuilding(w, 80, 80, 1, kDefBase), 0) << "no finished base";

    // The return value is the order's queue index, 2. The queue then closes up, leaving the tank
    // order in entry 1.
    EXPECT_EQ(PlaceQueuedBuilding(w, 80, 80, 1, kDefUnitBuilder), 2);
    const int placed = w.Entities.LastEntitySlot;
    EXPECT_EQ(E(placed).Def, kDefUnitBuilder);
    EXPECT_EQ(E(placed).Side, 1);
    EXPECT_EQ(E(placed).CellX, 80);
    ASSERT_EQ(P().QueueCount, 1);
    EXPECT_EQ(P().Queue[1].ObjectType, kDefHeavyTank);
    EXPECT_EQ(P().Money, money) << "a placed building is paid for";
    EXPECT_TRUE(P().Options[OptionOf(kDefUnitBuilder)].Available);

    EXPECT_EQ(PlaceQueuedBuilding(w, 100, 100, 1), 0);
    EXPECT_EQ(w.Entities.LastEntitySlot, placed) << "no ready building, nothing placed";
}

TEST_F(PlayersTest, ANewOrderInAnEntryLeftBehindByAReadyBuildingIsNotReady) {
    Make(kDefUnitBuilder, 1, 20, 20);
    Make(kDefBase, 1, 40, 40);
    AddToBuildQueue(w, 1, OptionOf(kDefHeavyTank));
    AddToBuildQueue(w, 1, OptionOf(kDefUnitBuilder));
    // The tank order starts from 0 and the building from 299, so one turn makes only the building
    // Ready.
    P().Queue[1].Progress = 0;
    P().Queue[2].Progress = 299;
    Turns(1);
    ASSERT_TRUE(P().Queue[2].Ready);
    // Cancelling entry 1 moves the building up and leaves a Ready copy in entry 2.
    CancelQueuedBuild(w, 1, OptionOf(kDefHeavyTank));
    ASSERT_TRUE(P().Queue[2].Ready) << "the entry left behind";
    ASSERT_EQ(AddToBuildQueue(w, 1, OptionOf(kDefHeavyTank)), 2);
    EXPECT_FALSE(P().Queue[2].Ready);

    const int last = w.Entities.LastEntitySlot;
    // Exactly one entity is made, and it is the paid building.
    PlaceQueuedBuilding(w, 80, 80, 1);
    EXPECT_EQ(E(w.Entities.LastEntitySlot).Def, kDefUnitBuilder) << "the paid building, not the tank";
    EXPECT_EQ(w.Entities.LastEntitySlot, last + 1);
}

}  // namespace
}  // namespace world
