#pragma once
// The battle's run over the parts its root has built and connected: start-up in its fixed order,
// the loading screen and title card, the main menu loop, the word timer, and the one routine that
// ends the battle (and with it the process).
#include <string>

#include "game/shell/cards/cards.h"
#include "game/shell/data_files/builtin_words.h"
#include "game/shell/display_setup/display_state.h"
#include "game/shell/game_loop/game_loop.h"
#include "game/shell/graphics/graphics_tables.h"
#include "game/shell/input/view_form_model.h"
#include "game/shell/menus/main_menu.h"
#include "game/shell/menus/ui_context.h"
#include "game/shell/network/net_client.h"
#include "game/shell/program/battle_options.h"
#include "game/shell/settings/game_settings.h"
#include "game/shell/sound/sound_effects.h"
#include "game/world/state/world.h"

namespace shell {

// What the session runs the battle through; the root owns every part and outlives the session.
struct BattleSessionParts {
    const BattleOptions& options;
    // AppPath: the program folder, ending in "/".
    const std::string& programFolder;
    // The message boxes of start-up, and the random sequence razevezo.Ini's seed re-seeds and the
    // world draws from.
    messages::MessageService& messages;
    vb::Random& random;
    GameSettings& settings;
    DisplayState& display;
    display::Presenter& presenter;
    GraphicsTables& graphics;
    SoundState& sound;
    BuiltinWordList& builtinWords;
    // Filled at start-up: the interface pictures and the version text of the card titles.
    PicIdTable& picIds;
    std::string& gameVersion;
    InputState& input;
    ViewFormModel& view;
    CardState& card;
    world::World& world;
    const UiContext& ui;
    GameLoop& loop;
    // The connection to the relay server (the connect button's lobby and network game).
    net::NetClient& network;
};

class BattleSession {
public:
    explicit BattleSession(const BattleSessionParts& parts) : parts_(parts) {}
    // The word timer stops, and the display is let go if the battle never ended.
    ~BattleSession();
    BattleSession(const BattleSession&) = delete;
    BattleSession& operator=(const BattleSession&) = delete;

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
    int ShowMainMenu() { return shell::ShowMainMenu(parts_.ui); }
    // The connect button: the connect dialog, then the network lobby.
    void StartNetworkGame();

    // Saves the battle settings, releases sound and graphics and ends the process.
    void ExitGame() { EndBattle(true); }
    void ShutdownGame();
    // The one road out of the battle: razevezo.Ini written when asked (the quit button), sound
    // and display released, the desktop given back, output flushed, the process ended with 0.
    void EndBattle(bool saveGameSettings);
    bool ended() const { return ended_; }

    // Seconds since midnight, by the clock or the timer the options give.
    double SystemTimer() const;

    // The word timer's tick: plays the wave of the first word on a tank not yet typed.
    void TimerWord_Timer();

    const BattleSessionParts& parts() const { return parts_; }

private:
    const BattleSessionParts parts_;
    bool ended_ = false;
};

}  // namespace shell
