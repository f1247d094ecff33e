/*
 * Tests that drive BootController without its Qt view, through BootFixture. The fixture provides a
 * program folder of sample books, recorded hook calls, a count of settings writes and a fake
 * message service whose yes/no answer each test sets in advance. The tests cover the choices
 * start-up makes from defaults and from save.log, the settings writes on Escape and how a failed
 * write is reported, the two roads into the battle and the stages refused there, the character's
 * menu, and the stage arithmetic of GameLevelOf. Each test starts the controller with
 * Boot_Form_Load before any other call.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "trainer/boot/tests/boot_fixture.h"
#include "trainer/core/rwini.h"

namespace trainer::testing {
namespace {

using ::testing::ElementsAre;
using Kind = messages::testing::FakeMessages::Kind;

class BootControllerTest : public BootFixture {};

TEST_F(BootControllerTest, FreshStartSelectsTheDefaultsAndBringsTheCharacterInLast) {
    ASSERT_TRUE(boot.Boot_Form_Load());
    const BookSelection& lists = boot.Lists();
    EXPECT_EQ(lists.Selected(SelectionList::Book), 0);
    // The first sample book has 12 words: two unit sizes, so the highest of rows 4..0 is row 1.
    EXPECT_THAT(lists.Rows(SelectionList::Unit), ElementsAre("小队坦克", "中队坦克"));
    EXPECT_EQ(lists.Selected(SelectionList::Unit), 1);
    EXPECT_THAT(lists.Rows(SelectionList::Team), ElementsAre("第1中队坦克", "第2中队坦克"));
    EXPECT_EQ(lists.Selected(SelectionList::Team), 0);
    EXPECT_THAT(boot.ResolutionRows(), ElementsAre("320x200", "640x400", "640x480", "800x600"));
    // Row 3 is the default mode, 800x600.
    EXPECT_EQ(boot.ResolutionRow(), 3);
    EXPECT_THAT(boot.GateRows(), ElementsAre("1", "2", "3"));
    // The default stage text "3" means GameLevel 2 once it reaches the battle.
    EXPECT_EQ(boot.GateText(), "3");
    EXPECT_EQ(boot.TxtUserName(), "");
    EXPECT_EQ(boot.TxtZw(), "");

    const TrainerState& s = State();
    EXPECT_EQ(s.BookNumber, 1);
    EXPECT_EQ(s.UnitFirstWord, 1);
    EXPECT_EQ(s.UnitLastWord, 10);
    EXPECT_EQ(s.ReadingWords.size(), 10u);
    EXPECT_EQ(s.SaveLogPath, folder.File("save.log"));
    EXPECT_EQ(s.MarkFolder, folder.File("Mark"));
    EXPECT_EQ(s.AcsPath, folder.File("acs/"));
    EXPECT_EQ(s.ShotWavPath, folder.File("wavfire/MTW_004.wav"));
    EXPECT_EQ(s.BlastWavPath, folder.File("wavfire/bao.wav"));
    // InitMenu comes last and sees the 10 words of the loaded unit, so reading starts with a unit
    // in place.
    EXPECT_THAT(calls, ElementsAre("LoadVoiceSet", "FindVoiceIndex mike", "FindVoiceIndex mary",
                                   "FindVoiceIndex chinese", "InitMenu true with 10 words"));
    // The recording hooks return the default index they are given, so 2, 3 and 0 are the defaults
    // the controller passes for each voice.
    EXPECT_EQ(s.MaleVoiceIndex, 2);
    EXPECT_EQ(s.FemaleVoiceIndex, 3);
    EXPECT_EQ(s.ChineseVoiceIndex, 0);  // the first load with no Chinese voice falls back to 0
    EXPECT_TRUE(messages->Boxes().empty());
}

// save.log stores zero-based rows. Book=1 is the second book (BookNumber 2), and unit row 2 gives
// 20-word units, so team row 3 covers words 3*20+1 = 61 through 80. zw=3 shows the rank "排长", and
// an empty username shows "无名".
TEST_F(BootControllerTest, SavedSettingsChooseBookUnitSizeUnitRankAndName) {
    folder.Write("save.log", "[set]\r\nBook=1\r\nunit=2\r\nteam=3\r\nzw=3\r\nusername=\r\njl=0\r\n");
    ASSERT_TRUE(boot.Boot_Form_Load());
    const BookSelection& lists = boot.Lists();
    EXPECT_EQ(lists.Selected(SelectionList::Book), 1);
    EXPECT_EQ(lists.Rows(SelectionList::Unit)[2], "大队坦克");
    EXPECT_EQ(lists.Selected(SelectionList::Unit), 2);
    EXPECT_EQ(lists.Selected(SelectionList::Team), 3);
    EXPECT_EQ(State().BookNumber, 2);
    EXPECT_EQ(State().UnitFirstWord, 61);
    EXPECT_EQ(State().UnitLastWord, 80);
    EXPECT_EQ(State().ReadingWords.size(), 20u);
    EXPECT_EQ(boot.TxtZw(), "排长");
    EXPECT_EQ(boot.TxtUserName(), "无名");
}

// A start with a word book shorter than book.txt says (too short for any unit size) tells the
// learner, and leaving keeps the stored unit size and unit in save.log for when the book is whole.
TEST_F(BootControllerTest, AShortBookKeepsTheLearnersPlaceInSaveLog) {
    const std::string whole = ShippedFile("word/book2.txt");
    size_t fourWords = 0;
    // Each pass moves past one CRLF, so 8 lines are kept; the message counts them as 4 words, two
    // lines to a word.
    for (int line = 0; line < 8; ++line) fourWords = whole.find("\r\n", fourWords) + 2;
    folder.Write("word/book2.txt", whole.substr(0, fourWords));
    folder.Write("save.log", "[set]\r\nBook=1\r\nunit=2\r\nteam=3\r\n");
    boot.Boot_Form_Load();
    EXPECT_EQ(boot.Lists().Selected(SelectionList::Book), 1);
    EXPECT_TRUE(boot.Lists().Rows(SelectionList::Unit).empty());
    ASSERT_EQ(messages->Prompts(Kind::ShowInfo).size(), 1u);
    EXPECT_NE(messages->Prompts(Kind::ShowInfo)[0].find("只读到 4 个"), std::string::npos);
    // The answer is set before the Escape. Both writes keep unit 2 and team 3 even though the unit
    // list is empty.
    messages->Answer(true);
    boot.Boot_Form_KeyDown(kKeyEscape);
    EXPECT_EQ(saves, 2);
    rwini ini;
    ini.SpecifyIni(folder.File("save.log"));
    EXPECT_EQ(ini.ReadString("set", "Book", 50), "1");
    EXPECT_EQ(ini.ReadString("set", "unit", 50), "2");
    EXPECT_EQ(ini.ReadString("set", "team", 50), "3");
}

// With book.txt gone, start-up fails before InitMenu runs, and the application is ended once.
TEST_F(BootControllerTest, WithoutABookListTheLearnerIsToldAndTheApplicationEnds) {
    std::filesystem::remove(folder.File("book.txt"));
    EXPECT_FALSE(boot.Boot_Form_Load());
    EXPECT_EQ(messages->Prompts(Kind::ShowInfo).size(), 1u);
    EXPECT_EQ(Count("EndApplication"), 1);
    EXPECT_EQ(Count("InitMenu true with 0 words"), 0);
}

// "No" writes the settings once and neither ends nor closes; the defaults written are book row 0,
// unit row 1 and team row 0.
TEST_F(BootControllerTest, EscAnsweredNoWritesTheSettingsOnceAndKeepsTheWindow) {
    ASSERT_TRUE(boot.Boot_Form_Load());
    calls.clear();
    messages->Answer(false);
    boot.Boot_Form_KeyDown(kKeyEscape);
    EXPECT_THAT(messages->Prompts(Kind::AskYesNo), ElementsAre(kExitQuestion));
    EXPECT_EQ(saves, 1);
    EXPECT_THAT(calls, ElementsAre("SaveSettings"));
    rwini ini;
    ini.SpecifyIni(folder.File("save.log"));
    EXPECT_EQ(ini.ReadString("set", "Book", 50), "0");
    EXPECT_EQ(ini.ReadString("set", "unit", 50), "1");
    EXPECT_EQ(ini.ReadString("set", "team", 50), "0");
}

TEST_F(BootControllerTest, EscAnsweredYesWritesTheSettingsTwiceAndEnds) {
    ASSERT_TRUE(boot.Boot_Form_Load());
    calls.clear();
    messages->Answer(true);
    boot.Boot_Form_KeyDown(kKeyEscape);
    EXPECT_EQ(saves, 2);
    EXPECT_THAT(calls, ElementsAre("SaveSettings", "SaveSettings", "EndApplication"));
    EXPECT_TRUE(folder.Exists("save.log"));
}

// A program folder that keeps no settings (here a save.log without write permission): the
// learner is told once, with the file, however often leaving saves.
TEST_F(BootControllerTest, SettingsThatCannotBeWrittenAreToldOnceWithTheirPath) {
    // The first Escape (No) writes once and reports the failure. The second (Yes) writes twice
    // more but says nothing new, giving 3 writes, a single failure box, and the file left as the
    // test wrote it.
    ASSERT_TRUE(boot.Boot_Form_Load());
    folder.Write("save.log", "[set]\r\nBook=2\r\n");
    ASSERT_EQ(::chmod(folder.File("save.log").c_str(), 0444), 0);
    messages->Answer(false);
    boot.Boot_Form_KeyDown(kKeyEscape);
    messages->Answer(true);
    boot.Boot_Form_KeyDown(kKeyEscape);
    EXPECT_EQ(saves, 3);
    EXPECT_EQ(Count("EndApplication"), 1);
    const std::string told = "设置文件 " + folder.File("save.log") + " 写入失败，设置没有保存";
    EXPECT_THAT(messages->Shown(), ElementsAre(told, kExitQuestion, kExitQuestion));
    EXPECT_THAT(messages->Prompts(Kind::ShowPlain), ElementsAre(told));
    EXPECT_EQ(folder.Read("save.log"), "[set]\r\nBook=2\r\n");
}

TEST_F(BootControllerTest, SettingsWrittenAreNotTold) {
    ASSERT_TRUE(boot.Boot_Form_Load());
    messages->Answer(true);
    boot.Boot_Form_KeyDown(kKeyEscape);
    EXPECT_THAT(messages->Shown(), ElementsAre(kExitQuestion));
    EXPECT_TRUE(folder.Exists("save.log"));
}

// Only Escape leads to the exit; Enter on the window neither writes the settings nor asks
// anything.
TEST_F(BootControllerTest, OtherKeysDoNotClose) {
    ASSERT_TRUE(boot.Boot_Form_Load());
    boot.Boot_Form_KeyDown(kKeyEnter);
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(messages->Boxes().empty());
}

// The stage text typed, the resolution row, the GameLevel expected and the screen size of that
// row.
struct EnterCase {
    const char* stage;
    int row;
    int16_t level;
    int16_t width, height;
};

class EnterButtonTest : public BootFixture, public ::testing::WithParamInterface<EnterCase> {};

// No question is asked on this road. With 10-word units the second team covers words 11 to 20,
// taken from the lists without pressing CmdOk.
TEST_P(EnterButtonTest, HandsLevelModeAndUnitToTheBattleWithoutAQuestion) {
    const EnterCase& c = GetParam();
    ASSERT_TRUE(boot.Boot_Form_Load());
    GiveCharacter();
    RegisterBattle();
    calls.clear();
    // The second unit is chosen but not loaded: the enter button takes the lists as they stand.
    boot.Lists().SelectTeam(1);
    boot.SetGateText(c.stage);
    boot.SetResolutionRow(c.row);
    boot.EnterProgramButton_Click();

    EXPECT_EQ(State().GameLevel, c.level);
    const launch::DisplayMode& mode = launch::CurrentDisplayMode();
    EXPECT_EQ(mode.ScreenWidth, c.width);
    EXPECT_EQ(mode.ScreenHeight, c.height);
    EXPECT_EQ(mode.ColorDepth, 16);
    EXPECT_TRUE(boot.LeavingForGame);
    EXPECT_TRUE(messages->Boxes().empty());
    EXPECT_THAT(calls, ElementsAre("SaveSettings", "SaveSettings", "Battle"));
    EXPECT_THAT(characterLog, ElementsAre("Hide"));
    EXPECT_EQ(State().BookNumber, 1);
    EXPECT_EQ(State().UnitFirstWord, 11);
    EXPECT_EQ(State().UnitLastWord, 20);
    EXPECT_EQ(State().UnitIndex, 1);
    // The battle is handed the same unit and stage.
    EXPECT_EQ(handover.choice.GameLevel, c.level);
    EXPECT_EQ(handover.choice.BookNumber, 1);
    EXPECT_EQ(handover.choice.UnitFirstWord, 11);
    EXPECT_EQ(handover.choice.UnitLastWord, 20);
    EXPECT_EQ(handover.shotWavPath, folder.File("wavfire/MTW_004.wav"));
    EXPECT_EQ(handover.blastWavPath, folder.File("wavfire/bao.wav"));
}

// " 2 " shows that surrounding spaces are accepted (stage 2, level 1). "2.5" gives 1.5, which
// rounds half to even to level 2.
INSTANTIATE_TEST_SUITE_P(Modes, EnterButtonTest,
                         ::testing::Values(EnterCase{"3", 2, 2, 640, 480}, EnterCase{"1", 0, 0, 320, 200},
                                           EnterCase{"2", 1, 1, 640, 400}, EnterCase{"3", 3, 2, 800, 600},
                                           EnterCase{" 2 ", 3, 1, 800, 600},
                                           EnterCase{"2.5", 3, 2, 800, 600}));

// Each refused stage shows only the stage message; nothing is saved, the character stays, and the
// screen mode stays at the default 800 wide.
TEST_F(BootControllerTest, StagesTheBattleDoesNotKnowAreRefused) {
    ASSERT_TRUE(boot.Boot_Form_Load());
    GiveCharacter();
    RegisterBattle();
    calls.clear();
    for (const char* stage : {"4", "0", "-1", "abc", "", "99999999999"}) {
        SCOPED_TRACE(stage);
        messages->Clear();
        boot.SetGateText(stage);
        boot.EnterProgramButton_Click();
        EXPECT_THAT(messages->Prompts(Kind::ShowInfo), ElementsAre(kBadStageMessage));
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(characterLog.empty());
    EXPECT_FALSE(boot.LeavingForGame);
    EXPECT_EQ(launch::CurrentDisplayMode().ScreenWidth, 800);
}

// With no battle registered, the hand-over saves twice and ends the application, and AppPath is
// left at the program folder.
TEST_F(BootControllerTest, WithoutABattleTheEnterButtonSavesAndEndsCleanly) {
    ASSERT_TRUE(boot.Boot_Form_Load());
    calls.clear();
    boot.EnterProgramButton_Click();
    EXPECT_THAT(calls, ElementsAre("SaveSettings", "SaveSettings", "EndApplication"));
    EXPECT_EQ(launch::AppPath(), folder.Path());
}

class ModeListTest : public BootFixture, public ::testing::WithParamInterface<bool> {};

// Book row 2 is chosen but not loaded, so the battle gets the unit loaded at start-up (book 1,
// words 1 to 10), and resolution row 0 gives 320x200.
TEST_P(ModeListTest, StartsWithTheLoadedUnitAndTheStageAsItStands) {
    ASSERT_TRUE(boot.Boot_Form_Load());
    GiveCharacter();
    RegisterBattle();
    calls.clear();
    boot.Lists().SelectBook(2);  // chosen, not loaded
    boot.SetResolutionRow(0);
    if (GetParam())
        boot.ResolutionSelectionList_KeyDown(kKeyEnter);
    else
        boot.ResolutionSelectionList_DblClick();
    EXPECT_EQ(State().GameLevel, 0);  // "3" in the stage box is not taken on this road
    EXPECT_EQ(launch::CurrentDisplayMode().ScreenWidth, 320);
    EXPECT_EQ(launch::CurrentDisplayMode().ScreenHeight, 200);
    EXPECT_EQ(State().BookNumber, 1);
    EXPECT_EQ(State().UnitLastWord, 10);
    EXPECT_THAT(characterLog, ElementsAre("Hide"));
    EXPECT_THAT(calls, ElementsAre("SaveSettings", "SaveSettings", "Battle"));
}

INSTANTIATE_TEST_SUITE_P(DoubleClickOrEnter, ModeListTest, ::testing::Bool());

// The character is moved beside the window before every question. Answered yes, this road writes
// twice and ends without closing through the window.
TEST_F(BootControllerTest, EndProgramAsksBesideTheWindow) {
    ASSERT_TRUE(boot.Boot_Form_Load());
    calls.clear();
    messages->Answer(false);
    boot.menu_endapp_Click();
    EXPECT_THAT(calls, ElementsAre("MoveCharacterBesideWindow"));
    EXPECT_THAT(messages->Prompts(Kind::AskYesNo), ElementsAre(kEndAppQuestion));

    calls.clear();
    messages->Answer(true);
    boot.menu_endapp_Click();
    EXPECT_THAT(calls,
                ElementsAre("MoveCharacterBesideWindow", "SaveSettings", "SaveSettings", "EndApplication"));
    EXPECT_EQ(messages->Prompts(Kind::AskYesNo).size(), 2u);  // never the window's own question
}

// menu_selbook_Click has an empty body, so it records nothing.
TEST_F(BootControllerTest, HelpShowsTheMainWindowThenTheReadmeAndChooseBookDoesNothing) {
    ASSERT_TRUE(boot.Boot_Form_Load());
    calls.clear();
    boot.menu_selbook_Click();
    EXPECT_TRUE(calls.empty());
    boot.menu_help_Click();
    EXPECT_THAT(calls, ElementsAre("ShowMainWindow", "ShowReadmeModal"));
}

// Book row 2 has 100-word units, so team row 3 covers words 301 to 400. A filled EnglishWav shows
// that the unit's waves were pointed at during the load.
TEST_F(BootControllerTest, ConfirmingTheBookLoadsTheChosenUnit) {
    ASSERT_TRUE(boot.Boot_Form_Load());
    boot.Lists().SelectBook(2);
    boot.Lists().SelectTeam(3);
    boot.CmdOk_Click();
    EXPECT_EQ(State().BookNumber, 3);
    EXPECT_EQ(State().UnitFirstWord, 301);
    EXPECT_EQ(State().UnitLastWord, 400);
    ASSERT_EQ(State().ReadingWords.size(), 100u);
    EXPECT_FALSE(State().ReadingWords[0].EnglishWav.empty());
}

// "3.6" gives 2.6, which rounds to 3, stage 4, and is refused. "0.4" gives -0.6, which rounds to
// -1, and is refused too.
TEST(GameLevelOf, TakesTheLeadingNumberMinusOneRoundedHalfToEven) {
    EXPECT_EQ(BootController::GameLevelOf("1"), 0);
    EXPECT_EQ(BootController::GameLevelOf("3abc"), 2);
    EXPECT_EQ(BootController::GameLevelOf("1.5"), 0);  // 0.5 rounds to 0
    EXPECT_EQ(BootController::GameLevelOf("3.5"), 2);  // 2.5 rounds to 2
    EXPECT_EQ(BootController::GameLevelOf("3.6"), std::nullopt);
    EXPECT_EQ(BootController::GameLevelOf("0.4"), std::nullopt);
}

}  // namespace
}  // namespace trainer::testing
