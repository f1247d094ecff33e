#include "game/shell/program/battle_program.h"

#include <QCoreApplication>
#include <QWindow>

#include "game/shell/launch/launch.h"
#include "platform/basic/vb.h"
#include "platform/messages/messages.h"
#include "platform/socket/qt_client_socket.h"

namespace shell {

namespace {

PicIdTable NoPictures() {
    PicIdTable ids{};
    ids.fill(-1);
    return ids;
}

GameSettings SettingsIn(const std::string& folder) {
    GameSettings settings;
    settings.SettingsFolder = folder;
    return settings;
}

// The display mode the trainer chose.
DisplayState CurrentDisplay() {
    DisplayState display;
    TakeCurrentDisplayMode(display);
    return display;
}

QtEventPump QtPumpResting(GameView* gameView) {
    QtEventPump pump;
    if (gameView)
        pump.RestWhile = [gameView] { return gameView->Resting(); };
    return pump;
}

}  // namespace

GameWindowHooks::GameWindowHooks(ViewFormModel& view, BattleSession& session, world::BattleDirector& director,
                                 InGameInput& ingame)
    : view_(view) {
    view.OnTimerWord = [&session] { session.TimerWord_Timer(); };
    view.SubmitTypedWord = [&director](const std::string& typed) { director.SubmitTypedWord(typed); };
    view.CheckTaskSwitch = [&ingame] { ingame.CheckTaskSwitch(); };
    view.WindowDeactivated = [&ingame] { ingame.WindowDeactivated(); };
}

GameWindowHooks::~GameWindowHooks() {
    view_.OnTimerWord = nullptr;
    view_.SubmitTypedWord = nullptr;
    view_.CheckTaskSwitch = nullptr;
    view_.WindowDeactivated = nullptr;
}

BattleProgram::BattleProgram(std::string programFolder, audio::Mixer& mixer,
                             BattleHandover handoverFromTrainer, BattleOptions options)
    : options_(std::move(options)),
      // The battle's one look-up of the process's message service and random sequence, when the
      // caller hands in none.
      messages_(options_.messages ? *options_.messages : messages::Messages()),
      random_(options_.random ? *options_.random : vb::GlobalRandom()),
      programFolder_(std::move(programFolder)),
      handover_(std::move(handoverFromTrainer)),
      picIds_(NoPictures()),
      settings_(SettingsIn(options_.settingsFolder)),
      display_(CurrentDisplay()),
      sound_(mixer),
      world_{.Battle = {.EnglishWavFolder = handover_.englishWavFolder}, .Services = OwnWorldServices()},
      gameView_(MakeGameView()),
      presenter_(options_.presenter ? options_.presenter : gameView_.get()),
      qtPump_(QtPumpResting(gameView_.get())),
      pump_(options_.pump ? options_.pump : &qtPump_),
      drawing_(std::make_unique<Drawing>(display_, graphics_)),
      ui_{&display_, &graphics_, drawing_.get(), &view_, pump_, &soundControl_, &picIds_, &gameVersion_},
      loop_(std::make_unique<GameLoop>(ui_, world_, settings_.SoundOn)),
      terrain_(std::make_unique<TerrainRenderer>(*drawing_, world_, loop_->scroll, loop_->layout)),
      renderer_(std::make_unique<ShellRenderer>(ui_, loop_->layout, loop_->scroll, card_, terrain_.get())),
      socket_(std::make_unique<netsock::QtClientSocket>()),
      network_(MakeNetwork()),
      networkLinks_(std::make_unique<NetworkWorldLinks>(*network_, world_)),
      buildPanel_(std::make_unique<WorldBuildPanel>(world_, *renderer_)),
      ingame_(std::make_unique<InGameInput>(ui_, world_, *loop_, MakeInGameLinks())),
      pointer_(std::make_unique<InGamePointer>(ingame_->state(), input_)),
      playerPanel_(std::make_unique<WorldPlayerPanel>(world_)),
      battleSource_(std::make_unique<WorldBattleSource>(world_, handover_)),
      frame_(std::make_unique<BattleFrame>(
          ui_, world_, loop_->layout, loop_->scroll, loop_->lines,
          FrameLinks{battleSource_.get(), playerPanel_.get(), pointer_.get(), &frameSounds_})),
      session_(SessionParts()) {
    // The pairs of parts that point at each other, each connected once both stand.
    // The renderer and the frame: the renderer has the frame paint the battle, and the frame draws
    // the in-game input's selection and drag box, which asks the renderer to redraw the panel.
    renderer_->painter = frame_.get();
    // The network client and its event runner: the runner sends and receives through the client,
    // which runs every game event the relay server sends through the runner.
    network_->SetGameEventRunner(networkLinks_.get());
    // The world and the parts that serve it, each of which acts on the world: the game loop keeps
    // its view, the build panel its control panel, the network its relay, the in-game input its
    // selection and the director its counters. (The entity store is given to the world when it is
    // built, and the battle world plugs its players in itself.)
    world_.Services.view = loop_.get();
    world_.Services.panel = buildPanel_.get();
    world_.Services.relay = networkLinks_.get();
    world_.Services.selection = &ingame_->selectionLink();
    world_.Services.counters = &director_;
    // The game loop and its links: the battle world, the renderer, the network client and the
    // in-game input each read the loop's layout, scroll or message lines, or drive the loop.
    loop_->SetLinks(GameLoopLinks{&battleWorld_, renderer_.get(), network_.get(), ingame_.get()});
}

BattleProgram::~BattleProgram() = default;

world::WorldServices BattleProgram::OwnWorldServices() {
    world::WorldServices services;
    services.assets = &assets_;
    services.entities = &entityStore_;
    services.messages = &worldMessages_;
    services.random = &random_;
    services.sounds = &entitySounds_;
    services.behaviour = &entityUpdater_;
    services.effects = &effectLists_;
    return services;
}

std::unique_ptr<GameView> BattleProgram::MakeGameView() {
    if (options_.presenter)
        return nullptr;
    return std::make_unique<GameView>(view_);
}

std::unique_ptr<net::NetClient> BattleProgram::MakeNetwork() {
    auto network = std::make_unique<net::NetClient>(*socket_, *pump_, loop_->lines, settings_);
    // The network client and the game loop: the client tells the loop and the battle world which
    // player this machine is, and the loop polls the client every turn.
    network->OnLocalPlayer = [this](int slot) {
        loop_->LocalPlayer = slot;
        battleWorld_.SetLocalPlayer(slot);
    };
    network->log = [](const std::string& line) { qWarning("network: %s", line.c_str()); };
    return network;
}

InGameLinks BattleProgram::MakeInGameLinks() {
    InGameLinks links;
    links.renderer = renderer_.get();
    links.players = buildPanel_.get();
    links.chat = networkLinks_.get();
    if (GameView* gameView = gameView_.get()) {
        links.windowShown = [gameView] {
            const ViewForm* w = gameView->window();
            return w && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed() &&
                   w->isActiveWindow();
        };
    }
    links.requestPanelRedraw = [this] { display_.PanelRedrawRequested = true; };
    return links;
}

BattleSessionParts BattleProgram::SessionParts() {
    return BattleSessionParts{
        .options = options_,
        .programFolder = programFolder_,
        .messages = messages_,
        .random = random_,
        .settings = settings_,
        .display = display_,
        .presenter = *presenter_,
        .graphics = graphics_,
        .sound = sound_,
        .builtinWords = builtinWords_,
        .picIds = picIds_,
        .gameVersion = gameVersion_,
        .input = input_,
        .view = view_,
        .card = card_,
        .world = world_,
        .ui = ui_,
        .loop = *loop_,
        .network = *network_,
    };
}

std::vector<std::string> ProcessArguments() {
    std::vector<std::string> arguments;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) arguments.push_back(args[i].toStdString());
    return arguments;
}

void RegisterBattleProgram(audio::Mixer& mixer, BattleOptions base) {
    launch::RegisterBattleProgram([&mixer, base = std::move(base)](BattleHandover handover) {
        BattleOptions options = base;
        options.arguments = ProcessArguments();
        // Lives until the process ends: the battle never returns.
        static BattleProgram* program = nullptr;
        program = new BattleProgram(launch::AppPath(), mixer, std::move(handover), std::move(options));
        program->session().GameMain();
    });
}

}  // namespace shell
