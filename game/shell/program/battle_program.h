#pragma once
// The battle's composition root: builds every part of the battle in order and connects them, then
// hands them to the session that runs the battle (battle_session.h). It runs nothing itself.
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
#include "game/shell/network/net_client.h"
#include "game/shell/program/battle_director_link.h"
#include "game/shell/program/battle_options.h"
#include "game/shell/program/battle_session.h"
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

// The game window's events, joined to the parts that answer them: the word timer to the session,
// a typed word to the director, the key check and the lost keyboard to the in-game input. Undone
// first when the battle goes, so that the window, which goes after those parts, never calls into
// one that is gone.
class GameWindowHooks {
public:
    GameWindowHooks(ViewFormModel& view, BattleSession& session, world::BattleDirector& director,
                    InGameInput& ingame);
    ~GameWindowHooks();
    GameWindowHooks(const GameWindowHooks&) = delete;
    GameWindowHooks& operator=(const GameWindowHooks&) = delete;

private:
    ViewFormModel& view_;
};

// Every part is built in the order of the members below, each from the parts before it, and is
// given its links in its constructor. Only the pairs of parts that point at each other are
// connected once both stand (see the constructor): the world and the parts that serve it, the game
// loop and its links, the network client and its event runner, the network client and the game
// loop it tells the local player, the renderer and the frame it paints, and the game window and
// the parts that answer its events.
class BattleProgram {
public:
    // programFolder is AppPath: the program folder, ending in "/". The battle's sounds play through
    // mixer, the process's. handover is what the trainer passes to the battle.
    BattleProgram(std::string programFolder, audio::Mixer& mixer, BattleHandover handover,
                  BattleOptions options);
    ~BattleProgram();
    BattleProgram(const BattleProgram&) = delete;
    BattleProgram& operator=(const BattleProgram&) = delete;

    // What runs the battle: start-up, menus, the word timer and exit.
    BattleSession& session() { return session_; }

    // The parts, for tests and tools.
    // The learner's choice (stage and post kept up to date), the laser's and words' waves, and
    // the trainer's services.
    BattleHandover& handover() { return handover_; }
    GameSettings& settings() { return settings_; }
    DisplayState& display() { return display_; }
    GraphicsTables& graphics() { return graphics_; }
    SoundState& sound() { return sound_; }
    const PicIdTable& picIds() const { return picIds_; }
    const std::string& gameVersion() const { return gameVersion_; }
    world::World& world() { return world_; }
    InputState& input() { return input_; }
    ViewFormModel& view() { return view_; }
    CardState& card() { return card_; }
    const UiContext& ui() const { return ui_; }
    GameLoop& loop() { return *loop_; }
    InGameInput& ingame() { return *ingame_; }
    ShellRenderer& renderer() { return *renderer_; }
    TerrainRenderer& terrain() { return *terrain_; }
    // What the battle draws into each frame.
    BattleFrame& frame() { return *frame_; }
    // The connection to the relay server (chat, game events, the game loop's poll).
    net::NetClient& network() { return *network_; }
    world::BattleDirector& director() { return director_; }

private:
    world::WorldServices OwnWorldServices();
    std::unique_ptr<GameView> MakeGameView();
    std::unique_ptr<net::NetClient> MakeNetwork();
    InGameLinks MakeInGameLinks();
    BattleSessionParts SessionParts();

    BattleOptions options_;
    // The message service and the random sequence every part of the battle is handed.
    messages::MessageService& messages_;
    vb::Random& random_;
    std::string programFolder_;
    BattleHandover handover_;
    std::string gameVersion_;
    PicIdTable picIds_;
    GameSettings settings_;
    DisplayState display_;
    GraphicsTables graphics_;
    SoundState sound_;
    BuiltinWordList builtinWords_;

    // What the world asks of the shell, built before the world that is given them.
    ShellSound soundControl_{sound_};
    ShellAssets assets_{graphics_, sound_};
    ShellMessages worldMessages_{messages_};
    ShellEntitySounds entitySounds_{sound_, settings_.SoundOn};
    world::EntityUpdater entityUpdater_;
    world::EffectListsLink effectLists_;

    world::World world_;
    world::EntityStoreLink entityStore_{world_};  // map generation makes real entities
    InputState input_;
    ViewFormModel view_{input_};
    CardState card_;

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
    ShellFrameSounds frameSounds_{sound_, settings_.SoundOn};
    std::unique_ptr<BattleFrame> frame_;
    BattleSession session_;
    ProgramDirectorShell directorShell_{session_, handover_};
    world::BattleDirector director_{world_, directorShell_};
    ProgramBattleWorld battleWorld_{world_, handover_.choice, director_};
    GameWindowHooks windowHooks_{view_, session_, director_, *ingame_};
};

// The process's command line after the program's own name.
std::vector<std::string> ProcessArguments();

// Registers the battle with the launcher: StartGameProgram then runs a BattleProgram's session
// over the program folder and mixer with the trainer's hand-over and the process's command line
// (ProcessArguments), which ends the process.
// `base` gives the other options (tests give a presenter, a pump and an end of their own).
void RegisterBattleProgram(audio::Mixer& mixer, BattleOptions base = {});

}  // namespace shell
