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

BattleProgram::BattleProgram(std::string programFolder, BattleHandover handoverFromTrainer,
                             BattleOptions options)
    : AppPath(std::move(programFolder)),
      handover(std::move(handoverFromTrainer)),
      options_(std::move(options)) {
    ProgramFolder = AppPath;
    EnglishWavFolder = handover.englishWavFolder;
    settings.SettingsFolder = options_.settingsFolder;
    TakeCurrentDisplayMode(display);
    PicIDs.fill(-1);
    if (options_.presenter) {
        presenter_ = options_.presenter;
    } else {
        gameView_ = std::make_unique<GameView>(view);
        presenter_ = gameView_.get();
        GameView* gameView = gameView_.get();
        qtPump_.RestWhile = [gameView] { return gameView->Resting(); };
    }
    pump_ = options_.pump ? options_.pump : &qtPump_;
    drawing_ = std::make_unique<Drawing>(display, graphics);
    ui_.display = &display;
    ui_.graphics = &graphics;
    ui_.drawing = drawing_.get();
    ui_.view = &view;
    ui_.pump = pump_;
    ui_.sound = &soundControl_;
    ui_.picIds = &PicIDs;
    ui_.gameVersion = &GameVersion;
    world.Services.assets = &assets_;
    world.Services.entities = &entityStore;
    world.Services.messages = &messages_;
    world.Services.sounds = &entitySounds_;
    world.Services.behaviour = &entityUpdater_;
    world.Services.effects = &effectLists_;
    loop_ = std::make_unique<GameLoop>(ui_, world, settings.SoundOn);
    renderer_ = std::make_unique<ShellRenderer>(ui_, loop_->layout, loop_->scroll, card);
    socket_ = std::make_unique<netsock::QtClientSocket>();
    network_ = std::make_unique<net::NetClient>(*socket_, *pump_, loop_->lines, settings);
    network_->OnLocalPlayer = [this](int slot) {
        loop_->LocalPlayer = slot;
        battleWorld_.SetLocalPlayer(slot);
    };
    network_->log = [](const std::string& line) { qWarning("network: %s", line.c_str()); };
    networkLinks_ = std::make_unique<NetworkWorldLinks>(*network_, world);
    network_->SetGameEventRunner(networkLinks_.get());
    world.Services.relay = networkLinks_.get();
    terrain_ = std::make_unique<TerrainRenderer>(*drawing_, world, loop_->scroll, loop_->layout);
    renderer_->terrain = terrain_.get();
    buildPanel_ = std::make_unique<WorldBuildPanel>(world, *renderer_);
    frame_ = std::make_unique<BattleFrame>(ui_, world, loop_->layout, loop_->scroll, loop_->lines);
    frame_->links.sounds = &frameSounds_;
    renderer_->painter = frame_.get();
    ingame_ = std::make_unique<InGameInput>(ui_, world, *loop_);
    InGameLinks ingameLinks;
    ingameLinks.renderer = renderer_.get();
    ingameLinks.players = buildPanel_.get();
    ingameLinks.chat = networkLinks_.get();
    if (GameView* gameView = gameView_.get()) {
        ingameLinks.windowMinimised = [gameView] {
            return gameView->window() && gameView->window()->isMinimized();
        };
        ingameLinks.windowShown = [gameView] {
            const ViewForm* w = gameView->window();
            return w && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed() &&
                   w->isActiveWindow();
        };
    }
    ingameLinks.requestPanelRedraw = [this] { display.PanelRedrawRequested = true; };
    ingame_->SetLinks(ingameLinks);
    pointer_ = std::make_unique<InGamePointer>(ingame_->state(), input);
    frame_->links.pointer = pointer_.get();
    playerPanel_ = std::make_unique<WorldPlayerPanel>(world);
    frame_->links.player = playerPanel_.get();
    battleSource_ = std::make_unique<WorldBattleSource>(world, handover);
    frame_->links.battle = battleSource_.get();
    world.Services.selection = &ingame_->selectionLink();
    world.Services.counters = &director_;
    loop_->SetLinks(GameLoopLinks{&battleWorld_, renderer_.get(), network_.get(), ingame_.get()});
    startNetworkGame = [this] {
        net::StartNetworkGame(ui_, *network_, settings, card, [this] { loop_->JoinNetworkGame(1); });
    };
    view.OnTimerWord = [this] { TimerWord_Timer(); };
    view.SubmitTypedWord = [this](const std::string& typed) { director_.SubmitTypedWord(typed); };
    view.CheckTaskSwitch = [this] { ingame_->CheckTaskSwitch(); };
}

BattleProgram::~BattleProgram() {
    view.OnTimerWord = nullptr;
    view.SubmitTypedWord = nullptr;
    view.CheckTaskSwitch = nullptr;
    world.Services.selection = world::WorldServices{}.selection;
    world.Services.relay = world::WorldServices{}.relay;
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
