/*
 * Carries the start-up window's events onto the trainer state, the book and unit lists, the
 * message service and the host hooks. Loading takes one save.log reading to set paths and voice
 * indices, load the book list, fill the screen-mode and stage rows, restore settings and load the
 * chosen unit's words. Both ways into the game go through StartGame. StartGame sets the display,
 * closes the main window with LeavingForGame set so no exit question is asked, and hands the state
 * to the battle. Closing paths all call Save, which warns about an unwritable settings file only
 * once.
 */
#include "trainer/boot/boot_controller.h"

#include <cmath>
#include <utility>

#include "game/shell/launch/launch.h"
#include "platform/basic/vb.h"
#include "platform/character/character.h"
#include "platform/files/program_folder.h"
#include "platform/messages/messages.h"
#include "trainer/boot/battle_handover.h"
#include "trainer/core/trainer_state.h"
#include "trainer/settings/save_log.h"
#include "trainer/settings/settings.h"
#include "trainer/words/word_loading.h"

namespace trainer {
namespace {

constexpr int kDefaultResolutionRow = 3;  // 800x600
constexpr int kDefaultGateRow = 2;        // stage 3
// Passed as the colour depth whenever a screen mode is applied for the game.
constexpr int kColourDepth = 16;

}  // namespace

// Built once on first use. Its order defines the resolution rows, so a row index names the same
// mode here and in StartGame.
const std::vector<ScreenMode>& ScreenModes() {
    static const std::vector<ScreenMode> modes = {
        {"320x200", 320, 200}, {"640x400", 640, 400}, {"640x480", 640, 480}, {"800x600", 800, 600}};
    return modes;
}

// Each path is the folder with a fixed tail appended directly, so folder must already end in its
// separator.
void SetProgramPaths(TrainerState& s, const std::string& folder) {
    s.SaveLogPath = SaveLogIn(folder);
    s.AcsPath = folder + "acs/";
    s.MarkFolder = folder + "Mark";
    s.HelpFilePath = folder + "help/wordhelp.html";
    s.ShotWavPath = folder + "wavfire/MTW_004.wav";
    s.BlastWavPath = folder + "wavfire/bao.wav";
}

BootController::BootController(const CharacterSource& character, const VoiceSource& voices, BootHooks& hooks,
                               TrainerState& state, messages::MessageService& messages,
                               WaveProgressMaker progress)
    : character_(character),
      voices_(voices),
      hooks_(hooks),
      state_(state),
      messages_(messages),
      progress_(std::move(progress)),
      lists_(state, messages) {}

void BootController::SetResolutionRow(int row) {
    // Accepts -1 for no row or any existing row; anything else leaves the current row. Before
    // loading there are no rows, so only -1 is accepted.
    if (row >= -1 && row < static_cast<int>(resolutionRows_.size()))
        resolutionRow_ = row;
}

std::optional<int16_t> BootController::GameLevelOf(const std::string& gateText) {
    // The range is checked before rounding, so infinities, NaN and large values never reach the
    // integer conversion. For example, "3" gives Round(2) = 2, "1" gives 0, and "4" gives 3, which
    // is refused.
    double stage = vb::Val(gateText);
    if (!std::isfinite(stage) || stage < -1 || stage > 5)
        return std::nullopt;
    double level = static_cast<double>(vb::Round(stage - 1));
    if (level < 0 || level > 2)
        return std::nullopt;
    return static_cast<int16_t>(level);
}

bool BootController::Boot_Form_Load() {
    // Every setting start-up takes from save.log comes from one reading of it.
    const SaveLogReading reading;
    TrainerState& s = state_;
    const std::string folder = files::ProgramFolder();
    hooks_.CloseMenu();
    SetProgramPaths(s, folder);
    hooks_.LoadVoiceSet();
    auto find = [this](const char* name, int fallback) { return hooks_.FindVoiceIndex(name, fallback); };
    s.MaleVoiceIndex = find("mike", 2);
    s.FemaleVoiceIndex = find("mary", 3);
    s.ChineseVoiceIndex = find("chinese", -1);

    // The unit sizes stand since the lists were made; the book list selects its first book.
    if (!lists_.LoadBookList()) {
        End();
        return false;
    }

    resolutionRows_.clear();
    for (const ScreenMode& mode : ScreenModes()) resolutionRows_.push_back(mode.Caption);
    resolutionRow_ = kDefaultResolutionRow;
    gateRows_ = {"1", "2", "3"};
    gateText_ = gateRows_[kDefaultGateRow];

    // Settings that give no texts leave both text fields as they were.
    if (auto texts = LoadSettings(s, lists_)) {
        txtZw_ = texts->Zw;
        txtUserName_ = texts->UserName;
    }
    hooks_.CloseMenu();
    // Words are loaded only when the selected book offers a loadable unit.
    if (auto choice = ChosenUnit())
        LoadUnitWords(s, messages_, *choice, voices_.CurrentVoices(), progress_);
    hooks_.InitMenu(true);
    return true;
}

std::optional<UnitChoice> BootController::ChosenUnit() const {
    if (!lists_.HasLoadableUnit())
        return std::nullopt;
    int book = lists_.Selected(SelectionList::Book);
    UnitChoice choice;
    // The choice carries the book's own number from book.txt, not its row, and the selected team
    // row as the unit index.
    choice.BookNumber = lists_.Books()[static_cast<size_t>(book >= 0 ? book : 1)].Number;
    choice.WordsPerUnit = state_.WordsPerUnit;
    choice.UnitIndex = lists_.Selected(SelectionList::Team);
    return choice;
}

void BootController::CmdOk_Click() {
    const std::optional<UnitChoice> choice = ChosenUnit();
    if (!choice)
        return;
    // Reading is held while the words load and resumed from the first word on both exits, with any
    // exception passed on after the resume.
    hooks_.HoldReading();
    try {
        trainer::CmdOk_Click(state_, messages_, *choice, voices_.CurrentVoices(), progress_);
    } catch (...) {
        hooks_.ReadFromFirstWord();
        throw;
    }
    hooks_.ReadFromFirstWord();
}

void BootController::HideCharacter() {
    if (agent::Character* c = character_.CurrentCharacter())
        c->Hide();
}

void BootController::EnterProgramButton_Click() {
    std::optional<int16_t> level = GameLevelOf(gateText_);
    if (!level) {
        // An unusable stage text stops here, before the character is hidden or the unit range is
        // applied.
        messages_.ShowInfo(kBadStageMessage);
        return;
    }
    HideCharacter();
    // Copies the chosen unit into the state that the battle's hand-over reads. If no unit is
    // loadable, the state keeps the last unit applied.
    lists_.ApplyUnitRange();
    state_.GameLevel = *level;
    StartGame(resolutionRow_);
}

void BootController::ResolutionSelectionList_DblClick() {
    if (resolutionRow_ < 0)
        return;
    // This path applies no unit range or stage, so the game gets the state as it stands.
    HideCharacter();
    StartGame(resolutionRow_);
}

void BootController::ResolutionSelectionList_KeyDown(int keyCode) {
    if (keyCode == kKeyEnter)
        ResolutionSelectionList_DblClick();
}

void BootController::StartGame(int row) {
    if (row < 0 || row >= static_cast<int>(ScreenModes().size()))
        return;
    // A nonzero LeavingForGame makes Boot_Form_QueryUnload return Close without asking the
    // learner.
    LeavingForGame = -1;
    const ScreenMode& mode = ScreenModes()[static_cast<size_t>(row)];
    launch::SetDisplayResolution(mode.Width, mode.Height, kColourDepth);
    CloseMainWindow();
    // The battle ends the application itself; while there is none, the trainer ends here, its
    // settings saved by the closing.
    if (!launch::StartGameProgram(TrainerBattleHandover(state_, voices_)))
        End();
}

void BootController::CloseMainWindow() {
    // When the host closes the window itself, its own close path runs; otherwise the query and
    // unload steps run here directly.
    if (hooks_.CloseWindow())
        return;
    if (Boot_Form_QueryUnload() == CloseAnswer::Close)
        Boot_Form_Unload();
}

void BootController::Boot_Form_KeyDown(int keyCode) {
    if (keyCode == kKeyEscape)
        CloseMainWindow();
}

BootController::CloseAnswer BootController::Boot_Form_QueryUnload() {
    // Saved before asking, so a cancelled exit still keeps the settings.
    Save();
    if (LeavingForGame)
        return CloseAnswer::Close;
    if (!messages_.AskYesNo(kExitQuestion))
        return CloseAnswer::Cancel;
    Save();
    End();
    return CloseAnswer::Ended;
}

void BootController::Boot_Form_Unload() {
    Save();
    hooks_.Unloaded();
}

void BootController::menu_endapp_Click() {
    hooks_.MoveCharacterBesideWindow();
    if (!messages_.AskYesNo(kEndAppQuestion))
        return;
    Boot_Form_Unload();
    Save();
    End();
}

void BootController::menu_closecd_Click() {
    hooks_.CloseMenu();
}
void BootController::menu_filter_Click() {
    hooks_.ShowFilter();
}
void BootController::menu_tx_Click() {
    hooks_.ShowDictation();
}
void BootController::menu_setvoice_Click() {
    hooks_.ShowCharacterSettings();
}
void BootController::menu_about_Click() {
    hooks_.ShowAbout();
}

void BootController::menu_help_Click() {
    hooks_.ShowMainWindow();
    hooks_.ShowReadmeModal();
}

void BootController::Command1_Click() {
    hooks_.ShowReadmeModeless();
}
void BootController::Command2_Click() {
    hooks_.ShowVoiceSet();
}

void BootController::Label2_Click() {
    if (agent::Character* c = character_.CurrentCharacter())
        c->StopAll();
}

void BootController::Save() {
    // Leaving saves more than once; a program folder that keeps nothing is told only the first time.
    if (!hooks_.SaveSettings(lists_) && !toldSettingsNotWritten_) {
        // Set on the first failure, so later failed saves stay silent.
        toldSettingsNotWritten_ = true;
        messages_.ShowPlain(SettingsNotWritten(SaveLogFile(state_)));
    }
}
void BootController::End() {
    hooks_.EndApplication();
}

}  // namespace trainer
