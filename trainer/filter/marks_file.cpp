/*
 * Keeps the marks files of the books in the marks folder. SaveSkip merges the current unit's marks
 * into the book's file with one read and one write, and the two delete functions remove either the
 * current book's file or every .bak file in the folder. Every failure reaches the learner through
 * messages. Each path is built from the same trimmed folder name.
 */
#include "trainer/filter/marks_file.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/basic/vb.h"
#include "platform/files/read_file.h"
#include "platform/ini/profile.h"
#include "trainer/core/file_bounds.h"
#include "trainer/core/rwini.h"
#include "trainer/filter/marks_merge.h"

namespace filter {
namespace fs = std::filesystem;

namespace {

// Trailing slashes are dropped so that exactly one separator comes before the file name:
// "home/Mark//" gives "home/Mark". A lone "/" is kept.
std::string Folder(const trainer::TrainerState& state) {
    std::string folder = state.MarkFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

std::string MarksFilePath(const trainer::TrainerState& state) {
    return Folder(state) + "/" + std::to_string(state.BookNumber) + ".bak";
}

void SaveSkip(const trainer::TrainerState& state, messages::MessageService& messages) {
    const std::string folder = Folder(state);
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        fs::create_directories(folder, ec);
    // The folder is checked again because create_directories can fail, for example when a file
    // stands where the folder should be; in that case nothing is written and the marks in memory
    // stay as they are.
    if (!fs::is_directory(folder, ec)) {
        messages.ShowPlain(std::string(kCannotMakeFolder) + kMarksNotSaved);
        return;
    }
    // One read and one write of the file for the whole unit: a unit of thousands of words must
    // not rewrite the file once per word.
    const std::string path = MarksFilePath(state);
    std::vector<MarkValue> values;
    values.reserve(state.ReadingWords.size());
    for (size_t i = 0; i < state.ReadingWords.size(); ++i) {
        // Keys are word numbers in the book, summed in int64_t, and any nonzero Marked writes "1".
        // With UnitFirstWord 11 and Marked values 0, -1, 0, the keys are 11=0, 12=1, 13=0.
        values.push_back({std::to_string(int64_t{state.UnitFirstWord} + static_cast<int64_t>(i)),
                          state.ReadingWords[i].Marked != 0 ? "1" : "0"});
    }
    std::string before;
    bool saved = false;
    if (fs::exists(path, ec)) {
        // The file holds the marks of every other unit of the book: never replace one that
        // could not be read.
        files::FileBytes bytes = files::ReadFileBytes(path, trainer::kMostMarksBytes);
        if (bytes.TooLarge()) {
            messages.ShowPlain(MarksTooLarge(path));
            return;
        }
        // A read that fails for any reason other than size leaves saved false, so the learner is
        // told MarksNotWritten and the file is not touched.
        if (bytes) {
            before = std::move(*bytes);
            saved = ini::WriteFileBytes(path, MergeMarks(before, values));
        }
    } else {
        saved = ini::WriteFileBytes(path, MergeMarks(before, values));
    }
    if (!saved)
        messages.ShowPlain(MarksNotWritten(path));
}

std::string MarksTooLarge(const std::string& path) {
    return "无法读取标记文件 " + path + "（" + trainer::TooLargeNote(trainer::kMostMarksBytes) +
           "），标记没有保存";
}

std::string MarksNotWritten(const std::string& path) {
    return "标记文件 " + path + " " + trainer::kIniWriteFailed + "，标记没有保存";
}

bool RemoveFile(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    return !fs::exists(path, ec);
}

void DeleteCurrentMarks(const trainer::TrainerState& state, messages::MessageService& messages,
                        const FileRemover& remove) {
    const std::string path = MarksFilePath(state);
    std::error_code ec;
    // A missing file is not an error: nothing is removed and no message is shown.
    if (fs::is_regular_file(path, ec) && !remove(path)) {
        messages.ShowPlain("标记文件" + path + "不能删除");
    }
}

int DeleteAllMarks(const trainer::TrainerState& state, messages::MessageService& messages,
                   const FileRemover& remove) {
    std::vector<std::string> found;
    std::error_code ec;
    // If the folder is missing or cannot be read, the loop ends with ec set, so the result is 0
    // and nothing is reported.
    for (fs::directory_iterator it(Folder(state), ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        // The pattern "*.bak" matches without regard to case.
        const std::string name = it->path().filename().string();
        if (name.size() > 4 && vb::UCase(name.substr(name.size() - 4)) == ".BAK")
            found.push_back(it->path().string());
    }
    // The paths are sorted so the pass always runs in path order. A failure stops at the same file
    // every time, and the files after it are not tried.
    std::sort(found.begin(), found.end());
    int deleted = 0;
    for (const std::string& path : found) {
        if (!remove(path)) {
            messages.ShowPlain("标记文件" + path + "不能删除");
            break;
        }
        ++deleted;
    }
    return deleted;
}

}  // namespace filter
