/*
 * Tests of game events: the four-digit body written and read back, the same outcome whether an
 * event runs at once or after the relay returns it, what the state event changes, and which events
 * are ignored or refused. Tests with an entity world use EntityTest, whose `links.relay` records
 * sent bodies and says whether the game is connected. The received-event tests check that a
 * refused body leaves the table's bound and the tank's fields just as they were.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/world/events/game_event.h"
#include "game/world/testing/entity_fixture.h"

namespace world {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Values go into Params from 1, in the order given; Params[0] and unfilled ones stay empty.
GameEvent EventOf(int type, std::initializer_list<std::string> values) {
    GameEvent e;
    e.EventType = type;
    int k = 1;
    for (const std::string& v : values) e.Params[k++] = v;
    return e;
}

// Fields round halves to even (2.5 to 2, 3.5 to 4), read blanks and exponents, write junk and
// negatives as 0000 and clamp 10000 to 9999.
TEST(GameEventBodyTest, FieldsAreFourDigitsWithLeadingZeros) {
    struct Case {
        std::string value, field;
    } cases[] = {
        {"7", "0007"},   {"123.6", "0124"}, {"9999", "9999"}, {"0", "0000"},
        {"2.5", "0002"}, {"3.5", "0004"},   {"", "0000"},     {"abc", "0000"},
        {"-5", "0000"},  {"10000", "9999"}, {" 42 ", "0042"}, {"1e3", "1000"},
    };
    for (const Case& c : cases) {
        // Type 4 and one value: the nine values not given are written as 0000 each, 36 zeros in
        // all.
        const std::string body = BuildEventBody(EventOf(4, {c.value}));
        ASSERT_EQ(body.size(), 44u) << c.value;
        EXPECT_EQ(body.substr(0, 4), "0004");
        EXPECT_EQ(body.substr(4, 4), c.field) << "value '" << c.value << "'";
        EXPECT_EQ(body.substr(8), std::string(36, '0'));
    }
}

// Ten values as texts; 4.4 rounds to 4 on the way into the body.
TEST(GameEventBodyTest, TenValuesRoundTripThroughTheBody) {
    const GameEvent sent = EventOf(6, {"12", "345", "6789", "0", "1", "9999", "3", "80", "4.4", "5000"});
    const std::string body = BuildEventBody(sent);
    EXPECT_EQ(body, "00060012034567890000000199990003008000045000");
    const GameEvent back = ParseEventBody(body);
    EXPECT_EQ(back.EventType, 6);
    // Params[0] is not read from the body, so it stays empty.
    const char* expected[] = {"",     "0012", "0345", "6789", "0000", "0001",
                              "9999", "0003", "0080", "0004", "5000"};
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(back.Params[k], expected[k]) << k;
}

TEST(GameEventBodyTest, AShortBodyGivesEmptyValuesAtItsEnd) {
    // Seven characters: type 0003 and a three-character value 1, 004; value 2 starts past the end
    // and is empty.
    const GameEvent e = ParseEventBody("0003004");
    EXPECT_EQ(e.EventType, 3);
    EXPECT_EQ(e.Params[1], "004");
    EXPECT_EQ(e.Params[2], "");
    // An empty body parses to type 0.
    EXPECT_EQ(ParseEventBody("").EventType, 0);
}

class GameEventTest : public EntityTest {};

TEST_F(GameEventTest, ADestroyEventRunsAtOnceWhenNotConnected) {
    const int tank = Make(kDefHeavyTank, 2, 30, 30);
    DoGameEvent(w, kEventDestroyEntity, {tank});
    EXPECT_FALSE(E(tank).Alive);
    // Not connected: the event runs at once and nothing is sent.
    EXPECT_THAT(links.relay.sent, IsEmpty());
}

TEST_F(GameEventTest, AConnectedEventIsOnlySentAndRunsWhenItsCopyComesBack) {
    // 42 shells share tile 5,5, as shells are not physical, filling slots 1 to 42.
    for (int k = 0; k < 42; ++k) Make(kDefHeavyShell, 1, 5, 5);
    ASSERT_TRUE(E(42).Alive);
    links.relay.connected = true;

    DoGameEvent(w, kEventDestroyEntity, {42});
    EXPECT_TRUE(E(42).Alive) << "nothing happens before the relay sends it back";
    ASSERT_EQ(links.relay.sent.size(), 1u);
    EXPECT_EQ(links.relay.sent[0].first, kGameEventMessage);
    const std::string& body = links.relay.sent[0].second;
    // Type 3 (destroy) written 0003, slot 42 written 0042.
    EXPECT_EQ(body.substr(0, 8), "00030042");
    EXPECT_EQ(body.size(), 44u);

    // The test plays the relay by feeding the sent body back in.
    ExecuteGameEvent(w, ParseEventBody(body));
    EXPECT_FALSE(E(42).Alive);
}

// Each raiser's event on a fresh world, run at once or sent and run when its copy comes back.
void RaiseEveryKind(EntityWorld& f, bool relayed) {
    // The tank takes slot 1 and the builder slot 2.
    const int tank = f.Make(kDefHeavyTank, 1, 30, 30);
    const int builder = f.Make(kDefBaseBuilder, 1, 60, 60);
    // Connected only while the event is raised, then disconnected before the recorded bodies are
    // run here and the record cleared, so each raise starts with nothing sent.
    auto raise = [&](int type, std::initializer_list<EventValue> values) {
        f.links.relay.connected = relayed;
        DoGameEvent(f.w, type, values);
        f.links.relay.connected = false;
        for (const auto& [kind, body] : f.links.relay.sent) ExecuteGameEvent(f.w, ParseEventBody(body));
        EXPECT_EQ(f.links.relay.sent.size(), relayed ? 1u : 0u);
        f.links.relay.sent.clear();
    };
    // The created enemy tank takes slot 3.
    raise(kEventCreateEntity, {kDefHeavyTank, 2, 40, 30, 0, 180, 0});
    // Pixel 20*16+3 lies in tile 20, 25*16+9 in tile 25; these become the tank's destination.
    raise(kEventOrderAtPoint, {tank, 20 * 16 + 3, 25 * 16 + 9});
    // Four values only: the fifth, the target, is not given and reads as 0.
    raise(kEventFireWeapon, {tank, 40.0f, 30.0f, 0.0f});
    raise(kEventDeploy, {builder});
}

TEST(GameEventPathsTest, EveryTypeDoesTheSameLocallyAndAfterTheRelay) {
    for (bool relayed : {false, true}) {
        SCOPED_TRACE(relayed ? "relayed" : "local");
        EntityWorld f;
        RaiseEveryKind(f, relayed);
        const Entity& tank = f.E(1);
        // Both paths must leave the same world.
        EXPECT_EQ(tank.State, kStateMoving);
        EXPECT_EQ(tank.DestX, 20);
        EXPECT_EQ(tank.DestY, 25);
        const Entity& enemy = f.E(3);
        EXPECT_TRUE(enemy.Alive);
        EXPECT_EQ(enemy.Def, kDefHeavyTank);
        EXPECT_EQ(enemy.Side, 2);
        EXPECT_EQ(enemy.CellX, 40);
        EXPECT_EQ(enemy.Dir, 180);
        // The fire event puts its shell in slot 4, after the enemy.
        const Entity& shot = f.E(4);
        EXPECT_TRUE(shot.Alive);
        EXPECT_EQ(shot.Def, kDefHeavyShell);
        EXPECT_EQ(shot.TargetX, 40);
        EXPECT_EQ(shot.Target, 0) << "the fire event leaves its fifth value out";
        const Entity& base = f.E(2);
        EXPECT_TRUE(base.Alive) << "the deploy object stands in the builder's slot and place";
        EXPECT_EQ(base.Def, kDefBase);
        EXPECT_EQ(base.CellX, 60);
    }
}

// Value 1 is the slot and is not copied into X.
TEST_F(GameEventTest, TheStateEventSetsTheFieldsButNotTheSlotAsPosition) {
    const int tank = Make(kDefHeavyTank, 1, 30, 30);
    const float x = E(tank).X;
    ExecuteGameEvent(w,
                     EventOf(kEventSetState, {std::to_string(tank), "100", "3", "270", "2", "4", "3", "55"}));
    EXPECT_EQ(E(tank).X, x);
    EXPECT_EQ(E(tank).Y, 100);
    EXPECT_EQ(E(tank).Z, 3);
    EXPECT_EQ(E(tank).Dir, 270);
    EXPECT_EQ(E(tank).CurrentSpeed, 2);
    EXPECT_EQ(E(tank).State, kStateAttacking);
    EXPECT_TRUE(E(tank).Flags[3]);
    EXPECT_EQ(E(tank).Params[param::kHealth], 55);
}

TEST_F(GameEventTest, EventsNamingNoEntityOfTheTableAreIgnored) {
    const int tank = Make(kDefHeavyTank, 1, 30, 30);
    const Entity before = E(tank);
    ExecuteGameEvent(
        w, EventOf(kEventSetState, {std::to_string(tank), "100", "3", "270", "2", "4", "10", "55"}));
    EXPECT_EQ(E(tank).Y, before.Y) << "flag 10 does not exist";
    // Slots 1000, -1 and 5000 are outside the table and type 99 is unknown; none may change
    // anything.
    ExecuteGameEvent(w, EventOf(kEventDestroyEntity, {"1000"}));
    ExecuteGameEvent(w, EventOf(kEventDestroyEntity, {"-1"}));
    ExecuteGameEvent(w, EventOf(kEventOrderAtPoint, {"5000", "10", "10"}));
    ExecuteGameEvent(w, EventOf(99, {std::to_string(tank)}));
    EXPECT_TRUE(E(tank).Alive);
    EXPECT_EQ(E(tank).State, before.State);
    EXPECT_THAT(links.counters.kills, IsEmpty());
}

// A received event runs only when every value its type reads is one the type takes.
TEST_F(GameEventTest, AReceivedEventWithAValueOutOfRangeIsDroppedWhole) {
    // For every case the check must answer false and leave the table's bound and the tank's fields
    // as they were.
    const int tank = Make(kDefHeavyTank, 1, 30, 30);
    const std::string t = std::to_string(tank);
    struct Case {
        const char* what;
        int type;
        std::vector<std::string> values;
    } cases[] = {
        {"slot 0", kEventSetState, {"0", "100", "3", "270", "2", "4", "3", "55"}},
        {"y off the map", kEventSetState, {t, "9000", "3", "270", "2", "4", "3", "55"}},
        {"y huge", kEventSetState, {t, "9e99", "3", "270", "2", "4", "3", "55"}},
        {"z huge", kEventSetState, {t, "100", "1e30", "270", "2", "4", "3", "55"}},
        {"direction past 360", kEventSetState, {t, "100", "3", "9999", "2", "4", "3", "55"}},
        {"direction infinite", kEventSetState, {t, "100", "3", "inf", "2", "4", "3", "55"}},
        {"speed", kEventSetState, {t, "100", "3", "270", "500", "4", "3", "55"}},
        {"unknown state", kEventSetState, {t, "100", "3", "270", "2", "3", "3", "55"}},
        {"flag 10", kEventSetState, {t, "100", "3", "270", "2", "4", "10", "55"}},
        {"negative health", kEventSetState, {t, "100", "3", "270", "2", "4", "3", "-55"}},
        {"a value the type does not read",
         kEventSetState,
         {t, "100", "3", "270", "2", "4", "3", "55", "9e99"}},
        {"definition", kEventCreateEntity, {"101", "2", "40", "30", "0", "180", "0"}},
        {"side", kEventCreateEntity, {"1", "11", "40", "30", "0", "180", "0"}},
        {"tile off the map", kEventCreateEntity, {"1", "2", "9999", "30", "0", "180", "0"}},
        {"created direction", kEventCreateEntity, {"1", "2", "40", "30", "0", "1e3", "0"}},
        {"second direction", kEventCreateEntity, {"1", "2", "40", "30", "0", "180", "361"}},
        {"fire target", kEventFireWeapon, {t, "40", "30", "0", "1000"}},
        {"destroy slot", kEventDestroyEntity, {"1000"}},
        {"order point", kEventOrderAtPoint, {t, "1e30", "10", "0"}},
        {"deploy slot", kEventDeploy, {"-1"}},
        {"unknown type", 99, {t}},
    };
    // The case values fill Params from 1; the rest stay empty.
    for (const Case& c : cases) {
        GameEvent e;
        e.EventType = c.type;
        for (size_t k = 0; k < c.values.size(); ++k) e.Params[k + 1] = c.values[k];
        const Entity before = E(tank);
        const int last = w.Entities.LastEntitySlot;
        EXPECT_FALSE(ExecuteReceivedGameEvent(w, e)) << c.what;
        EXPECT_EQ(w.Entities.LastEntitySlot, last) << c.what;
        EXPECT_EQ(E(tank).Y, before.Y) << c.what;
        EXPECT_EQ(E(tank).Z, before.Z) << c.what;
        EXPECT_EQ(E(tank).Dir, before.Dir) << c.what;
        EXPECT_EQ(E(tank).CurrentSpeed, before.CurrentSpeed) << c.what;
        EXPECT_EQ(E(tank).State, before.State) << c.what;
        EXPECT_EQ(E(tank).Flags, before.Flags) << c.what;
        EXPECT_EQ(E(tank).Params, before.Params) << c.what;
    }
    EXPECT_TRUE(E(tank).Alive);

    // Leading zeros are accepted; 360 is the top of the direction range, 16 is a known state
    // (following a path) and 9 the last flag.
    EXPECT_TRUE(ExecuteReceivedGameEvent(
        w, EventOf(kEventSetState, {t, "0100", "0003", "0360", "0002", "0016", "0009", "0055"})));
    EXPECT_EQ(E(tank).Y, 100);
    EXPECT_EQ(E(tank).Dir, 360);
    EXPECT_EQ(E(tank).State, kStateFollowingPath);
    EXPECT_TRUE(E(tank).Flags[9]);
    EXPECT_TRUE(ExecuteReceivedGameEvent(w, EventOf(kEventDestroyEntity, {t})));
    EXPECT_FALSE(E(tank).Alive);
}

// A value must be digits only, as bodies are written: a looser reading would find a number (often
// 0, a valid value) in each of these, and run the event on it.
TEST_F(GameEventTest, AReceivedValueThatIsNotPlainDigitsDropsTheEventWhole) {
    // Each text below is put into y, the direction and an unread field in turn, and as a destroy
    // slot; every one must refuse the event.
    const int tank = Make(kDefHeavyTank, 1, 30, 30);
    const std::string t = std::to_string(tank);
    const std::string notDigits[] = {
        "0x10",
        "....",
        std::string("\0\0\0\0", 4),
        std::string{'0', '1', '\0', '0'},
        "nan ",
        " 100",
        "100 ",
        "+100",
        "1e2",
        "10.0",
        "&H64",
        "0-1",
        "１００",
    };
    for (const std::string& bad : notDigits) {
        // Field 10 is past the eight values the state event reads, yet must still be plain digits.
        for (const int field : {2, 4, 10}) {  // y, the direction, and a value the type does not read
            GameEvent e =
                EventOf(kEventSetState, {t, "0100", "0003", "0270", "0002", "0004", "0003", "0055"});
            e.Params[static_cast<size_t>(field)] = bad;
            const Entity before = E(tank);
            EXPECT_FALSE(ExecuteReceivedGameEvent(w, e)) << "field " << field << " '" << bad << "'";
            EXPECT_EQ(E(tank).Y, before.Y);
            EXPECT_EQ(E(tank).Dir, before.Dir);
            EXPECT_EQ(E(tank).Flags, before.Flags);
        }
        // The same texts as a destroy slot are refused too.
        EXPECT_FALSE(ExecuteReceivedGameEvent(w, EventOf(kEventDestroyEntity, {bad}))) << bad;
    }
    EXPECT_TRUE(E(tank).Alive);
    // The digits our own bodies carry, and the empty values past a short body's end, still run.
    EXPECT_TRUE(ExecuteReceivedGameEvent(
        w, ParseEventBody("0006" + std::string(4 - t.size(), '0') + t + "010000030270000200040003005")));
    // The parsed body ends in 005, so value 8 has three characters and values 9 and 10 are empty;
    // all still pass, and Y becomes 100.
    EXPECT_EQ(E(tank).Y, 100);
    EXPECT_TRUE(ExecuteReceivedGameEvent(w, EventOf(kEventDestroyEntity, {t})));
    EXPECT_FALSE(E(tank).Alive);
}

TEST(GameEventPathsTest, EveryRaisedEventComesBackInRange) {
    // Every event the game itself raises must pass the received check after its body is built.
    EntityWorld f;
    const int tank = f.Make(kDefHeavyTank, 1, 30, 30);
    const int builder = f.Make(kDefBaseBuilder, 1, 60, 60);
    f.links.relay.connected = true;
    DoGameEvent(f.w, kEventCreateEntity, {kDefHeavyTank, 2, 40, 30, 0, 180, 0});
    DoGameEvent(f.w, kEventOrderAtPoint, {tank, 20 * 16 + 3, 25 * 16 + 9});
    // A z of -5 is written 0000 in the body, so it arrives in range.
    DoGameEvent(f.w, kEventFireWeapon, {tank, 40.0f, 30.0f, -5.0f});
    DoGameEvent(f.w, kEventDeploy, {builder});
    DoGameEvent(f.w, kEventDestroyEntity, {tank});
    ASSERT_EQ(f.links.relay.sent.size(), 5u);
    // Each sent body is parsed and checked as the relay's copy would be.
    for (const auto& [kind, body] : f.links.relay.sent)
        EXPECT_TRUE(ExecuteReceivedGameEvent(f.w, ParseEventBody(body))) << body;
}

}  // namespace
}  // namespace world
