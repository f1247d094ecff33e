/*
 * Drives InGameInput through a fixture that is both a test fixture and an entity world. It builds
 * an 800 x 600 UI, a GameLoop and the input over one world, links the input's selection to the
 * world so destroyed entities leave it, sets picture sizes, and connects the fake players,
 * recording chat and recording renderer. Turn runs one UpdateInterface. Press records DragStart
 * with the button, and Gesture spreads press, move and release over three turns. Scroll stays at
 * zero unless a test sets it, so screen and map pixels agree.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include <vector>

#include "game/shell/game_loop/testing/game_loop_fakes.h"
#include "game/shell/ingame/ingame_input.h"
#include "game/shell/ingame/testing/ingame_fakes.h"
#include "game/shell/menus/testing/ui_fixture.h"
#include "game/world/events/game_event.h"
#include "game/world/testing/entity_fixture.h"

namespace shell {
namespace {

using shell_test::FakePlayers;
using shell_test::RecordingChat;
using world::kDefBaseBuilder;
using world::kDefHeavyTank;
using world::kDefUnitBuilder;

// Keys into assets.frames. The tests use the first two values of each frame as the picture's width
// and height: 30 x 30 for tanks, 50 x 50 for the base builder.
constexpr int kTankSprite1 = 11;  // side 1's tank sprite
constexpr int kTankSprite2 = 12;  // side 2's
constexpr int kBaseBuilderSprite = 17;

class InGameTest : public ::testing::Test, public world::EntityWorld {
protected:
    InGameTest() {
        w.Services.view = &loop;
        // The layout must exist before any test reads BuildSlotRects, RadarButtonRect or the view
        // rectangle.
        loop.ComputeScreenLayout();
        loop.SetScrollLimits(w.MapSize);
        loop.scroll.MaxScrollSpeed = 20;
        // With the input's selection link in the world, DestroyEntity takes a destroyed entity out
        // of the selection.
        w.Services.selection = &in.selectionLink();
        assets.frames[{kTankSprite1, 1, 1}] = {30, 30, 1};
        assets.frames[{kTankSprite2, 1, 1}] = {30, 30, 1};
        assets.frames[{kBaseBuilderSprite, 1, 1}] = {50, 50, 1};
        // The last two links are empty: there is no redraw hook and no window check. A task switch
        // therefore skips its wait loop and redraws through the recording renderer.
        in.SetLinks(InGameLinks{&players, &chat, &renderer, nullptr, nullptr});
    }

    InputState& input() { return f.input(); }
    const SelectionList& sel() { return in.selection(); }
    std::vector<int> Selected() {
        // Entries 1 to SelectionCount as a vector; entry 0 is never part of the list.
        return {sel().Selection.begin() + 1, sel().Selection.begin() + 1 + sel().SelectionCount};
    }
    void Turn() { in.UpdateInterface(loop); }
    void MoveTo(float x, float y) { input().MousePos = {x, y}; }
    // DragStart is set with the press so the drag check measures the move from where the press
    // began.
    void Press(float x, float y, int button = 0) {
        MoveTo(x, y);
        input().DragStart = {x, y};
        input().MouseButtons[static_cast<size_t>(button)] = true;
    }
    void Release(int button = 0) { input().MouseButtons[static_cast<size_t>(button)] = false; }
    // A press, one turn held, and the release at (x2, y2) in the next turn.
    void Gesture(float x1, float y1, float x2, float y2) {
        Press(x1, y1);
        Turn();
        MoveTo(x2, y2);
        Turn();
        Release();
        Turn();
    }
    // The screen point of an entity's position (no scrolling in these tests).
    float Sx(int slot) { return E(slot).X; }
    float Sy(int slot) { return E(slot).Y; }
    // Each relay message must be a game-event message; its body is parsed back into a GameEvent.
    std::vector<world::GameEvent> SentEvents() {
        std::vector<world::GameEvent> events;
        for (const auto& [kind, body] : links.relay.sent) {
            EXPECT_EQ(kind, world::kGameEventMessage);
            events.push_back(world::ParseEventBody(body));
        }
        return events;
    }

    shell_test::UiFixture f{800, 600};
    bool soundOn = true;
    // Declared before in, which keeps a reference to the loop and reads its layout and scroll
    // every turn.
    GameLoop loop{f.ui, w, soundOn};
    InGameInput in{f.ui, w, loop};
    FakePlayers players;
    RecordingChat chat;
    shell_test::RecordingRenderer renderer;
};

TEST(SelectionList, HoldsNinetyAndRemovesByIndex) {
    SelectionList list;
    for (int slot = 1; slot <= kMaxSelection; ++slot) EXPECT_TRUE(AddToSelection(list, slot));
    EXPECT_FALSE(AddToSelection(list, 500));
    EXPECT_EQ(list.SelectionCount, kMaxSelection);
    // After index 1 is removed, every entry moves down one, so slot 45 sits at index 44. Indexes 0
    // and 90 (past the count of 89) are then ignored.
    RemoveFromSelection(list, 1);
    EXPECT_EQ(list.SelectionCount, 89);
    EXPECT_EQ(list.Selection[1], 2);
    EXPECT_EQ(list.Selection[89], 90);
    RemoveFromSelection(list, 0);   // outside the list: nothing
    RemoveFromSelection(list, 90);  // beyond the count: nothing
    EXPECT_EQ(list.SelectionCount, 89);
    EXPECT_EQ(FindInSelection(list, 45), 44);
    EXPECT_EQ(FindInSelection(list, 1), 0);
}

TEST_F(InGameTest, DestroyingASelectedUnitRemovesItsFirstEntry) {
    const int a = Make(kDefHeavyTank, 1, 10, 10);
    const int b = Make(kDefHeavyTank, 1, 20, 10);
    w.Services.counters = &links.counters;
    SelectionList& list = in.selection();
    AddToSelection(list, a);
    AddToSelection(list, b);
    AddToSelection(list, a);
    // a is held twice; only its first entry goes, so b moves to the front.
    world::DestroyEntity(w, a);
    EXPECT_EQ(Selected(), (std::vector<int>{b, a}));
}

// Tile 10 lies at map pixel 167 here. The box includes its edges, so the tank centred on the
// corner counts. The enemy, the destroyed tank and the unit builder are left out, and the full-map
// box adds the base builder but still not the unit builder.
TEST_F(InGameTest, BoxTakesOnlyOwnLiveSelectableTanksWithTheirCentreInside) {
    const int own = Make(kDefHeavyTank, 1, 10, 10);      // (167, 167)
    const int edge = Make(kDefHeavyTank, 1, 12, 12);     // (199, 199): on the box's corner
    const int outside = Make(kDefHeavyTank, 1, 13, 10);  // (215, 167)
    const int enemy = Make(kDefHeavyTank, 2, 11, 11);
    const int builder = Make(kDefUnitBuilder, 1, 30, 30);  // a building
    const int baseBuilder = Make(kDefBaseBuilder, 1, 20, 20);
    const int dead = Make(kDefHeavyTank, 1, 11, 12);
    world::DestroyEntity(w, dead);
    (void)outside;
    (void)enemy;
    (void)builder;
    world::Vector3 a{199, 199, 0};
    world::Vector3 b{160, 160, 0};  // corners given the wrong way round
    in.SelectUnitsInBox(a, b);
    EXPECT_EQ(a, (world::Vector3{160, 160, 0}));
    EXPECT_EQ(b, (world::Vector3{199, 199, 0}));
    EXPECT_EQ(Selected(), (std::vector<int>{own, edge}));

    world::Vector3 all1{0, 0, 0}, all2{2000, 2000, 0};
    in.SelectUnitsInBox(all1, all2);
    EXPECT_EQ(Selected(), (std::vector<int>{own, edge, outside, baseBuilder}));
}

// 100 tanks, 3 tiles apart, all lie in the box; adding stops at 90, and the 90th entry holds slot
// 90.
TEST_F(InGameTest, BoxOverMoreThanNinetyTanksKeepsTheFirstNinety) {
    for (int i = 0; i < 100; ++i) Make(kDefHeavyTank, 1, 5 + (i % 10) * 3, 5 + (i / 10) * 3);
    world::Vector3 a{0, 0, 0}, b{2000, 2000, 0};
    in.SelectUnitsInBox(a, b);
    ASSERT_EQ(sel().SelectionCount, kMaxSelection);
    EXPECT_EQ(sel().Selection[90], 90);
}

// a's picture spans 152..182 and b's 168..198, so (175, 160) lies on both, yet without Shift only
// one of them, a, is selected. A miss at the open edge 152 leaves the selection as it was. With
// Shift, every unit under the point is appended, giving b, a, b with the duplicate kept.
TEST_F(InGameTest, ClickSelectsOneUnitAndShiftAddsEveryUnitUnderThePoint) {
    const int a = Make(kDefHeavyTank, 1, 10, 10);  // picture (152..182, 152..182), open edges
    const int b = Make(kDefHeavyTank, 2, 11, 10);  // an enemy overlapping it: (168..198)
    const int other = Make(kDefHeavyTank, 1, 30, 30);
    in.SelectUnitAtPoint({175, 160, 0});
    EXPECT_EQ(Selected(), (std::vector<int>{a}));
    in.SelectUnitAtPoint({190, 160, 0});  // only the enemy: any side can be picked
    EXPECT_EQ(Selected(), (std::vector<int>{b}));
    in.SelectUnitAtPoint({152, 160, 0});  // the picture's edge is outside
    EXPECT_EQ(Selected(), (std::vector<int>{b}));
    input().KeyStates[vk::kShift] = true;
    in.SelectUnitAtPoint({175, 160, 0});
    EXPECT_EQ(Selected(), (std::vector<int>{b, a, b}));
    in.SelectUnitAtPoint({Sx(other), Sy(other), 0});
    EXPECT_EQ(Selected(), (std::vector<int>{b, a, b, other}));
}

// Subtracting the scroll turns map (167, 167) into screen (67, 117), and the picture's left edge
// 152 into 52.
TEST_F(InGameTest, HitTestFollowsTheScrolledView) {
    const int a = Make(kDefHeavyTank, 1, 10, 10);  // map (167, 167)
    loop.scroll.ScrollX = 100;
    loop.scroll.ScrollY = 50;
    EXPECT_TRUE(in.HitTestObject(a, {67, 117, 0}));
    EXPECT_FALSE(in.HitTestObject(a, {167, 167, 0}));
    EXPECT_FALSE(in.HitTestObject(a, {52, 117, 0}));  // left edge: strict
    EXPECT_TRUE(in.HitTestObject(a, {53, 103, 0}));
}

TEST_F(InGameTest, ReleaseWithinFourPixelsIsAClickFartherIsADrag) {
    const int a = Make(kDefHeavyTank, 1, 10, 10);
    const int b = Make(kDefHeavyTank, 1, 14, 10);  // (231, 167)
    // A move of 3 pixels each way is under the 4-pixel limit: a click, which selects the unit
    // under it.
    Gesture(Sx(a), Sy(a), Sx(a) + 3, Sy(a) - 3);
    EXPECT_FALSE(in.state().Dragging);
    EXPECT_EQ(Selected(), (std::vector<int>{a}));  // a click on the unit selects it

    Press(150, 150, 1);  // the right button clears the selection
    Turn();
    Release(1);
    EXPECT_EQ(sel().SelectionCount, 0);

    Press(150, 150);
    Turn();
    MoveTo(240, 154);  // 90 pixels across, 4 down: a drag box
    Turn();
    EXPECT_TRUE(in.state().Dragging);
    EXPECT_FLOAT_EQ(in.state().DragEnd.X, 240);
    // Growing the box to (240, 180) before the release takes in b at (231, 167) as well as a.
    MoveTo(240, 180);
    Turn();
    Release();
    Turn();
    EXPECT_EQ(Selected(), (std::vector<int>{a, b}));
    Turn();
    EXPECT_FALSE(in.state().Dragging);  // cleared in the first turn without the button
}

TEST_F(InGameTest, APressOnThePanelDraggedIntoTheViewGivesNoBox) {
    Make(kDefHeavyTank, 1, 10, 10);
    // The press on the panel never becomes a box, and the release over an empty spot of the view
    // is a click on nothing.
    Gesture(300, 580, 150, 150);
    EXPECT_FALSE(in.state().Dragging);
    EXPECT_EQ(sel().SelectionCount, 0);
}

TEST_F(InGameTest, DragBoxCornerIsHeldToTheView) {
    Press(100, 100);
    Turn();
    MoveTo(300, 300);
    Turn();
    MoveTo(900, 590);  // over the panel: the drag goes on
    Turn();
    EXPECT_TRUE(in.state().Dragging);
    // Held to the view: X to Right - 1 and Y to Bottom - 1.
    EXPECT_FLOAT_EQ(in.state().DragEnd.X, 799);
    EXPECT_FLOAT_EQ(in.state().DragEnd.Y, 559);
}

TEST_F(InGameTest, ClickWithASelectionOrdersOwnUnitsWithTheModifier) {
    links.relay.connected = true;  // events go out as message bodies
    const int own = Make(kDefHeavyTank, 1, 10, 10);
    const int enemy = Make(kDefHeavyTank, 2, 20, 20);
    SelectionList& list = in.selection();
    AddToSelection(list, enemy);
    AddToSelection(list, own);
    loop.scroll.ScrollX = 32;
    loop.scroll.ScrollY = 16;
    // Ctrl alone gives mode 0001, Alt alone 0002, and both or neither 0000, matching
    // GetOrderModifier's 1, 2 or nothing.
    const struct {
        bool ctrl, alt;
        const char* mode;
    } cases[] = {{false, false, "0000"}, {true, false, "0001"}, {false, true, "0002"}, {true, true, "0000"}};
    // Alt held through a turn starts no task-switch wait, because that check runs in the key
    // event, not in UpdateInterface.
    for (const auto& c : cases) {
        links.relay.sent.clear();
        input().KeyStates[vk::kControl] = c.ctrl;
        input().KeyStates[vk::kMenu] = c.alt;
        // The order goes to the release point, not the press point.
        Gesture(400.4f, 300.5f, 401, 301);
        const std::vector<world::GameEvent> events = SentEvents();
        // Of the two selected units, only the own one gets an event.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].EventType, world::kEventOrderAtPoint);
        EXPECT_EQ(vb::Val(events[0].Params[1]), own);
        EXPECT_EQ(events[0].Params[2], "0433");  // 401 + 32
        EXPECT_EQ(events[0].Params[3], "0317");  // 301 + 16
        EXPECT_EQ(events[0].Params[4], c.mode);
        EXPECT_EQ(events[0].Params[5], "0000");
    }
    EXPECT_EQ(Selected(), (std::vector<int>{enemy, own}));  // an order keeps the selection
}

TEST_F(InGameTest, AnOrderRunsAtOnceWithoutAConnection) {
    const int own = Make(kDefHeavyTank, 1, 10, 10);
    AddToSelection(in.selection(), own);
    input().KeyStates[vk::kMenu] = true;
    // Map (647, 807) lies in tile (40, 50). Without a connected relay, the event is applied at
    // once and the tank sets off there.
    in.OrderSelectedUnits({16 * 40 + 7, 16 * 50 + 7, 0});
    EXPECT_EQ(E(own).State, world::kStateMoving);
    EXPECT_FLOAT_EQ(E(own).DestX, 40);
    EXPECT_FLOAT_EQ(E(own).DestY, 50);
}

TEST_F(InGameTest, AClickOnAnOwnDeployingUnitDeploysIt) {
    links.relay.connected = true;
    const int builder = Make(kDefBaseBuilder, 1, 20, 20);  // (327, 327), picture 50 x 50 from (302, 302)
    const int tank = Make(kDefHeavyTank, 1, 40, 40);
    AddToSelection(in.selection(), builder);
    AddToSelection(in.selection(), tank);
    // (320, 320) lies inside the builder's picture, so the selected builder is told to deploy
    // rather than move, and is marked NoUpdate. The tank still gets its order.
    in.OrderSelectedUnits({320, 320, 0});
    std::vector<world::GameEvent> events = SentEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].EventType, world::kEventDeploy);
    EXPECT_EQ(vb::Val(events[0].Params[1]), builder);
    EXPECT_EQ(events[0].Params[2], "0000");
    EXPECT_TRUE(E(builder).NoUpdate);
    EXPECT_EQ(events[1].EventType, world::kEventOrderAtPoint);
    EXPECT_EQ(vb::Val(events[1].Params[1]), tank);

    links.relay.sent.clear();  // away from the builder: an order like any other
    // Reset by hand so the second order can show that it leaves NoUpdate alone.
    E(builder).NoUpdate = false;
    in.OrderSelectedUnits({500, 500, 0});
    events = SentEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].EventType, world::kEventOrderAtPoint);
    EXPECT_FALSE(E(builder).NoUpdate);
}

TEST_F(InGameTest, ADeployThatRunsAtOnceDoesNotCostTheNextUnitItsOrder) {
    const int builder = Make(kDefBaseBuilder, 1, 20, 20);
    const int tank1 = Make(kDefHeavyTank, 1, 40, 40);
    const int tank2 = Make(kDefHeavyTank, 1, 45, 40);
    for (int slot : {builder, tank1, tank2}) AddToSelection(in.selection(), slot);
    // Run at once, the deploy takes the builder out of the selection while the units are still
    // being ordered, moving both tanks down one place. Each tank still gets its order.
    in.OrderSelectedUnits({320, 320, 0});
    EXPECT_FALSE(E(builder).Alive && E(builder).Def == kDefBaseBuilder);  // deployed
    EXPECT_EQ(Selected(), (std::vector<int>{tank1, tank2}));
    for (int slot : {tank1, tank2}) {  // both head for the base (a free tile beside it)
        EXPECT_NEAR(E(slot).DestX, 20, 3) << slot;
        EXPECT_NEAR(E(slot).DestY, 20, 3) << slot;
    }
}

TEST_F(InGameTest, BuildSlotsQueueCancelAndPickUpAReadyBuilding) {
    players.optionCount = 2;
    players.firstShown = 1;
    const LayoutRect& slot2 = loop.layout.BuildSlotRects[2];  // (35..65, 565..595)
    const float x2 = static_cast<float>(slot2.Left + 15);
    const float y = static_cast<float>(slot2.Top + 15);

    Press(x2, y);
    Turn();
    EXPECT_EQ(players.added, (std::vector<int>{2}));
    EXPECT_FALSE(input().MouseButtons[0]);  // the press is used up
    Release();
    Turn();

    Press(static_cast<float>(loop.layout.BuildSlotRects[3].Left + 15), y);  // option 3: empty
    Turn();
    EXPECT_EQ(players.added.size(), 1u);
    EXPECT_TRUE(input().MouseButtons[0]);
    Release();
    Press(static_cast<float>(loop.layout.BuildSlotRects[3].Left + 15), y, 1);
    Turn();
    EXPECT_TRUE(players.cancelled.empty());
    Release(1);

    Press(x2, y, 1);  // right on a filled slot cancels that option
    Turn();
    EXPECT_EQ(players.cancelled, (std::vector<int>{2}));
    EXPECT_FALSE(input().MouseButtons[1]);

    // Already queued and ready: the click picks the building up for placing.
    players.refuseAdd = true;
    // Option 2 has object type 102 in the fake, and the first queue entry of that type is ready,
    // so the refused click picks it up.
    players.queue = {{105, false}, {102, true}};
    Press(x2, y);
    Turn();
    EXPECT_TRUE(in.state().PlacingBuilding);
    EXPECT_EQ(in.state().PlacingType, 102);
    Release();
    Turn();

    // A click on the map puts it there.
    Press(16 * 30 + 3, 16 * 20 + 3);
    // Map pixel (483, 323) lies in tile (30, 20). Placing runs because nothing is selected, and
    // the press is spent.
    Turn();
    ASSERT_EQ(players.placed.size(), 1u);
    EXPECT_EQ(players.placed[0].x, 30);
    EXPECT_EQ(players.placed[0].y, 20);
    EXPECT_EQ(players.placed[0].player, 1);
    EXPECT_EQ(players.placed[0].type, 102);
    EXPECT_FALSE(in.state().PlacingBuilding);
    EXPECT_FALSE(input().MouseButtons[0]);
    Release();
    Turn();
    EXPECT_EQ(sel().SelectionCount, 0);  // the spent press selects nothing on release
}

TEST_F(InGameTest, QueuedButUnfinishedBuildingIsNotPickedUp) {
    players.optionCount = 1;
    players.refuseAdd = true;
    players.queue = {{101, false}, {101, true}};  // the first entry of the type decides
    const LayoutRect& slot1 = loop.layout.BuildSlotRects[1];
    // The click still spends the left press, though nothing is picked up.
    Press(static_cast<float>(slot1.Left + 10), static_cast<float>(slot1.Top + 10));
    Turn();
    EXPECT_FALSE(in.state().PlacingBuilding);
    EXPECT_FALSE(input().MouseButtons[0]);
}

TEST_F(InGameTest, RadarButtonTogglesTheRadarAndRedrawsThePanel) {
    const LayoutRect& b = loop.layout.RadarButtonRect;
    Press(static_cast<float>(b.Left + 20), static_cast<float>(b.Top + 5));
    Turn();
    EXPECT_TRUE(loop.layout.RadarBox.Visible);
    EXPECT_EQ(renderer.panels, 1);
    Release();
    Turn();
    // The second toggle needs a fresh press, because the first press was spent when the radar
    // turned on.
    Press(static_cast<float>(b.Left + 20), static_cast<float>(b.Top + 5));
    Turn();
    EXPECT_FALSE(loop.layout.RadarBox.Visible);
}

TEST_F(InGameTest, OnlyTheExactEdgePixelScrolls) {
    // Each turn at the exact edge pixel adds 2 to the velocity toward that edge; one pixel inside
    // adds nothing. Corners scroll on both axes.
    const struct {
        float x, y;
        int vx, vy;
    } cases[] = {
        {0, 300, -2, 0}, {1, 300, 0, 0},   {799, 300, 2, 0}, {798, 300, 0, 0},
        {400, 0, 0, -2}, {400, 599, 0, 2}, {0, 0, -2, -2},   {799, 599, 2, 2},
    };
    for (const auto& c : cases) {
        // Reset for each case so one turn's change is measured.
        loop.scroll.ScrollVelocityX = loop.scroll.ScrollVelocityY = 0;
        MoveTo(c.x, c.y);
        Turn();
        EXPECT_EQ(loop.scroll.ScrollVelocityX, c.vx) << c.x << "," << c.y;
        EXPECT_EQ(loop.scroll.ScrollVelocityY, c.vy) << c.x << "," << c.y;
    }
}

TEST_F(InGameTest, ArrowKeysScrollEveryTurnWhileHeld) {
    // The mouse rests away from the edges so only the keys scroll.
    MoveTo(400, 300);
    input().KeyStates[vk::kRight] = true;
    input().KeyStates[vk::kUp] = true;
    // Two turns held: each adds 2 on its axis.
    Turn();
    Turn();
    EXPECT_EQ(loop.scroll.ScrollVelocityX, 4);
    EXPECT_EQ(loop.scroll.ScrollVelocityY, -4);
    input().KeyStates[vk::kRight] = input().KeyStates[vk::kUp] = false;
    input().KeyStates[vk::kLeft] = input().KeyStates[vk::kDown] = true;
    // One turn the other way takes 2 off each.
    Turn();
    EXPECT_EQ(loop.scroll.ScrollVelocityX, 2);
    EXPECT_EQ(loop.scroll.ScrollVelocityY, -2);
}

TEST_F(InGameTest, ChatLineFromTToEnterOrEsc) {
    MoveTo(400, 300);
    InputBox& box = f.view.KeyboardInputBox();
    // The T that opens chat also sits in the box; opening chat empties it.
    box.SetText("t");
    input().KeyStates[kChatKey] = true;
    Turn();
    EXPECT_TRUE(in.state().ChatMode);
    EXPECT_EQ(box.Text(), "");

    // While chatting no key acts: arrows do not scroll, and every key state is let go.
    box.SetText("hello");
    input().KeyStates[vk::kLeft] = true;
    // Every key state from 1 to 127 is cleared, and the box text is copied into ChatText.
    Turn();
    EXPECT_EQ(loop.scroll.ScrollVelocityX, 0);
    EXPECT_FALSE(input().KeyStates[vk::kLeft]);
    EXPECT_FALSE(input().KeyStates[kChatKey]);
    EXPECT_EQ(in.state().ChatText, "hello");

    // Esc leaves chat mode without ending the game; the box keeps its text.
    input().KeyStates[vk::kEscape] = true;
    // Esc is read in the chat branch, which then clears the keys and returns, so the game's own
    // Esc check is not reached.
    Turn();
    EXPECT_FALSE(in.state().ChatMode);
    EXPECT_FALSE(loop.GameOver);
    EXPECT_EQ(box.Text(), "hello");
    EXPECT_TRUE(chat.sent.empty());

    // T opens chat again and empties the box; Enter on the next turn sends the box text and
    // empties it.
    input().KeyStates[kChatKey] = true;
    Turn();
    box.SetText("gg");
    input().KeyStates[vk::kReturn] = true;
    Turn();
    EXPECT_EQ(chat.sent, (std::vector<std::string>{"gg"}));
    EXPECT_FALSE(in.state().ChatMode);
    EXPECT_EQ(box.Text(), "");

    // The next Esc ends the game with result 1.
    input().KeyStates[vk::kEscape] = true;
    Turn();
    EXPECT_TRUE(loop.GameOver);
    EXPECT_EQ(loop.GameResult, 1);
}

TEST_F(InGameTest, AltTabMinimisesAndWaitsUntilTheWindowIsBack) {
    // windowShown reports the window away for three looks, then back. Each away look marks that
    // the window left and pumps once. The fourth look ends the wait, and the pump runs once before
    // and once after RestoreDisplay: 5 in all. The redraw hook takes the place of the renderer's
    // redraws.
    int pumped = 0;
    int waitsLeft = 3;
    int redraws = 0;
    bool minimisedSeen = false;
    f.pump.step = [&](int) { ++pumped; };
    // The window is away for three looks, then back on the screen with the keyboard.
    InGameLinks links{&players, &chat, &renderer, [&] { ++redraws; },
                      [&] {
                          minimisedSeen = minimisedSeen || f.presenter.minimised();
                          if (waitsLeft == 0)
                              return true;
                          --waitsLeft;
                          return false;
                      }};
    in.SetLinks(links);

    input().KeyStates[vk::kTab] = true;  // Tab alone: nothing
    in.CheckTaskSwitch();
    EXPECT_EQ(pumped, 0);
    EXPECT_EQ(f.display.Phase, DisplayPhase::Active);

    input().KeyStates[vk::kMenu] = true;
    // Tab and Alt were held both before and after the wait, so they come back cleared.
    in.CheckTaskSwitch();
    EXPECT_TRUE(minimisedSeen);
    EXPECT_EQ(pumped, 3 + 2);  // each wait, then once before and once after the restore
    EXPECT_FALSE(f.presenter.minimised());
    EXPECT_EQ(f.display.Phase, DisplayPhase::Active);
    EXPECT_EQ(redraws, 1);
    EXPECT_FALSE(input().KeyStates[vk::kTab]);
    EXPECT_FALSE(input().KeyStates[vk::kMenu]);
}

// Without a window manager the window never leaves the screen: the wait ends on the learner's
// next key, click or close request, or once it is clear that the window stayed; with one, when
// the window comes back on the screen.
TEST_F(InGameTest, AltTabWaitEndsWhenTheLearnerIsBackWithOrWithoutAWindowManager) {
    // For Esc, click and close, windowShown stays false and the grace is an hour. Only the event
    // injected at pump turn 3 can end the wait, by changing the view's Activity value. kStayed
    // never leaves the screen and ends once its 20 ms grace runs out. kBackOnScreen ends at the
    // first look after turns reach 6, having left before. The 5-second guard turns a wait that
    // never ends into an exception.
    enum Signal { kEsc, kClick, kClose, kStayed, kBackOnScreen };
    for (Signal signal : {kEsc, kClick, kClose, kStayed, kBackOnScreen}) {
        const auto start = std::chrono::steady_clock::now();
        int turns = 0;
        f.pump.step = [&](int) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5))
                throw std::runtime_error("the battle stays frozen");
            ++turns;
            if (turns != 3)
                return;
            if (signal == kEsc)
                f.view.KeyPressed(vk::kEscape, U"\x1b");
            if (signal == kClick)
                f.view.Form_MouseDown(1, 0, 10, 10);
            if (signal == kClose)
                f.view.CloseRequested();
        };
        InGameLinks links{&players, &chat, &renderer, [] {}};
        links.windowShown = [&] { return signal == kStayed || (signal == kBackOnScreen && turns >= 6); };
        in.SetLinks(links);
        in.minimiseGrace = signal == kStayed ? std::chrono::milliseconds(20) : std::chrono::hours(1);
        // Only Tab and Alt are held before the wait, so an Esc that arrives during it is not among
        // the keys cleared.
        input().KeyStates.fill(false);
        input().KeyStates[vk::kTab] = input().KeyStates[vk::kMenu] = true;
        EXPECT_NO_THROW(in.CheckTaskSwitch()) << signal;
        EXPECT_EQ(f.display.Phase, DisplayPhase::Active) << signal;
        EXPECT_FALSE(f.presenter.minimised()) << signal;
        EXPECT_FALSE(input().KeyStates[vk::kTab]) << signal;
        EXPECT_FALSE(input().KeyStates[vk::kMenu]) << signal;
        // The Esc that woke the battle still acts.
        EXPECT_EQ(input().KeyStates[vk::kEscape], signal == kEsc) << signal;
        if (signal != kStayed) {
            EXPECT_LE(turns, 8) << signal;
        }
    }
}

TEST_F(InGameTest, AltTabDuringTheWaitDoesNotStartASecondWait) {
    int nested = 0;
    // At pump turn 2, the key event runs CheckTaskSwitch inside the wait. Because waiting_ is set,
    // it returns at once and the display phase does not change. windowShown reports the window
    // away for four looks, then back.
    f.pump.step = [&](int turn) {
        if (turn == 2) {
            // Alt+Tab again while waiting: the key event runs the check inside the wait's pump.
            input().KeyStates[vk::kTab] = input().KeyStates[vk::kMenu] = true;
            const DisplayPhase phase = f.display.Phase;
            in.CheckTaskSwitch();
            nested += f.display.Phase != phase;
        }
    };
    int waits = 4;
    in.SetLinks(InGameLinks{&players, &chat, &renderer, [] {}, [&] { return waits-- <= 0; }});
    input().KeyStates[vk::kTab] = input().KeyStates[vk::kMenu] = true;
    in.CheckTaskSwitch();
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(f.display.Phase, DisplayPhase::Active);
}

// Under a window manager Alt+Tab never reaches the window: the window only loses the keyboard,
// and the battle waits as it does for Alt+Tab. Losing it again during the wait (the minimised
// window) starts no second wait.
TEST_F(InGameTest, LosingTheKeyboardMinimisesAndWaitsAsAltTabDoes) {
    bool minimisedSeen = false;
    int nested = 0;
    int redraws = 0;
    int waitsLeft = 3;
    // A WindowDeactivated inside the wait is ignored, as a nested Alt+Tab is.
    f.pump.step = [&](int turn) {
        if (turn == 2) {
            const DisplayPhase phase = f.display.Phase;
            in.WindowDeactivated();
            nested += f.display.Phase != phase;
        }
    };
    in.SetLinks(InGameLinks{&players, &chat, &renderer, [&] { ++redraws; },
                            [&] {
                                minimisedSeen = minimisedSeen || f.presenter.minimised();
                                return waitsLeft-- <= 0;
                            }});
    // Up is held both before and after the wait, so it is cleared, and the held arrow does not
    // keep scrolling once the battle resumes.
    input().KeyStates[vk::kUp] = true;  // held as the keyboard went to another window
    in.WindowDeactivated();
    EXPECT_TRUE(minimisedSeen);
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(f.pump.turns, 3 + 2);
    EXPECT_FALSE(f.presenter.minimised());
    EXPECT_EQ(f.display.Phase, DisplayPhase::Active);
    EXPECT_EQ(redraws, 1);
    EXPECT_FALSE(input().KeyStates[vk::kUp]);
}

// While a window manager minimises the window, the window system may say for a moment that the
// window is no longer minimised. Only the window back on the screen with the keyboard ends the
// wait: the battle does not take the keyboard back from the window the learner switched to.
TEST_F(InGameTest, AfterLosingTheKeyboardOnlyTheWindowBackWithItEndsTheWait) {
    int restoredAtTurn = 0;
    const int backAtTurn = 40;
    // Records the pump turn at which the presenter first reports the window not minimised.
    // windowShown is false until turn 40, so the wait pumps turns 1 to 40 and breaks at the next
    // look. RestoreDisplay then comes between turns 41 and 42, so the first restored turn is 42.
    f.pump.step = [&](int turn) {
        if (restoredAtTurn == 0 && !f.presenter.minimised())
            restoredAtTurn = turn;
    };
    InGameLinks links{&players, &chat, &renderer, [] {}};
    links.windowShown = [&] { return f.pump.turns >= backAtTurn; };
    in.SetLinks(links);
    in.WindowDeactivated();
    EXPECT_EQ(f.pump.turns, backAtTurn + 2);
    EXPECT_EQ(restoredAtTurn, backAtTurn + 2) << "restored before the learner was back";
    EXPECT_EQ(f.display.Phase, DisplayPhase::Active);
}

TEST_F(InGameTest, WithoutAWindowHookTheRestoreRedrawsPanelAndTerrain) {
    // With no windowShown and no redraw hook, the wait loop is skipped and the renderer redraws
    // panel and terrain once each.
    input().KeyStates[vk::kTab] = input().KeyStates[vk::kMenu] = true;
    in.CheckTaskSwitch();
    EXPECT_EQ(renderer.panels, 1);
    EXPECT_EQ(renderer.terrains, 1);
    EXPECT_EQ(f.display.Phase, DisplayPhase::Active);
}

TEST_F(InGameTest, TheGameLoopRunsOnThisInputUntilEsc) {
    // The loop calls this input's UpdateInterface each turn. The press at turn 2 and the release
    // at turn 3 are a click on the tank, and Esc at turn 5 ends the game with result 1.
    loop.SetLinks(GameLoopLinks{nullptr, nullptr, nullptr, &in});
    const int own = Make(kDefHeavyTank, 1, 10, 10);
    f.pump.step = [&](int turn) {
        if (turn == 2)
            Press(Sx(own), Sy(own));
        if (turn == 3)
            Release();
        if (turn == 5)
            input().KeyStates[vk::kEscape] = true;
    };
    EXPECT_EQ(loop.RunGame(), 1);
    EXPECT_EQ(f.pump.turns, 5);
    EXPECT_EQ(Selected(), (std::vector<int>{own}));
}

TEST_F(InGameTest, ANewGameStartsWithNothingSelected) {
    loop.SetLinks(GameLoopLinks{nullptr, nullptr, nullptr, &in});
    AddToSelection(in.selection(), Make(kDefHeavyTank, 1, 10, 10));
    in.state().ChatMode = true;
    in.state().PlacingBuilding = true;
    // ResetGameView reaches ResetForNewGame, which replaces the whole state.
    loop.ResetGameView();
    EXPECT_EQ(sel().SelectionCount, 0);
    EXPECT_FALSE(in.state().ChatMode);
    EXPECT_FALSE(in.state().PlacingBuilding);
}

}  // namespace
}  // namespace shell
