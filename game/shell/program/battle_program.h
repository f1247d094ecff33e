#pragma once
// The battle program: start-up in its fixed order, the loading screen and title card, the main
// menu loop, and the one routine that ends the battle (and with it the process).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/cards/cards.h"
#include "game/shell/data_files/builtin_words.h"
#include "game/shell/display_setup/display_state.h"
#include "game/shell/drawing/drawing.h"
#include "game/shell/game_loop/game_loop.h"
#include "game/shell/game_loop/shell_renderer.h"
#include "game/shell/game_loop/world_battle.h"
#include "game/shell/graphics/graphics_tables.h"
#include "game/shell/ingame/ingame_input.h"
#include "game/shell/input/event_pump.h"
#include "game/shell/input/view_form.h"
#include "game/shell/launch/battle_handover.h"
#include "game/shell/menus/main_menu.h"
#include "game/shell/network/net_client.h"
#include "game/shell/program/battle_director_link.h"
#include "game/shell/program/frame_sources.h"
#include "game/shell/program/network_links.h"
#include "game/shell/program/shell_services.h"
#include "game/shell/program/world_build_panel.h"
#include "game/shell/render/battle_frame.h"
#include "game/shell/settings/game_settings.h"
#include "game/shell/sound/sound_effects.h"
#include "game/shell/terrain/terrain_renderer.h"
#include "game/world/behaviour/entity_update.h"
#include "game/world/effects/visual_effects.h"
#include "game/world/entities/entity_store.h"
#include "game/world/state/world.h"

namespace shell {

struct BattleOptions {
    // The command line after the program's own name ("-game <name>" picks a game package).
    std::vector<std::string> arguments;
    // Where the frames go; the full-screen game window when null.
    display::Presenter* presenter = nullptr;
    // The event pump; Qt's event delivery when null.
    EventPump* pump = nullptr;
    // Ends the process with the given status; std::exit when unset. Tests pass one that throws.
    std::function<void(int)> endProcess;
    // The folder of "razevezo.Ini" and "Patch.txt" ("" is the current folder, else ends in "/").
    std::string settingsFolder;
    // The system timer (seconds since midnight) that the battle director reads: the second level's
    // waves, the word battle's start and its report. The clock's when unset; tests pass their own.
    std::function<double()> systemTimer;
};

// Every part is built in the order of the members below, each from the parts before it. The few
// links that run back to a later part (the renderer's painter, the network's event runner, the
// world's view, control panel, selection, relay and counters, and the game loop's links) are made
// once all parts stand.
class BattleProgram {
private:
    BattleOptions options_;

public:
    // programFolder is AppPath: the program folder, ending in "/". handover is what the trainer
    // passes to the battle.
    BattleProgram(std::string programFolder, BattleHandover handover, BattleOptions options);
    ~BattleProgram();
    BattleProgram(const BattleProgram&) = delete;
    BattleProgram& operator=(const BattleProgram&) = delete;

    // Start-up, the cards and the main-menu loop, then ExitGame.
    void GameMain();
    // Start-up: layout, trigonometry, command line, patch and settings files, display, sound,
    // data files, interface pictures, version. False when the display could not be had (the
    // battle has then been ended).
    bool InitGame();
    void LoadGameDataFiles();
    void LoadInterfacePictures();
    void ReadGameVersion();
    // What a main-menu choice does; false for quit.
    bool DispatchMainMenu(int choice);
    int ShowMainMenu() { return shell::ShowMainMenu(ui_); }

    // Saves the battle settings, releases sound and graphics and ends the process.
    void ExitGame() { EndBattle(true); }
    void ShutdownGame();
    // The one road out of the battle: razevezo.Ini written when asked (the quit button), sound
    // and display released, the desktop given back, output flushed, the process ended with 0.
    void EndBattle(bool saveGameSettings);

    // Seconds since midnight, by the clock or the timer the options give.
    double SystemTimer() const;

    // The word timer's tick: plays the wave of the first word on a tank not yet typed.
    void TimerWord_Timer();

    // The connect button: the connect dialog, then the network lobby.
    std::function<void()> startNetworkGame;

    // --- state
    std::string AppPath;
    std::string ProgramFolder;
    // The learner's choice (stage and post kept up to date), the laser's and words' waves, and
    // the trainer's services.
    BattleHandover handover;
    std::string GameVersion;
    PicIdTable PicIDs{};
    GameSettings settings;
    DisplayState display;
    GraphicsTables graphics;
    SoundState sound;
    BuiltinWordList builtinWords;

private:
    // What the world asks of the shell, built before the world that is given them.
    ShellSound soundControl_{sound};
    ShellAssets assets_{graphics, sound};
    ShellMessages messages_;
    ShellEntitySounds entitySounds_{sound, settings.SoundOn};
    world::EntityUpdater entityUpdater_;
    world::EffectListsLink effectLists_;

public:
    world::World world;
    world::EntityStoreLink entityStore{world};  // map generation makes real entities
    InputState input;
    ViewFormModel view{input};
    CardState card;
    // The word battle's words and the folder of their waves (kept by the battle director).
    world::BattleWordList& BattleWords = world.Battle.BattleWords;
    std::string& EnglishWavFolder = world.Battle.EnglishWavFolder;

    const UiContext& ui() const { return ui_; }
    GameLoop& loop() { return *loop_; }
    InGameInput& ingame() { return *ingame_; }
    ShellRenderer& renderer() { return *renderer_; }
    TerrainRenderer& terrain() { return *terrain_; }
    // What the battle draws into each frame; other parts plug into its links.
    BattleFrame& frame() { return *frame_; }
    // The connection to the relay server (chat, game events, the game loop's poll).
    net::NetClient& network() { return *network_; }
    bool ended() const { return ended_; }
    world::BattleDirector& director() { return director_; }

private:
    world::WorldServices OwnWorldServices();
    std::unique_ptr<GameView> MakeGameView();
    std::unique_ptr<ShellRenderer> MakeRenderer();
    std::unique_ptr<net::NetClient> MakeNetwork();
    InGameLinks MakeInGameLinks();

    // The game window; none when the options give a presenter.
    std::unique_ptr<GameView> gameView_;
    display::Presenter* presenter_;
    QtEventPump qtPump_;
    EventPump* pump_;
    std::unique_ptr<Drawing> drawing_;
    UiContext ui_;
    std::unique_ptr<GameLoop> loop_;
    std::unique_ptr<TerrainRenderer> terrain_;
    std::unique_ptr<ShellRenderer> renderer_;
    std::unique_ptr<netsock::ClientSocket> socket_;
    std::unique_ptr<net::NetClient> network_;
    std::unique_ptr<NetworkWorldLinks> networkLinks_;
    std::unique_ptr<WorldBuildPanel> buildPanel_;
    std::unique_ptr<InGameInput> ingame_;
    std::unique_ptr<InGamePointer> pointer_;
    std::unique_ptr<WorldPlayerPanel> playerPanel_;
    std::unique_ptr<WorldBattleSource> battleSource_;
    ShellFrameSounds frameSounds_{sound, settings.SoundOn};
    std::unique_ptr<BattleFrame> frame_;
    bool ended_ = false;
    ProgramDirectorShell directorShell_{*this};
    world::BattleDirector director_{world, directorShell_};
    ProgramBattleWorld battleWorld_{world, handover.choice, director_};
};

// The process's command line after the program's own name.
std::vector<std::string> ProcessArguments();

// Registers the battle with the launcher: StartGameProgram then runs a BattleProgram over the
// program folder with the trainer's hand-over and the process's command line (ProcessArguments),
// which ends the process.
// `base` gives the other options (tests give a presenter, a pump and an end of their own).
void RegisterBattleProgram(BattleOptions base = {});

}  // namespace shell
