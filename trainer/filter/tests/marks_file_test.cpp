/*
 * Tests saving and deleting the marks files of book 7 in a temporary folder, with fake messages
 * recording what the learner is told. Unit() builds a unit as word numbers plus marks, and Key()
 * reads one key back through the ini reader. Tests that depend on file permissions run their work
 * in a child process without superuser rights, and they skip when the rights cannot be dropped.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/files/replace_file.h"
#include "platform/testing/unprivileged.h"

#include "platform/messages/testing/fake_messages.h"
#include "trainer/core/file_bounds.h"
#include "trainer/core/rwini.h"
#include "trainer/core/testing/temp_folder.h"
#include "trainer/core/trainer_state.h"
#include "trainer/filter/filter_model.h"
#include "trainer/filter/marks_file.h"

using messages::testing::FakeMessages;
using messages::testing::ScopedFakeMessages;
using trainer::State;
using trainer::testing::TempFolder;

namespace {

class MarksFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        trainer::ResetState();
        State().MarkFolder = home.Path() + "Mark";
        State().BookNumber = 7;
    }
    void TearDown() override { trainer::ResetState(); }

    // Unit `unit` (1-based) of a book with `perUnit` words per unit; every third word marked.
    void Unit(int unit, int perUnit) {
        // Unit(2, 50) covers words 51 to 100.
        State().UnitFirstWord = (unit - 1) * perUnit + 1;
        State().UnitLastWord = unit * perUnit;
        State().ReadingWords.clear();
        for (int i = 0; i < perUnit; ++i) {
            trainer::WordEntry e;
            e.Word = "w" + std::to_string(i);
            // Words 0, 3, 6 and so on of the unit are marked, so in unit two the keys 51, 54, 57
            // and so on hold 1.
            e.Marked = i % 3 == 0 ? -1 : 0;
            State().ReadingWords.push_back(e);
        }
    }

    double Key(int n) {
        trainer::rwini ini;
        ini.SpecifyIni(filter::MarksFilePath(State()));
        // The test expects a key that is not in the file to read as -1 (see Key(101)).
        return ini.ReadInt("mark", std::to_string(n));
    }

    TempFolder home;
    ScopedFakeMessages messages;
};

}  // namespace

TEST_F(MarksFileTest, SavingUnitTwoWritesItsKeysAndLeavesTheOthers) {
    std::string unitOne = "[mark]\r\n";
    for (int n = 1; n <= 50; ++n) unitOne += std::to_string(n) + "=" + (n % 2 ? "1" : "0") + "\r\n";
    home.Write("Mark/7.bak", unitOne);
    Unit(2, 50);
    filter::SaveSkip(State(), *messages);
    EXPECT_EQ(filter::MarksFilePath(State()), home.Path() + "Mark/7.bak");
    const std::string bytes = *home.Read("Mark/7.bak");
    // The new keys go after unit one's lines, so the file's first bytes still equal unitOne.
    EXPECT_EQ(bytes.substr(0, unitOne.size()), unitOne);  // keys 1 to 50 untouched
    // n - 51 is the word's index in the unit, so this matches the i % 3 rule of Unit().
    for (int n = 51; n <= 100; ++n) EXPECT_EQ(Key(n), (n - 51) % 3 == 0 ? 1 : 0) << n;
    EXPECT_EQ(Key(101), -1);

    // Saving again replaces the values in place.
    for (auto& w : State().ReadingWords) w.Marked = 0;
    filter::SaveSkip(State(), *messages);
    for (int n = 51; n <= 100; ++n) EXPECT_EQ(Key(n), 0) << n;
    // The size stays the same because each one-character value is replaced in place and no key is
    // added.
    EXPECT_EQ(home.Read("Mark/7.bak")->size(), bytes.size());
    EXPECT_TRUE(messages->Boxes().empty());
}

TEST_F(MarksFileTest, SavingMakesTheFolderOrSaysItCannot) {
    Unit(1, 5);
    filter::SaveSkip(State(), *messages);  // the folder is made
    EXPECT_EQ(Key(1), 1);
    EXPECT_EQ(Key(2), 0);

    // The file named blocker makes it impossible to create a folder below it, so SaveSkip must
    // report that it cannot make the path.
    home.Write("blocker", "a file where the folder should be");
    State().MarkFolder = home.Path() + "blocker/Mark";
    filter::SaveSkip(State(), *messages);
    EXPECT_EQ(messages->Prompts(FakeMessages::Kind::ShowPlain),
              std::vector<std::string>{"不能建立路径 标记不能保存"});
    EXPECT_EQ(State().ReadingWords[0].Marked, -1);  // marks in memory stay
}

// Run as an ordinary user: the superuser reads any file, so a child process drops its rights.
TEST_F(MarksFileTest, SavingNeverReplacesAMarksFileThatCannotBeRead) {
    const std::string unitOne = "[mark]\r\n1=1\r\n2=1\r\n";
    home.Write("Mark/7.bak", unitOne);
    const std::string path = home.Path() + "Mark/7.bak";
    // The owner can write but not read, so the read fails for a reason other than size and the
    // learner must get MarksNotWritten rather than MarksTooLarge.
    chmod(path.c_str(), 0200);  // writable, not readable
    Unit(2, 5);
    const auto result = platform_testing::RunUnprivileged({home.Path()}, [&]() -> std::string {
        filter::SaveSkip(State(), *messages);
        if (messages->Prompts(FakeMessages::Kind::ShowPlain) != std::vector{filter::MarksNotWritten(path)})
            return "the learner was not told once that the marks were not saved";
        return {};
    });
    // A result with no value means the child could not drop its rights; an empty string means
    // every check inside it passed.
    if (!result)
        GTEST_SKIP() << "cannot drop to an ordinary user here";
    EXPECT_EQ(*result, "");
    chmod(path.c_str(), 0644);
    EXPECT_EQ(*home.Read("Mark/7.bak"), unitOne);  // unit one's marks are still there
}

// A marks file larger than any book's marks is refused unread: the learner is told it cannot be
// read, and the file stays as it was.
TEST_F(MarksFileTest, SavingNeverReplacesAMarksFileTooLargeToRead) {
    std::string blankLines = "[mark]\r\n1=1\r\n";
    // The file is two bytes larger than kMostMarksBytes and holds only blank lines after one key,
    // so its size alone is what makes it refused.
    blankLines.resize(trainer::kMostMarksBytes + 2, '\n');
    for (size_t i = 14; i < blankLines.size(); i += 2) blankLines[i] = '\r';
    home.Write("Mark/7.bak", blankLines);
    const std::string path = home.Path() + "Mark/7.bak";
    Unit(2, 5);
    filter::SaveSkip(State(), *messages);
    EXPECT_EQ(messages->Prompts(FakeMessages::Kind::ShowPlain), std::vector{filter::MarksTooLarge(path)});
    EXPECT_EQ(filter::MarksTooLarge(path),
              "无法读取标记文件 " + path + "（文件太大，超过 16 MB），标记没有保存");
    EXPECT_TRUE(*home.Read("Mark/7.bak") == blankLines);
}

// A marks file that cannot be replaced (a full disk, a read-only file, a read-only marks
// folder): the learner is told once with the file's path, and the file stays as it was.
TEST_F(MarksFileTest, AFailedSaveIsToldOnceAndKeepsTheFile) {
    const std::string unitOne = "[mark]\r\n1=1\r\n2=1\r\n";
    const std::string path = home.Path() + "Mark/7.bak";
    const std::vector<std::string> told = {filter::MarksNotWritten(path)};
    EXPECT_NE(told[0].find(path), std::string::npos);
    Unit(2, 50);

    home.Write("Mark/7.bak", unitOne);
    {
        // The replaced write call stores at most 20 bytes and then fails with ENOSPC, imitating a
        // disk that fills during the write; the file must still hold unitOne afterwards.
        files::ScopedReplaceCalls diskFull({[](int fd, const void* data, size_t size) -> ssize_t {
                                                (void)::write(fd, data, std::min<size_t>(size, 20));
                                                errno = ENOSPC;
                                                return -1;
                                            },
                                            {},
                                            {}});
        filter::SaveSkip(State(), *messages);
    }
    EXPECT_EQ(messages->Prompts(FakeMessages::Kind::ShowPlain), told);
    EXPECT_EQ(*home.Read("Mark/7.bak"), unitOne);

    messages->Clear();
    // A read-only file must produce the same single message and keep its bytes.
    chmod(path.c_str(), 0444);
    filter::SaveSkip(State(), *messages);
    EXPECT_EQ(messages->Prompts(FakeMessages::Kind::ShowPlain), told);
    chmod(path.c_str(), 0644);
    EXPECT_EQ(*home.Read("Mark/7.bak"), unitOne);

    // A read-only program folder: the marks folder is there but takes no files.
    messages->Clear();
    std::filesystem::remove(path);
    // Once the file is removed, the read-only folder means SaveSkip would have to create a new
    // file there.
    chmod((home.Path() + "Mark").c_str(), 0555);
    const auto result = platform_testing::RunUnprivileged({home.Path()}, [&]() -> std::string {
        filter::SaveSkip(State(), *messages);
        if (messages->Prompts(FakeMessages::Kind::ShowPlain) != told)
            return "the learner was not told once that the marks were not saved";
        return {};
    });
    if (!result)
        GTEST_SKIP() << "cannot drop to an ordinary user here";
    EXPECT_EQ(*result, "");
    chmod((home.Path() + "Mark").c_str(), 0755);
    EXPECT_FALSE(home.Exists("Mark/7.bak"));
    // The folder must hold no entries at all, so the failed save left neither the marks file nor
    // any other file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.Path() + "Mark"),
                            std::filesystem::directory_iterator()),
              0);
    EXPECT_EQ(State().ReadingWords[0].Marked, -1);  // marks in memory stay
}

TEST_F(MarksFileTest, DeleteCurrentClearsMarksEvenWithoutAFile) {
    Unit(1, 6);
    filter::FilterModel model(State(), *messages);
    // With no file, DeleteMark reports nothing and still clears every mark in memory.
    model.DeleteMark();  // no file: nothing deleted, marks still cleared
    for (const auto& w : State().ReadingWords) EXPECT_EQ(w.Marked, 0);
    Unit(1, 6);
    filter::SaveSkip(State(), *messages);
    // The file of another book must survive the deletion of book 7's marks.
    home.Write("Mark/8.bak", "[mark]\r\n1=1\r\n");
    model.DeleteMark();
    EXPECT_FALSE(home.Exists("Mark/7.bak"));
    EXPECT_TRUE(home.Exists("Mark/8.bak"));
    EXPECT_TRUE(messages->Boxes().empty());
}

TEST_F(MarksFileTest, DeleteAllMakesOnePassAndReportsAFailureOnce) {
    for (const char* name : {"Mark/1.bak", "Mark/2.BAK", "Mark/3.bak", "Mark/notes.txt"})
        home.Write(name, "x");
    Unit(1, 3);
    std::vector<std::string> tried;
    // The removal records each name it is given and fails only on 2.BAK.
    auto failOnTwo = [&](const std::string& path) {
        tried.push_back(std::filesystem::path(path).filename().string());
        if (path.ends_with("2.BAK"))
            return false;
        return filter::RemoveFile(path);
    };
    filter::FilterModel model(State(), *messages);
    model.DeleteMarkAll(failOnTwo);
    // Sorted order puts 1.bak before 2.BAK, and the failure on 2.BAK ends the pass, so 3.bak is
    // never tried.
    EXPECT_EQ(tried, (std::vector<std::string>{"1.bak", "2.BAK"}));
    EXPECT_EQ(messages->Prompts(FakeMessages::Kind::ShowPlain),
              std::vector<std::string>{"标记文件" + home.Path() + "Mark/2.BAK不能删除"});
    EXPECT_TRUE(home.Exists("Mark/3.bak"));
    for (const auto& w : State().ReadingWords) EXPECT_EQ(w.Marked, 0);

    messages->Clear();
    // With the real RemoveFile, the second pass deletes 2.BAK and 3.bak and leaves notes.txt.
    EXPECT_EQ(filter::DeleteAllMarks(State(), *messages), 2);
    EXPECT_FALSE(home.Exists("Mark/2.BAK"));
    EXPECT_TRUE(home.Exists("Mark/notes.txt"));
    // With no .bak file left, the result is 0 and no message is shown.
    EXPECT_EQ(filter::DeleteAllMarks(State(), *messages), 0);  // none left, no folder trouble
    EXPECT_TRUE(messages->Boxes().empty());
}

// Run as an ordinary user: a read-only folder does not stop the superuser from deleting.
TEST_F(MarksFileTest, DeleteAllWithAReadOnlyFolderReportsOnce) {
    home.Write("Mark/1.bak", "x");
    home.Write("Mark/2.bak", "x");
    // Without superuser rights no file can be deleted from a folder with mode 0555, so the first
    // file fails, the failure is reported once, and the pass stops.
    chmod((home.Path() + "Mark").c_str(), 0555);
    const auto result = platform_testing::RunUnprivileged({home.Path()}, [&]() -> std::string {
        if (filter::DeleteAllMarks(State(), *messages) != 0)
            return "a file was deleted from a read-only folder";
        if (messages->Prompts(FakeMessages::Kind::ShowPlain).size() != 1u)
            return "the failure was not reported exactly once";
        return {};
    });
    if (!result)
        GTEST_SKIP() << "cannot drop to an ordinary user here";
    EXPECT_EQ(*result, "");
    chmod((home.Path() + "Mark").c_str(), 0755);
    EXPECT_TRUE(home.Exists("Mark/1.bak"));
    EXPECT_TRUE(home.Exists("Mark/2.bak"));
}
