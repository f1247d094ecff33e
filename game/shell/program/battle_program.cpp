#include "game/shell/program/battle_program.h"

#include <QCoreApplication>
#include <QTime>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "game/shell/data_files/data_files.h"
#include "game/shell/launch/launch.h"
#include "game/shell/network/network_screens.h"
#include "game/world/behaviour/entity_update.h"
#include "game/world/defs/object_defs.h"
#include "game/world/defs/object_imprints.h"
#include "game/world/director/battle_words.h"
#include "game/world/effects/visual_effects.h"
#include "game/world/map/terrain_profiles.h"
#include "game/world/maths/trig_tables.h"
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

BattleProgram::BattleProgram(std::string programFolder, BattleHandover handoverFromTrainer,
                             BattleOptions options)
    : options_(std::move(options)),
      startNetworkGame([this] {
          net::StartNetworkGame(ui_, *network_, settings, card, [this] { loop_->JoinNetworkGame(1); });
      }),
      AppPath(std::move(programFolder)),
      ProgramFolder(AppPath),
      handover(std::move(handoverFromTrainer)),
      PicIDs(NoPictures()),
      settings(SettingsIn(options_.settingsFolder)),
      display(CurrentDisplay()),
      world{.Battle = {.EnglishWavFolder = handover.englishWavFolder}, .Services = OwnWorldServices()},
      gameView_(MakeGameView()),
      presenter_(options_.presenter ? options_.presenter : gameView_.get()),
      qtPump_(QtPumpResting(gameView_.get())),
      pump_(options_.pump ? options_.pump : &qtPump_),
      drawing_(std::make_unique<Drawing>(display, graphics)),
      ui_{&display, &graphics, drawing_.get(), &view, pump_, &soundControl_, &PicIDs, &GameVersion},
      loop_(std::make_unique<GameLoop>(ui_, world, settings.SoundOn)),
      terrain_(std::make_unique<TerrainRenderer>(*drawing_, world, loop_->scroll, loop_->layout)),
      renderer_(MakeRenderer()),
      socket_(std::make_unique<netsock::QtClientSocket>()),
      network_(MakeNetwork()),
      networkLinks_(std::make_unique<NetworkWorldLinks>(*network_, world)),
      buildPanel_(std::make_unique<WorldBuildPanel>(world, *renderer_)),
      ingame_(std::make_unique<InGameInput>(ui_, world, *loop_, MakeInGameLinks())),
      pointer_(std::make_unique<InGamePointer>(ingame_->state(), input)),
      playerPanel_(std::make_unique<WorldPlayerPanel>(world)),
      battleSource_(std::make_unique<WorldBattleSource>(world, handover)),
      frame_(std::make_unique<BattleFrame>(
          ui_, world, loop_->layout, loop_->scroll, loop_->lines,
          FrameLinks{battleSource_.get(), playerPanel_.get(), pointer_.get(), &frameSounds_})) {
    // The links back to parts built after the part that holds them.
    renderer_->painter = frame_.get();
    network_->SetGameEventRunner(networkLinks_.get());
    world.Services.view = loop_.get();
    world.Services.panel = buildPanel_.get();
    world.Services.relay = networkLinks_.get();
    world.Services.selection = &ingame_->selectionLink();
    world.Services.counters = &director_;
    loop_->SetLinks(GameLoopLinks{&battleWorld_, renderer_.get(), network_.get(), ingame_.get()});
    view.OnTimerWord = [this] { TimerWord_Timer(); };
    view.SubmitTypedWord = [this](const std::string& typed) { director_.SubmitTypedWord(typed); };
    view.CheckTaskSwitch = [this] { ingame_->CheckTaskSwitch(); };
    view.WindowDeactivated = [this] { ingame_->WindowDeactivated(); };
}

world::WorldServices BattleProgram::OwnWorldServices() {
    world::WorldServices services;
    services.assets = &assets_;
    services.entities = &entityStore;
    services.messages = &messages_;
    services.sounds = &entitySounds_;
    services.behaviour = &entityUpdater_;
    services.effects = &effectLists_;
    return services;
}

std::unique_ptr<GameView> BattleProgram::MakeGameView() {
    if (options_.presenter)
        return nullptr;
    return std::make_unique<GameView>(view);
}

std::unique_ptr<ShellRenderer> BattleProgram::MakeRenderer() {
    auto renderer = std::make_unique<ShellRenderer>(ui_, loop_->layout, loop_->scroll, card);
    renderer->terrain = terrain_.get();
    return renderer;
}

std::unique_ptr<net::NetClient> BattleProgram::MakeNetwork() {
    auto network = std::make_unique<net::NetClient>(*socket_, *pump_, loop_->lines, settings);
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
        links.windowMinimised = [gameView] {
            return gameView->window() && gameView->window()->isMinimized();
        };
        links.windowShown = [gameView] {
            const ViewForm* w = gameView->window();
            return w && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed() &&
                   w->isActiveWindow();
        };
    }
    links.requestPanelRedraw = [this] { display.PanelRedrawRequested = true; };
    return links;
}

BattleProgram::~BattleProgram() {
    view.OnTimerWord = nullptr;
    view.SubmitTypedWord = nullptr;
    view.CheckTaskSwitch = nullptr;
    view.WindowDeactivated = nullptr;
    world.Services.selection = world::WorldServices{}.selection;
    world.Services.relay = world::WorldServices{}.relay;
    world.Services.panel = world::WorldServices{}.panel;
    world.Services.view = world::WorldServices{}.view;
    view.SetTimerWordEnabled(false);
    if (display.Phase != DisplayPhase::ShutDown)
        ShutdownGraphics(display);
}

void BattleProgram::GameMain() {
    if (!InitGame())
        return;
    ShowLoadingScreen(ui_, card);
    ShowTitleCard(ui_, card);
    for (;;) {
        ClearMouseButtons(input);
        if (!DispatchMainMenu(ShowMainMenu()))
            break;
    }
    ExitGame();
}

bool BattleProgram::DispatchMainMenu(int choice) {
    switch (choice) {
        case kMenuNewGame:
            ShowLoadingScreen(ui_, card);
            loop_->StartNewGame(1, 1, 1);
            return true;
        case kMenuConnect:
            if (startNetworkGame)
                startNetworkGame();
            return true;
        case kMenuAbout:
            ShowCredits(ui_);
            return true;
        case kMenuQuit:
            return false;
        default:
            return true;
    }
}

bool BattleProgram::InitGame() {
    loop_->ComputeScreenLayout();
    world::InitTrigTables(world.Trig);
    ReadCommandLineGame(settings, CommandLineText(options_.arguments), ProgramFolder);
    ReadPatchSettings(settings);
    LoadGameSettings(settings);
    if (!InitDirectDraw(display, *presenter_, settings.UsesSystemMemoryForBackBuffer)) {
        EndBattle(false);
        return false;
    }
    InitDirectSound(sound);
    LoadGameDataFiles();
    LoadInterfacePictures();
    ReadGameVersion();
    return true;
}

void BattleProgram::LoadGameDataFiles() {
    LoadGraphicsLibs(graphics, display);
    LoadPictureDefs(graphics);
    LoadSpriteDefs(graphics);
    LoadMusic(sound);
    text::LineReader imprints = OpenGameDataFile(world::kObjectImprintsFile);
    world::LoadObjectImprints(world, imprints);
    LoadSoundDefs(sound, settings.DataFolder);
    text::LineReader units = OpenGameDataFile(world::kUnitsFile);
    world::LoadObjectDefinitions(world, units);
    text::LineReader profiles = OpenGameDataFile(world::kTerrainProfilesFile);
    world::LoadTerrainProfiles(world, profiles);
    LoadBuiltinWords(builtinWords);
}

void BattleProgram::LoadInterfacePictures() {
    static const char* const kNames[] = {"",
                                         "ControlPanelBackground",
                                         "RadarBackground",
                                         "ProgramBackground",
                                         "MessageWindowPic",
                                         "Font",
                                         "QMOLogoRed",
                                         "InterfaceBackground",
                                         "RadarButton",
                                         "BuildDisabledPic",
                                         "BuildReadyPic",
                                         "INTERFACE_BUTTONLARGE"};
    for (int i = 1; i <= 11; ++i) {
        PicIDs[static_cast<size_t>(i)] =
            i == kPicFontLibrary ? FindGraphicsLib(graphics, kNames[i]) : FindPicture(graphics, kNames[i]);
    }
}

void BattleProgram::ReadGameVersion() {
    GameVersion = shell::ReadGameVersion(settings.MapFileName);
}

void BattleProgram::ShutdownGame() {
    ReleaseDirectSound(sound);
    ShutdownGraphics(display);
    StopMusic(sound);
}

void BattleProgram::EndBattle(bool saveGameSettings) {
    if (ended_)
        return;
    ended_ = true;
    view.SetTimerWordEnabled(false);
    if (saveGameSettings)
        SaveGameSettings(settings);
    ShutdownGame();
    std::fflush(nullptr);
    if (options_.endProcess)
        options_.endProcess(0);
    else
        std::exit(0);
}

double BattleProgram::SystemTimer() const {
    if (options_.systemTimer)
        return options_.systemTimer();
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

void BattleProgram::TimerWord_Timer() {
    for (const world::BattleWord& w : BattleWords) {
        if (w.Assigned != 0 && w.Target != -1) {
            // The file the battle's set-up made for the word; a word that names no file plays
            // nothing.
            const std::string file = world::WordWavePath(EnglishWavFolder, w.Word);
            if (file.empty())
                return;
            sound.SoundDefs[kWordSoundSlot].FileName = file;
            PlaySound(sound, settings.SoundOn, kWordSoundSlot);
            return;
        }
    }
}

std::vector<std::string> ProcessArguments() {
    std::vector<std::string> arguments;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) arguments.push_back(args[i].toStdString());
    return arguments;
}

void RegisterBattleProgram(BattleOptions base) {
    launch::RegisterBattleProgram([base = std::move(base)](BattleHandover handover) {
        BattleOptions options = base;
        options.arguments = ProcessArguments();
        // Lives until the process ends: the battle never returns.
        static BattleProgram* program = nullptr;
        program = new BattleProgram(launch::AppPath(), std::move(handover), std::move(options));
        program->GameMain();
    });
}

}  // namespace shell
