/*
 * Exercises AgentController through AgentFixture, which supplies a scratch folder holding the acs
 * folder and save.log, a fake host that logs loads, moves and plays as text, the scripted dialog,
 * and fake message boxes. The groups cover display names and placement arithmetic, start-up
 * through InitMenu, switching and the sex setting, adding a character by copy or in place, and the
 * character's events. Most tests compare the host log and the prompts shown, with TakeLog emptying
 * the log so that each check sees only what came after the last one.
 */
#include "trainer/agent/agent_controller.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "platform/basic/vb.h"
#include "platform/codepage/codepage.h"
#include "trainer/agent/tests/agent_fixture.h"
#include "trainer/core/rwini.h"

namespace trainer {
namespace {

using testing::AgentFixture;
using Kind = messages::testing::FakeMessages::Kind;
using Log = std::vector<std::string>;

TEST(AgentDisplayName, TableAndOtherNames) {
    struct Case {
        const char* file;
        const char* name;
        bool male;
    } cases[] = {
        {"/x/acs/XM.acs", "数码女孩", false},
        {"merlin.ACS", "魔术师", true},
        {" orbat .acs", "机器人", true},
        {"/a/b/Owl.acs", "Owl", true},
        {"Fox", "Fox", true},
        {"a.b.Fox.acs", "a.b.Fox", true},
    };
    for (const Case& c : cases) {
        // male starts at the opposite of the expected value, so each case proves that
        // AcsDisplayName wrote it.
        bool male = !c.male;
        EXPECT_EQ(AgentController::AcsDisplayName(c.file, &male), c.name) << c.file;
        EXPECT_EQ(male, c.male) << c.file;
    }
}

TEST(AgentPlacement, RightAndBottomEdgesOnAn800By600Grid) {
    // Right edge 112 + 400 = 512 of 1024 scales to 400; bottom edge 468 + 300 = 768 of 768 scales
    // to 600.
    EXPECT_EQ(AgentController::AgentLeftOfForm(112, 400, 1024), 400);  // right edge mid-screen
    EXPECT_EQ(AgentController::AgentTopOfForm(468, 300, 768), 600);    // bottom at the screen's bottom
    EXPECT_EQ(AgentController::AgentLeftOfForm(0, 1, 1600), 0);        // 0.5 rounds to even
    EXPECT_EQ(AgentController::AgentLeftOfForm(0, 3, 1600), 2);        // 1.5 rounds to even
}

class AgentMenuBuild : public AgentFixture {};

TEST_F(AgentMenuBuild, ListsFilesSortedWithoutCaseAndLoadsTheSavedCharacter) {
    // The order without regard to case is Merlin, orbat, Owl, XM, which gives the captions;
    // notes.txt and the folder named folder.acs are left out.
    AddFiles({"XM.acs", "Owl.acs", "Merlin.acs", "orbat.ACS", "notes.txt"});
    folder.Write("acs/folder.acs/inner", "x");  // a folder is not a character
    // Index 2 in that order is Owl.
    State().SavedAgentIndex = 2;
    controller.InitMenu(true);

    EXPECT_EQ(controller.AcsMenuCaptions(), (Log{"魔术师", "机器人", "Owl", "数码女孩", "添加卡通人物……"}));
    const auto& list = State().AgentCharacters;
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].AcsPath, folder.File("acs/Merlin.acs"));
    // Merlin and Orbat are male from the table, XM female.
    EXPECT_EQ(list[0].IsMale, -1);
    EXPECT_EQ(list[1].IsMale, -1);
    EXPECT_EQ(list[3].IsMale, 0);
    // Owl is current; without a saved value it reads as female.
    EXPECT_EQ(State().AgentIndex, 2);
    EXPECT_EQ(list[2].IsMale, 0);
    // Only the saved character is tried, so the log holds a single load.
    EXPECT_EQ(TakeLog(),
              (Log{"Unload JL", "Load JL " + folder.File("acs/Owl.acs"), "MoveTo 400,250", "Show"}));
    EXPECT_EQ(controller.CurrentCharacter(), host.current());
    EXPECT_EQ(readingStarts, 1);
    EXPECT_GE(wavPathRefreshes, 1);
    EXPECT_EQ(controller.HelpFile(), State().HelpFilePath);
    EXPECT_TRUE(messages->Boxes().empty());
}

TEST_F(AgentMenuBuild, SavedIndexOutsideTheListTakesTheFirst) {
    AddFiles({"a.acs", "b.acs", "c.acs"});
    // 3 is past the last index 2 and -1 is negative, so both fall back to 0; the list is cleared
    // each round because ListAgentCharacters appends.
    for (auto [saved, expected] : {std::pair{2, 2}, {3, 0}, {-1, 0}, {0, 0}}) {
        State().AgentCharacters.clear();
        State().SavedAgentIndex = saved;
        controller.InitMenu(true);
        EXPECT_EQ(State().AgentIndex, expected) << saved;
    }
}

TEST_F(AgentMenuBuild, NothingHappensWithoutRun) {
    AddFiles({"a.acs"});
    // The default bRun is false.
    controller.InitMenu();
    EXPECT_TRUE(State().AgentCharacters.empty());
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(readingStarts, 0);
}

TEST_F(AgentMenuBuild, WithoutCharacterFilesEverythingGoesOnQuietly) {
    // With an empty acs folder there is one message, and the add item is alone in the menu.
    controller.InitMenu(true);
    EXPECT_EQ(messages->Prompts(Kind::ShowPlain), Log{"没有动画色文件*.acs"});
    EXPECT_EQ(controller.AcsMenuCaptions(), Log{"添加卡通人物……"});
    EXPECT_EQ(controller.CurrentCharacter(), nullptr);
    EXPECT_EQ(readingStarts, 1);
    messages->Clear();

    // After that, every call that would make the character act leaves the host log empty and shows
    // nothing.
    std::string name = "read";
    controller.PlayAgentAnimation(name);
    controller.Agent1_Click("JL", 1, 0, 0, 0);
    for (const char* cmd : {"INTRO", "AUTHOR", "SAYTIME", "FLY", "STOP"}) controller.Agent1_Command(cmd);
    controller.menu_hide_Click();
    controller.Label2_Click();
    controller.ShowIfHidden();
    EXPECT_TRUE(host.log.empty());
    EXPECT_TRUE(messages->Boxes().empty());
}

TEST_F(AgentMenuBuild, AMissingHelpFileIsReported) {
    AddFiles({"XM.acs"});
    State().HelpFilePath = folder.File("help/none.html");
    controller.InitMenu(true);
    EXPECT_EQ(messages->Prompts(Kind::ShowInfo), Log{"帮助文件" + folder.File("help/none.html") + "不存在"});
    EXPECT_EQ(controller.HelpFile(), "");
    EXPECT_NE(controller.CurrentCharacter(), nullptr);
}

TEST_F(AgentMenuBuild, ABrokenCharacterFileLeavesNoCharacterAndOneClearMessage) {
    AddFiles({"XM.acs"});
    // With one file, the fallback loop has no other index to try, so only LoadAndShow's message
    // appears.
    host.broken.insert(folder.File("acs/XM.acs"));
    controller.InitMenu(true);
    auto plain = messages->Prompts(Kind::ShowPlain);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_NE(plain[0].find("XM.acs"), std::string::npos);
    EXPECT_EQ(controller.CurrentCharacter(), nullptr);
    EXPECT_EQ(readingStarts, 1);
}

// The saved character refused (too large, say): the learner is told, and the start-up goes on
// with the next character that loads.
TEST_F(AgentMenuBuild, ARefusedSavedCharacterGivesWayToTheNextThatLoads) {
    // Sorted, this is Merlin 0, Orbat 1, XM 2. The saved Orbat fails; the loop tries Merlin, which
    // fails, skips 1 and loads XM. That gives two messages in this order and AgentIndex 2.
    AddFiles({"Merlin.acs", "Orbat.acs", "XM.acs"});
    State().SavedAgentIndex = 1;
    host.broken = {folder.File("acs/Orbat.acs"), folder.File("acs/Merlin.acs")};
    controller.InitMenu(true);
    auto plain = messages->Prompts(Kind::ShowPlain);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_NE(plain[0].find("Orbat.acs"), std::string::npos);
    EXPECT_NE(plain[1].find("Merlin.acs"), std::string::npos);
    ASSERT_NE(controller.CurrentCharacter(), nullptr);
    EXPECT_EQ(State().AgentIndex, 2);
    EXPECT_EQ(readingStarts, 1);
}

TEST_F(AgentMenuBuild, SexIsReadFromAndWrittenToSaveLog) {
    AddFiles({"Merlin.acs", "XM.acs"});
    // save.log is GBK text.
    folder.Write("save.log", *codepage::Utf8ToGbk("[sex]\r\n魔术师=1\r\n数码女孩=7\r\n"));
    // Start-up loads Merlin (index 0) and reads its 1, so it is male.
    controller.InitMenu(true);
    auto& list = State().AgentCharacters;
    EXPECT_EQ(list[0].IsMale, -1);
    // Switching with readSex loads XM and reads its 7, which counts as female.
    controller.Menu_Acs_Click(1);
    EXPECT_EQ(list[1].IsMale, 0);  // any value other than 1 is female

    // The stored values come from IsMale: -1 is written as "1", 0 as "0".
    list[1].IsMale = -1;
    controller.SaveAgentSex(1);
    list[0].IsMale = 0;
    controller.SaveAgentSex(0);
    rwini ini;
    ini.SpecifyIni(State().SaveLogPath);
    EXPECT_EQ(ini.ReadString("sex", "数码女孩", 255), "1");
    EXPECT_EQ(ini.ReadString("sex", "魔术师", 255), "0");
}

TEST_F(AgentMenuBuild, ChoosingACharacterSwitchesToIt) {
    AddFiles({"Merlin.acs", "XM.acs"});
    controller.InitMenu(true);
    TakeLog();
    controller.Menu_Acs_Click(1);
    EXPECT_EQ(TakeLog(),
              (Log{"Unload JL", "Load JL " + folder.File("acs/XM.acs"), "MoveTo 400,250", "Show"}));
    EXPECT_EQ(State().AgentIndex, 1);
}

class AddCharacter : public AgentFixture {
protected:
    void SetUp() override {
        AddFiles({"Merlin.acs", "XM.acs"});
        folder.Write("elsewhere/Fox.acs", "fox");
        folder.Write("elsewhere/merlin.acs", "another merlin");
        folder.Write("elsewhere/notes.txt", "x");
        controller.InitMenu(true);
        // Entry 0, current after start-up, is set male so that the save made when adding shows up
        // as "1".
        State().AgentCharacters[0].IsMale = -1;
        TakeLog();
        messages->Clear();
        // Reset so that each test counts only its own refreshes.
        wavPathRefreshes = 0;
    }
    // The add item's index, one past the last character.
    int AddIndex() const { return static_cast<int>(State().AgentCharacters.size()); }
};

TEST_F(AddCharacter, YesCopiesTheFileAndMakesItCurrent) {
    dialog.answers.push_back(folder.File("elsewhere/Fox.acs"));
    messages->Answer(true);
    // Yes: the file is copied into acs/, and the copy becomes entry 2 and the current character.
    controller.Menu_Acs_Click(AddIndex());

    const std::string target = folder.File("acs/Fox.acs");
    EXPECT_EQ(folder.Read("acs/Fox.acs"), "fox");
    EXPECT_EQ(messages->Prompts(Kind::AskYesNo),
              Log{"要将此文件\r\n" + folder.File("elsewhere/Fox.acs") + "\r\n复制到\r\n" +
                  folder.File("acs/") + "吗？\r\n这样下次启动则不需重复调入"});
    EXPECT_EQ(controller.AcsMenuCaptions(), (Log{"魔术师", "数码女孩", "Fox", "添加卡通人物……"}));
    const auto& fox = State().AgentCharacters[2];
    EXPECT_EQ(fox.AcsPath, target);
    // The copied entry is recorded as 0, whatever its name.
    EXPECT_EQ(fox.IsMale, 0);
    EXPECT_EQ(State().AgentIndex, 2);
    EXPECT_EQ(TakeLog(), (Log{"Unload JL", "Load JL " + target, "MoveTo 400,250", "Show"}));
    EXPECT_EQ(wavPathRefreshes, 1);
    // The character current until now had its setting written.
    rwini ini;
    ini.SpecifyIni(State().SaveLogPath);
    EXPECT_EQ(ini.ReadString("sex", "魔术师", 255), "1");
    EXPECT_EQ(dialog.filters, Log{"动画精灵角色文件 (*.acs)|*.acs"});
}

TEST_F(AddCharacter, AnyIndexPastTheListAddsAndPointsAtTheNewEntry) {
    dialog.answers.push_back(folder.File("elsewhere/Fox.acs"));
    messages->Answer(true);
    // Index 5 is past the add item, yet the entry lands at 2 and AgentIndex follows it.
    controller.Menu_Acs_Click(AddIndex() + 3);
    ASSERT_EQ(State().AgentCharacters.size(), 3u);
    EXPECT_EQ(State().AgentIndex, 2);
}

TEST_F(AddCharacter, NoUsesTheFileWhereItIsAndKeepsTheIndex) {
    dialog.answers.push_back(folder.File("elsewhere/Fox.acs"));
    // No: nothing is copied, the entry points at the original file and is marked -1, and
    // AgentIndex stays 0 while Fox is shown.
    messages->Answer(false);
    controller.Menu_Acs_Click(AddIndex());
    EXPECT_FALSE(folder.Exists("acs/Fox.acs"));
    const auto& fox = State().AgentCharacters[2];
    EXPECT_EQ(fox.AcsPath, folder.File("elsewhere/Fox.acs"));
    EXPECT_EQ(fox.IsMale, -1);
    EXPECT_EQ(State().AgentIndex, 0);
    EXPECT_EQ(TakeLog(),
              (Log{"Unload JL", "Load JL " + folder.File("elsewhere/Fox.acs"), "MoveTo 400,250", "Show"}));
}

TEST_F(AddCharacter, RefusedChoicesAddNothing) {
    struct Case {
        std::optional<std::string> answer;
        Kind kind;
        std::string message;  // "" for none
    } cases[] = {
        {std::nullopt, Kind::ShowInfo, "请指定一个文件"},
        {std::string(), Kind::ShowInfo, "请指定一个文件"},
        {folder.File("elsewhere/gone.acs"), Kind::ShowPlain, "指定文件不存在"},
        {folder.File("elsewhere/notes.txt"), Kind::ShowInfo, ""},
        {folder.File("elsewhere/merlin.acs"), Kind::ShowInfo,
         "同名动画角色已经存在"},  // same name as entry 0
    };
    // Each case ends before the yes/no question. Cancel and an empty name get the dialog message,
    // a missing file gets its own, notes.txt fails the ACS suffix without a message, and
    // elsewhere/merlin.acs maps to 魔术师, which is already listed.
    for (const Case& c : cases) {
        messages->Clear();
        dialog.answers.push_back(c.answer);
        controller.Menu_Acs_Click(AddIndex());
        EXPECT_EQ(State().AgentCharacters.size(), 2u);
        EXPECT_TRUE(messages->Prompts(Kind::AskYesNo).empty());
        if (c.message.empty()) {
            EXPECT_TRUE(messages->Boxes().empty());
        } else {
            EXPECT_EQ(messages->Prompts(c.kind), Log{c.message});
        }
    }
    EXPECT_TRUE(host.log.empty());
    // Each of the five refusals refreshes the wave paths once.
    EXPECT_EQ(wavPathRefreshes, 5);
}

TEST_F(AddCharacter, AFailedCopyAddsNothing) {
    // A plain file where the acs folder's parent should be makes both the folder creation and the
    // copy fail.
    folder.Write("blocker", "a file where a folder should be");
    State().AcsPath = folder.File("blocker/acs/");
    dialog.answers.push_back(folder.File("elsewhere/Fox.acs"));
    messages->Answer(true);
    controller.Menu_Acs_Click(AddIndex());
    EXPECT_EQ(messages->Prompts(Kind::ShowPlain), Log{"复制不成功"});
    EXPECT_EQ(State().AgentCharacters.size(), 2u);
    // The failed copy returns before any refresh or load.
    EXPECT_EQ(wavPathRefreshes, 0);
    EXPECT_TRUE(host.log.empty());
}

TEST_F(AddCharacter, TheDialogOpensInTheSharedCharacterFolderWhenThereIsOne) {
    // No dialog answers are queued, so both openings are cancelled; on the first, none of the
    // constructor's shared folders exists, so the dialog opens in the fixture's home folder.
    controller.Menu_Acs_Click(AddIndex());
    folder.Write("shared/chars/.keep", "");
    // Only the second of the two entries exists, so the dialog opens there.
    controller.SystemFolders = {folder.File("none"), folder.File("shared/chars")};
    controller.Menu_Acs_Click(AddIndex());
    EXPECT_EQ(dialog.starts, (Log{folder.File("home"), folder.File("shared/chars")}));
}

class AgentEvents : public AgentFixture {
protected:
    void SetUp() override {
        // Show, Hide and Speak are among the host's animations so that the tests can see them
        // filtered out.
        host.animations = {"RestPose", "Show", "Hide", "Speak", "Explain", "Read"};
        AddFiles({"Merlin.acs"});
        controller.InitMenu(true);
        TakeLog();
    }
};

TEST_F(AgentEvents, LeftClickSpeaksOtherButtonsOpenTheMenu) {
    // Button 1 speaks; buttons 2 and 4 open the menu at their points and leave the host log empty.
    host.Click(1, 5, 6);
    EXPECT_EQ(TakeLog(), Log{"Speak 请点击鼠标右键发命令|"});
    host.Click(2, 30, 40);
    host.Click(4, 50, 60);
    EXPECT_EQ(popups, (std::vector<std::pair<int, int>>{{30, 40}, {50, 60}}));
    EXPECT_TRUE(host.log.empty());
}

TEST_F(AgentEvents, CommandsAreMatchedExactly) {
    // NowText replaces the system clock, so the SAYTIME text is fixed.
    controller.NowText = [] { return "2026/12/12 13:00:00"; };
    // Lower case does not match INTRO, so nothing is logged.
    host.Command("intro");
    EXPECT_TRUE(host.log.empty());
    host.Command("INTRO");
    host.Command("SAYTIME");
    host.Command("STOP");
    EXPECT_EQ(TakeLog(),
              (Log{"Play Explain", "Speak My name is Merlin.acs, I think I'm the best one!|", "Play Suggest",
                   "Speak It is now 2026/12/12 13:00:00!|", "StopAll", "Play RestPose"}));
    host.Command("AUTHOR");
    Log log = TakeLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "Play Announce");
    EXPECT_NE(log[1].find(" wrote the program, I think he's great! (^o^)"), std::string::npos);
}

TEST_F(AgentEvents, FlyKeepsTheWholeFigureOnTheScreen) {
    // The bounds assume a 128 x 128 figure: over fifty flights, x stays in 0..896 and y in 0..640.
    controller.SetScreenSize(1024, 768);
    for (int i = 0; i < 50; ++i) {
        host.Command("FLY");
        Log log = TakeLog();
        ASSERT_EQ(log.size(), 1u);
        int x = -1, y = -1;
        ASSERT_EQ(std::sscanf(log[0].c_str(), "MoveTo %d,%d", &x, &y), 2);
        EXPECT_GE(x, 0);
        EXPECT_LE(x, 1024 - 128);
        EXPECT_GE(y, 0);
        EXPECT_LE(y, 768 - 128);
    }
}

TEST_F(AgentEvents, NamedAndRandomAnimations) {
    // Padding and case are removed in place, and READ plays because the list match ignores case;
    // "dance" is not an animation and plays nothing.
    std::string name = "  read ";
    controller.PlayAgentAnimation(name);
    EXPECT_EQ(name, "READ");
    name = "dance";
    controller.PlayAgentAnimation(name);
    EXPECT_EQ(TakeLog(), Log{"Play READ"});

    // Appearing and leaving are not among the random gestures.
    EXPECT_EQ(controller.AgentAnimations, (Log{"RestPose", "Explain", "Read"}));
    std::set<std::string> seen;
    // Two hundred random picks reach all three remaining animations.
    for (int i = 0; i < 200; ++i) {
        name.clear();
        controller.PlayAgentAnimation(name);
    }
    for (const auto& line : TakeLog()) seen.insert(line);
    EXPECT_EQ(seen, (std::set<std::string>{"Play RestPose", "Play Explain", "Play Read"}));

    // One random number is drawn whether or not there is anything to pick.
    controller.AgentAnimations.clear();
    // A copy of the generator advanced by one draw must match the real one after the empty pick.
    vb::Random copy = vb::GlobalRandom();
    copy.Rnd();
    EXPECT_EQ(controller.RandomAnimationName(), "");
    EXPECT_EQ(vb::GlobalRandom().State(), copy.State());
}

TEST_F(AgentEvents, HideStopAndBringBack) {
    // Hide, then stop; the first ShowIfHidden shows the hidden figure, and the second finds it
    // visible and does nothing.
    controller.menu_hide_Click();
    controller.Label2_Click();
    controller.ShowIfHidden();
    controller.ShowIfHidden();  // already visible again
    EXPECT_EQ(TakeLog(), (Log{"Hide", "StopAll", "Show"}));
}

}  // namespace
}  // namespace trainer
