/*
 * Runs a battle one turn per frame and sets up what it needs. GameLoop reaches the battle world,
 * renderer, network and input only through links_. SetLinks fills any null link with a shared
 * do-nothing object, or with the built-in ScrollAndEscInput for input, so the loop can run with an
 * empty world. StartNewGame clears the old game, resets the view, adds the local and a computer
 * player, seeds and builds the map, and enters RunGame, which repeats its turn steps until EndGame
 * sets GameOver. Message lines scroll every kTurnsPerMessageScroll turns, but only once the top
 * line has been read.
 */
#include "game/shell/game_loop/game_loop.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "game/shell/menus/menu_toolkit.h"
#include "game/world/map/map_generation.h"
#include "platform/basic/shared_null.h"

namespace shell {

void ScrollMessageLines(MessageLines& lines) {
    const int count = std::min<int>(lines.MessageLineCount, static_cast<int>(lines.LineUsed.size()) - 1);
    if (count < 1)
        return;
    for (int i = 1; i <= count - 1; ++i) {
        lines.LineUsed[static_cast<size_t>(i)] = lines.LineUsed[static_cast<size_t>(i + 1)];
        lines.LineTexts[static_cast<size_t>(i)] = lines.LineTexts[static_cast<size_t>(i + 1)];
        lines.LineCameAt[static_cast<size_t>(i)] = lines.LineCameAt[static_cast<size_t>(i + 1)];
    }
    lines.LineUsed[static_cast<size_t>(count)] = false;
}

bool TopMessageLineRead(const MessageLines& lines) {
    // An unused top line, or a count of no lines, never holds up a scroll.
    if (lines.MessageLineCount < 1 || !lines.LineUsed[1])
        return true;
    // Reads the injected clock, so tests can move time themselves.
    return lines.now() - lines.LineCameAt[1] >= kMessageLineReadingTime;
}

GameLoop::GameLoop(const UiContext& ui, world::World& world, bool& soundOn)
    : ui_(ui), world_(world), soundOn_(soundOn), standInInput_(std::make_unique<ScrollAndEscInput>()) {
    SetLinks(GameLoopLinks{});
}

void GameLoop::SetLinks(const GameLoopLinks& links) {
    // Pointers passed in are stored as they are, and only the null ones are replaced.
    links_ = links;
    if (!links_.battle)
        links_.battle = basic::SharedNull<NullBattleWorld>();
    if (!links_.renderer)
        links_.renderer = basic::SharedNull<NullRenderer>();
    if (!links_.network)
        links_.network = basic::SharedNull<NullNetworkLink>();
    if (!links_.input)
        links_.input = standInInput_.get();
}

void GameLoop::ComputeScreenLayout() {
    shell::ComputeScreenLayout(layout, ui_.display->ScreenWidth, ui_.display->ScreenHeight);
}

void GameLoop::SetScrollLimits(const world::MapSizeRecord& mapSize) {
    shell::SetScrollLimits(scroll, layout, ui_.display->ScreenHeight, mapSize.Width, mapSize.Height);
}

// c is the local player's side. Both players start with side 1, money 9999 and tech level 1, and
// the second one becomes a computer player with option 1.
void GameLoop::StartNewGame(double a, double b, int c) {
    NewGameA = a;
    NewGameB = b;
    ClearGameObjects();
    ResetGameView();
    BattleWorld& battle = *links_.battle;
    LocalPlayer = battle.AddPlayer(1, 9999, 1);
    battle.SetLocalPlayer(LocalPlayer);
    battle.SetPlayerSide(LocalPlayer, c);
    const int computer = battle.AddPlayer(1, 9999, 1);
    battle.AddComputerPlayer(1, computer);
    // The seed comes from the generator's current state, before SetupNewMap reseeds the generator
    // with this same value.
    const float seed = 5 * world_.Rng().Rnd();
    SetupNewMap(a, b, seed);
    // The result of RunGame is not used here.
    RunGame();
}

void GameLoop::ClearGameObjects() {
    links_.battle->ClearEntities();
    world::ClearMap(world_);
}

void GameLoop::ResetGameView() {
    ui_.view->KeyboardInputBox().SetText("");
    links_.input->ResetForNewGame();
    ClearGameOver();
    links_.battle->ClearPlayers();
    ClearKeys(ui_.input());
    FocusInputBox(*ui_.view);
}

void GameLoop::SetupNewMap(double a, double b, float seed) {
    // Sound stays off while the battle and map are built and comes back on only afterwards.
    soundOn_ = false;
    // The generator is reseeded before StartBattle and the map generation, so both draw from the
    // same seeded sequence.
    world_.Rng().Randomize(seed);
    links_.battle->StartBattle(a, b, seed);
    world::MapArgs args = kNewGameMapValues;
    world::GenerateRandomMap(world_, args);
    soundOn_ = true;
}

void GameLoop::JoinNetworkGame(int) {
    ResetGameView();
    world::EmptyProcedure();
    RunGame();
    // Disconnect comes after RunGame returns, whatever its result.
    links_.network->Disconnect();
}

void GameLoop::UpdateInterface() {
    links_.input->UpdateInterface(*this);
}

int GameLoop::RunGame() {
    BattleWorld& battle = *links_.battle;
    FrameRenderer& renderer = *links_.renderer;
    battle.ResetBattleCounters();
    // Each game starts with 4 message lines and a turn counter of zero.
    lines.MessageLineCount = 4;
    ui_.sound->StopAllSounds();
    if (std::optional<int> music = ui_.sound->FindSoundByName("music"))
        ui_.sound->PlayMusicSound(*music, 0);
    renderer.RedrawControlPanel();
    renderer.RedrawTerrainView();
    TurnCounter = 0;
    for (int turn = 1;; ++turn) {
        ui_.sound->StartTurn();
        ui_.DoEvents();
        // A line leaves every 21 turns, the top one only once it has been read; the count waits
        // at 21 until it has.
        TurnCounter = std::min(TurnCounter + 1, kTurnsPerMessageScroll);
        if (TurnCounter == kTurnsPerMessageScroll && TopMessageLineRead(lines)) {
            TurnCounter = 0;
            ScrollMessageLines(lines);
        }
        UpdateScrollMomentum();
        if (links_.network->Connected())
            links_.network->ProcessNetEvents();
        battle.UpdateProduction();
        battle.RunComputerPlayers();
        battle.RunAutoEngage();
        battle.UpdateVisualEffects();
        UpdateInterface();
        battle.DirectBattle();
        battle.CheckBattleEnd();
        // GameOver is checked after the input step, where Esc can call EndGame, and after
        // CheckBattleEnd. It comes before UpdateEntities and RenderFrame, so the ending turn is
        // neither updated nor drawn.
        if (GameOver)
            break;
        battle.UpdateEntities();
        renderer.RenderFrame();
        // turn counts from 1 and is not reset by the message scroll.
        if (afterTurn)
            afterTurn(turn);
    }
    // GameResult holds the value that EndGame was given.
    const int result = GameResult;
    ui_.sound->StopAllSounds();
    return result;
}

void ScrollAndEscInput::UpdateInterface(GameLoop& loop) {
    InputState& input = loop.ui().input();
    const DisplayState& d = *loop.ui().display;
    // Edge pixels and arrow keys both accelerate, so a key held while the mouse sits on the
    // matching edge accelerates twice in one turn.
    if (input.MousePos.X == 0)
        loop.AccelerateScroll(kScrollLeft);
    if (input.MousePos.Y == 0)
        loop.AccelerateScroll(kScrollUp);
    if (input.MousePos.X == d.ScreenWidth - 1)
        loop.AccelerateScroll(kScrollRight);
    if (input.MousePos.Y == d.ScreenHeight - 1)
        loop.AccelerateScroll(kScrollDown);
    if (input.KeyStates[vk::kUp])
        loop.AccelerateScroll(kScrollUp);
    if (input.KeyStates[vk::kDown])
        loop.AccelerateScroll(kScrollDown);
    if (input.KeyStates[vk::kLeft])
        loop.AccelerateScroll(kScrollLeft);
    if (input.KeyStates[vk::kRight])
        loop.AccelerateScroll(kScrollRight);
    // Esc ends the game with result 1, and RunGame leaves its loop later in that same turn.
    if (input.KeyStates[vk::kEscape])
        loop.EndGame(1);
}

}  // namespace shell
