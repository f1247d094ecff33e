/*
 * Checks the settings functions against a temporary folder that acts as the program folder: each
 * test writes save.log byte for byte, calls the code, then compares the file. The fixture resets
 * the shared state and AppPath before and after every test and installs two books. The list row
 * counts that the cases rely on come from those two books. Tests cover a first save into an empty
 * folder and which stored rows are taken or refused. Others cover an oversized file, rank bounds,
 * name encoding and length, keeping unrelated keys, and where SaveRankLevel writes.
 */
#include "trainer/settings/settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/shell/launch/launch.h"
#include "platform/messages/testing/fake_messages.h"
#include "trainer/books/book_list.h"
#include "trainer/core/file_bounds.h"
#include "trainer/core/testing/temp_folder.h"
#include "trainer/core/trainer_state.h"

namespace {

using trainer::BookEntry;
using trainer::BookSelection;
using trainer::SelectionList;
using trainer::State;
using trainer::testing::TempFolder;

class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        trainer::ResetState();
        launch::AppPath().clear();
        lists_.SetBooks({BookEntry{"一", 1, 1000}, BookEntry{"二", 2, 200}});
    }
    void TearDown() override {
        trainer::ResetState();
        launch::AppPath().clear();
    }
    std::string SaveLog() const { return home_.Read("save.log").value_or("<none>"); }

    messages::testing::ScopedFakeMessages messages_;
    TempFolder home_{TempFolder::AsProgramFolder::Yes};
    // Declared after messages_ and home_ because members are built in declaration order and this
    // one uses *messages_.
    BookSelection lists_{State(), *messages_};
};

TEST_F(Settings, FreshFolderLoadsNothingThenSavesTheFiveKeys) {
    EXPECT_EQ(trainer::LoadSettings(State(), lists_), std::nullopt);
    EXPECT_EQ(State().UserName, "");
    // Without save.log nothing is touched, so the name and saved character keep their reset
    // values.
    EXPECT_EQ(State().SavedAgentIndex, 0);
    EXPECT_FALSE(home_.Exists("save.log"));
    // A missing file reads as 0, and reading does not create it.
    EXPECT_EQ(trainer::ReadSaveLogInt(State(), "txsec"), 0);
    EXPECT_FALSE(home_.Exists("save.log"));

    trainer::SaveSettings(State(), lists_);
    // The five keys appear in the order SaveSettings writes them; rows 0, 4 and 0 are the first
    // book's defaults, and the empty name is written as it is.
    EXPECT_EQ(SaveLog(), "[set]\r\nBook=0\r\nunit=4\r\nteam=0\r\nusername=\r\njl=0\r\n");

    auto texts = trainer::LoadSettings(State(), lists_);
    ASSERT_TRUE(texts);
    // The blank name turns into 无名 only on loading; with no zw key RankLevel stays 0, outside 1 to
    // 10, so the title is empty.
    EXPECT_EQ(texts->UserName, "无名");
    EXPECT_EQ(texts->Zw, "");
    EXPECT_EQ(State().UserName, "无名");
    EXPECT_EQ(State().RankLevel, 0);
    EXPECT_EQ(State().SavedAgentIndex, 0);
}

TEST_F(Settings, StoredRowsRestoreBookUnitSizeAndUnit) {
    home_.Write("save.log", "[set]\r\nBook=1\r\nunit=2\r\nteam=3\r\njl=2\r\n");
    ASSERT_TRUE(trainer::LoadSettings(State(), lists_));
    EXPECT_EQ(lists_.Selected(SelectionList::Book), 1);
    EXPECT_EQ(lists_.Selected(SelectionList::Unit), 2);
    EXPECT_EQ(lists_.Rows(SelectionList::Unit)[2], "大队坦克");
    EXPECT_EQ(lists_.Selected(SelectionList::Team), 3);
    ASSERT_TRUE(lists_.ApplyUnitRange());
    EXPECT_EQ(State().BookNumber, 2);
    EXPECT_EQ(State().UnitFirstWord, 61);
    EXPECT_EQ(State().UnitLastWord, 80);
    EXPECT_EQ(State().SavedAgentIndex, 2);
}

TEST_F(Settings, RowsOutsideOneToBelowTheRowCountAreNotRestored) {
    struct Case {
        const char* file;
        int book, unit, team;
    };
    // Rows are restored book first, and each is checked against the list as it stands by then. For
    // book 1 with unit row 1, team 19 is taken and 20 refused. For book 0 with the default unit
    // row, 9 is taken and 10 refused. Keys match whatever their case, and a file without section
    // set changes nothing.
    for (const Case& c : {Case{"[set]\r\nBook=1\r\nunit=0\r\nteam=0\r\n", 1, 4, 0},  // unit 0: default row
                          Case{"[set]\r\nBook=2\r\nunit=9\r\nteam=10\r\n", 0, 4, 0},
                          Case{"[set]\r\nBook=-1\r\nunit=-1\r\nTEAM=9\r\n", 0, 4, 9},
                          Case{"[set]\r\nbook=1\r\nUnit=1\r\nteam=20\r\n", 1, 1, 0},
                          Case{"[set]\r\nbook=1\r\nUnit=1\r\nteam=19\r\n", 1, 1, 19},
                          Case{"[other]\r\nBook=1\r\n", 0, 4, 0}}) {
        SCOPED_TRACE(c.file);
        // Returning to the first book makes each case start from its default rows, whatever the
        // previous case selected.
        lists_.SelectBook(0);
        home_.Write("save.log", c.file);
        trainer::LoadSettings(State(), lists_);
        EXPECT_EQ(lists_.Selected(SelectionList::Book), c.book);
        EXPECT_EQ(lists_.Selected(SelectionList::Unit), c.unit);
        EXPECT_EQ(lists_.Selected(SelectionList::Team), c.team);
    }
    // The last file stores no jl, so the absent value -1 remains.
    EXPECT_EQ(State().SavedAgentIndex, -1);  // no "jl" stored
}

// A book too short for any unit size selects no unit size and no unit: saving then keeps the
// stored ones, and they are restored once the book offers them again.
TEST_F(Settings, AListWithNothingSelectedKeepsItsStoredRow) {
    // Saving rewrites only Book, username and jl here; username now holds the default name that
    // loading put into the state.
    const std::string stored = "[set]\r\nBook=1\r\nunit=2\r\nteam=3\r\nusername=\r\njl=0\r\n";
    home_.Write("save.log", stored);
    lists_.SetBooks({BookEntry{"一", 1, 1000}, BookEntry{"短", 2, 4}});
    ASSERT_TRUE(trainer::LoadSettings(State(), lists_));
    EXPECT_EQ(lists_.Selected(SelectionList::Book), 1);
    EXPECT_EQ(lists_.Selected(SelectionList::Unit), -1);
    EXPECT_TRUE(trainer::SaveSettings(State(), lists_));
    // 无名 in GBK
    EXPECT_EQ(SaveLog(), "[set]\r\nBook=1\r\nunit=2\r\nteam=3\r\nusername=\xCE\xDE\xC3\xFB\r\njl=0\r\n");

    // With the second book at 200 again, the same stored rows fit the lists and are selected.
    lists_.SetBooks({BookEntry{"一", 1, 1000}, BookEntry{"短", 2, 200}});
    ASSERT_TRUE(trainer::LoadSettings(State(), lists_));
    EXPECT_EQ(lists_.Selected(SelectionList::Book), 1);
    EXPECT_EQ(lists_.Selected(SelectionList::Unit), 2);
    EXPECT_EQ(lists_.Selected(SelectionList::Team), 3);
}

// A save.log too large for settings is neither read nor replaced: the rows keep their defaults
// and saving says it failed.
TEST_F(Settings, ASaveLogPastItsBoundIsNeitherReadNorReplaced) {
    home_.WriteSized("save.log", "[set]\r\nBook=1\r\nzw=3\r\n", trainer::kMostSaveLogBytes + 1);
    auto texts = trainer::LoadSettings(State(), lists_);
    ASSERT_TRUE(texts);
    EXPECT_EQ(lists_.Selected(SelectionList::Book), 0);
    EXPECT_EQ(texts->Zw, "");
    EXPECT_EQ(texts->UserName, "无名");
    EXPECT_FALSE(trainer::SaveSettings(State(), lists_));
    EXPECT_EQ(std::filesystem::file_size(home_.File("save.log")), trainer::kMostSaveLogBytes + 1);
    // The unreadable file behaves like one without the key, giving -1 and not the 0 returned when
    // there is no file.
    EXPECT_EQ(trainer::ReadSaveLogInt(State(), "zw"), -1);
}

TEST_F(Settings, RankTitlesAtTheEndsOfTheirRange) {
    // ConvZw only hands out positions 1 to 10, so the first of the eleven titles is never shown,
    // and -1, 0 and 11 give empty text.
    ASSERT_EQ(trainer::RankTitles().size(), 11u);
    EXPECT_EQ(trainer::RankTitles().front(), "上士");
    struct Case {
        int16_t level;
        const char* title;
    };
    for (const Case& c : {Case{-1, ""}, Case{0, ""}, Case{1, "班长"}, Case{2, "代理排长"}, Case{3, "排长"},
                          Case{9, "军长"}, Case{10, "司令"}, Case{11, ""}}) {
        State().RankLevel = c.level;
        EXPECT_EQ(trainer::ConvZw(State()), c.title) << c.level;
    }
}

TEST_F(Settings, StoredRankIsTakenOnlyFromOneToTen) {
    struct Case {
        const char* zw;
        int16_t before, after;
        const char* title;
    };
    // 65539 is 65536 + 3, so narrowing it to 16 bits first would give rank 3; checking the full
    // number refuses it. Non-numbers and an absent key also keep the earlier rank, as the nonzero
    // before values show.
    for (const Case& c :
         {Case{"3", 0, 3, "排长"}, Case{"10", 0, 10, "司令"}, Case{"1", 0, 1, "班长"}, Case{"0", 0, 0, ""},
          Case{"11", 0, 0, ""}, Case{"-3", 0, 0, ""}, Case{"65539", 0, 0, ""}, Case{"abc", 2, 2, "代理排长"},
          Case{nullptr, 4, 4, "连长"}}) {
        SCOPED_TRACE(c.zw ? c.zw : "absent");
        State().RankLevel = c.before;
        // A null zw writes section set with no key at all.
        home_.Write("save.log", c.zw ? std::string("[set]\r\nzw=") + c.zw + "\r\n" : "[set]\r\n");
        auto texts = trainer::LoadSettings(State(), lists_);
        ASSERT_TRUE(texts);
        EXPECT_EQ(State().RankLevel, c.after);
        EXPECT_EQ(texts->Zw, c.title);
    }
}

TEST_F(Settings, ChineseNameRoundTripsAsGbkAndIsCutAtFortyNineBytes) {
    home_.Write("save.log", "[set]\r\nusername=\xD5\xC5\xC8\xFD\r\n");
    auto texts = trainer::LoadSettings(State(), lists_);
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->UserName, "张三");
    // The existing username line keeps its place, and the keys not yet stored are appended after
    // it.
    trainer::SaveSettings(State(), lists_);
    EXPECT_EQ(SaveLog(), "[set]\r\nusername=\xD5\xC5\xC8\xFD\r\nBook=0\r\nunit=4\r\nteam=0\r\njl=0\r\n");

    std::string longName, cut;
    for (int i = 0; i < 30; ++i) longName += "\xBA\xBA";  // 汉
    for (int i = 0; i < 24; ++i) cut += "汉";
    home_.Write("save.log", "[set]\r\nusername=" + longName + "\r\n");
    // 60 bytes are stored. A 49-byte cut would end inside the 25th character, so only the 24 whole
    // ones, 48 bytes, come back.
    EXPECT_EQ(trainer::LoadSettings(State(), lists_)->UserName, cut);

    home_.Write("save.log", "[set]\r\nusername=   \r\n");
    // A name of only spaces counts as blank.
    EXPECT_EQ(trainer::LoadSettings(State(), lists_)->UserName, "无名");
}

TEST_F(Settings, SaveKeepsOtherKeysAndSectionsInPlace) {
    home_.Write("save.log", "[sex]\r\nMerlin=1\r\n\r\n[set]\r\nzw=5\r\nteam=7\r\ntxsec=2000\r\n");
    State().UserName = "李四";
    State().AgentIndex = 3;
    lists_.SelectBook(1);
    lists_.SelectTeam(1);
    // Only team changes in place; zw, txsec and the sex section stay, and the missing keys follow
    // in write order, with unit at the second book's default row 4.
    trainer::SaveSettings(State(), lists_);
    EXPECT_EQ(SaveLog(),
              "[sex]\r\nMerlin=1\r\n\r\n[set]\r\nzw=5\r\nteam=1\r\ntxsec=2000\r\nBook=1\r\nunit=4\r\n"
              "username=\xC0\xEE\xCB\xC4\r\njl=3\r\n");
}

TEST_F(Settings, ReadSaveLogIntDefaultsToSectionSet) {
    home_.Write("save.log", "[set]\r\ntxsec=2500\r\n[sex]\r\n\xD0\xA1\xC3\xF7=0\r\nMerlin=1\r\n");
    // A blank or space-only section means set, and key and section names match whatever their
    // case.
    EXPECT_EQ(trainer::ReadSaveLogInt(State(), "txsec", ""), 2500);
    EXPECT_EQ(trainer::ReadSaveLogInt(State(), "txsec", "   "), 2500);
    EXPECT_EQ(trainer::ReadSaveLogInt(State(), "TXSEC"), 2500);
    EXPECT_EQ(trainer::ReadSaveLogInt(State(), "小明", "sex"), 0);
    EXPECT_EQ(trainer::ReadSaveLogInt(State(), "merlin", "SEX"), 1);
    // A stored 0 reads as 0, while -1 marks a key absent from the named section, even when another
    // section holds it.
    EXPECT_EQ(trainer::ReadSaveLogInt(State(), "Robby", "sex"), -1);
    EXPECT_EQ(trainer::ReadSaveLogInt(State(), "txsec", "sex"), -1);
}

TEST_F(Settings, SaveRankLevelWritesIntoTheBattlesProgramFolder) {
    home_.Write("save.log", "[set]\r\nBook=1\r\nzw=2\r\n");
    State().RankLevel = 7;
    trainer::SaveRankLevel(State());  // before the battle set AppPath: still the program folder
    EXPECT_EQ(SaveLog(), "[set]\r\nBook=1\r\nzw=7\r\n");

    TempFolder battle;
    // Once AppPath names another folder, the rank is written only there, as a new file with the
    // single key; the program folder's file keeps zw=7.
    launch::AppPath() = battle.Path();
    State().RankLevel = 10;
    trainer::SaveRankLevel(State());
    EXPECT_EQ(battle.Read("save.log"), "[set]\r\nzw=10\r\n");
    EXPECT_EQ(SaveLog(), "[set]\r\nBook=1\r\nzw=7\r\n");
}

TEST_F(Settings, StartGameProgramPointsSaveRankLevelAtTheProgramFolder) {
    State().RankLevel = 4;
    launch::StartGameProgram({});  // no battle registered: only sets AppPath
    // With no save.log in the program folder yet, SaveRankLevel creates one holding only zw.
    EXPECT_EQ(launch::AppPath(), home_.Path());
    trainer::SaveRankLevel(State());
    EXPECT_EQ(SaveLog(), "[set]\r\nzw=4\r\n");
}

}  // namespace
