/*
 * Runs the battle from start to end over parts it does not own. GameMain runs InitGame, shows the
 * loading and title cards, then loops over the main menu until quit and leaves through ExitGame.
 * Every way out reaches EndBattle, which ended_ lets run only once. InitGame keeps a fixed order:
 * settings are read before the display opens with their back-buffer choice, and data files load
 * before interface pictures are looked up in them. TimerWord_Timer reads the world's battle words
 * to choose the wave the word sound slot plays.
 */
#include "game/shell/program/battle_session.h"

#include <QTime>
#include <cstdio>
#include <cstdlib>

#include "game/shell/data_files/data_files.h"
#include "game/shell/network/network_screens.h"
#include "game/world/defs/object_defs.h"
#include "game/world/defs/object_imprints.h"
#include "game/world/director/battle_words.h"
#include "game/world/map/terrain_profiles.h"
#include "game/world/maths/trig_tables.h"

namespace shell {

BattleSession::~BattleSession() {
    // The word timer is disabled first so the view starts no tick on a session that is going away.
    // The display is released here only if its phase does not already show it shut down, so it is
    // not released twice.
    parts_.view.SetTimerWordEnabled(false);
    if (parts_.display.Phase != DisplayPhase::ShutDown)
        ShutdownGraphics(parts_.display);
}

void BattleSession::GameMain() {
    if (!InitGame())
        return;
    ShowLoadingScreen(parts_.ui, parts_.card);
    ShowTitleCard(parts_.ui, parts_.card);
    for (;;) {
        // Buttons are cleared before each menu so one still held from the previous screen is not
        // read as a menu click.
        ClearMouseButtons(parts_.input);
        if (!DispatchMainMenu(ShowMainMenu()))
            break;
    }
    // Reached only on quit; ExitGame saves the settings and ends the process.
    ExitGame();
}

bool BattleSession::DispatchMainMenu(int choice) {
    // Every choice but quit, including an unknown one, returns true, so the menu shows again when
    // a game, the lobby or the credits return.
    switch (choice) {
        case kMenuNewGame:
            ShowLoadingScreen(parts_.ui, parts_.card);
            parts_.loop.StartNewGame(1, 1, 1);
            return true;
        case kMenuConnect:
            StartNetworkGame();
            return true;
        case kMenuAbout:
            ShowCredits(parts_.ui);
            return true;
        case kMenuQuit:
            return false;
        default:
            return true;
    }
}

void BattleSession::StartNetworkGame() {
    GameLoop& loop = parts_.loop;
    // The lambda holds the loop by reference and is what the network screens call to join, so the
    // joined game runs from inside them.
    net::StartNetworkGame(parts_.ui, parts_.network, parts_.settings, parts_.card,
                          [&loop] { loop.JoinNetworkGame(1); });
}

bool BattleSession::InitGame() {
    parts_.loop.ComputeScreenLayout();
    world::InitTrigTables(parts_.world.Trig);
    // The command line is read before the patch and settings files. LoadGameSettings takes the
    // random sequence because the settings file's seed re-seeds it.
    ReadCommandLineGame(parts_.settings, CommandLineText(parts_.options.arguments), parts_.programFolder,
                        parts_.messages);
    ReadPatchSettings(parts_.settings, parts_.messages);
    LoadGameSettings(parts_.settings, parts_.random, parts_.messages);
    // A failed display ends the battle without saving settings. If the end routine returns,
    // InitGame returns false and GameMain stops.
    if (!InitDirectDraw(parts_.display, parts_.presenter, parts_.settings.UsesSystemMemoryForBackBuffer,
                        parts_.messages)) {
        EndBattle(false);
        return false;
    }
    InitDirectSound(parts_.sound);
    // Data files load before the interface pictures, which are looked up by name in the loaded
    // graphics tables.
    LoadGameDataFiles();
    LoadInterfacePictures();
    ReadGameVersion();
    return true;
}

void BattleSession::LoadGameDataFiles() {
    GraphicsTables& graphics = parts_.graphics;
    SoundState& sound = parts_.sound;
    world::World& world = parts_.world;
    messages::MessageService& messages = parts_.messages;
    LoadGraphicsLibs(graphics, parts_.display, messages);
    LoadPictureDefs(graphics, messages);
    LoadSpriteDefs(graphics, messages);
    LoadMusic(sound, messages);
    text::LineReader imprints = OpenGameDataFile(world::kObjectImprintsFile, messages);
    world::LoadObjectImprints(world, imprints);
    LoadSoundDefs(sound, parts_.settings.DataFolder, messages);
    text::LineReader units = OpenGameDataFile(world::kUnitsFile, messages);
    world::LoadObjectDefinitions(world, units);
    text::LineReader profiles = OpenGameDataFile(world::kTerrainProfilesFile, messages);
    world::LoadTerrainProfiles(world, profiles);
    LoadBuiltinWords(parts_.builtinWords, messages);
}

void BattleSession::LoadInterfacePictures() {
    // Index 0 is an empty placeholder so each name sits at its pic-id slot. Slots 1 to 11 are
    // filled, and the rest keep the -1 the root gave them.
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
        // The font slot names a graphics library rather than a picture, so it is found with
        // FindGraphicsLib.
        parts_.picIds[static_cast<size_t>(i)] = i == kPicFontLibrary
                                                    ? FindGraphicsLib(parts_.graphics, kNames[i])
                                                    : FindPicture(parts_.graphics, kNames[i]);
    }
}

void BattleSession::ReadGameVersion() {
    // The version comes from the map file the settings name, so this must follow the settings
    // load.
    parts_.gameVersion = shell::ReadGameVersion(parts_.settings.MapFileName);
}

void BattleSession::ShutdownGame() {
    ReleaseDirectSound(parts_.sound);
    ShutdownGraphics(parts_.display);
    StopMusic(parts_.sound);
}

void BattleSession::EndBattle(bool saveGameSettings) {
    // The flag is set before anything else, so a second call returns at once, even when a test's
    // end routine throws.
    if (ended_)
        return;
    ended_ = true;
    parts_.view.SetTimerWordEnabled(false);
    if (saveGameSettings)
        SaveGameSettings(parts_.settings, parts_.random);
    ShutdownGame();
    // Output is flushed before the end routine, which a test may make throw instead of exiting.
    std::fflush(nullptr);
    if (parts_.options.endProcess)
        parts_.options.endProcess(0);
    else
        std::exit(0);
}

double BattleSession::SystemTimer() const {
    if (parts_.options.systemTimer)
        return parts_.options.systemTimer();
    // Milliseconds since midnight over 1000: 12:00:01.500 gives 43201.5. The value falls back to 0
    // at midnight.
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

void BattleSession::TimerWord_Timer() {
    const world::BattleState& battle = parts_.world.Battle;
    for (const world::BattleWord& w : battle.BattleWords) {
        // Only the first word that is assigned and has a target (not -1) counts. The loop returns
        // after it whether or not it had a file, so later words never play on this tick.
        if (w.Assigned != 0 && w.Target != -1) {
            // The file the battle's set-up made for the word; a word that names no file plays
            // nothing.
            const std::string file = world::WordWavePath(battle.EnglishWavFolder, w.Word);
            if (file.empty())
                return;
            // All words share one sound slot, whose file name is overwritten on each tick that
            // plays.
            parts_.sound.SoundDefs[kWordSoundSlot].FileName = file;
            PlaySound(parts_.sound, parts_.settings.SoundOn, kWordSoundSlot);
            return;
        }
    }
}

}  // namespace shell
