#include "trainer/books/book_list.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "cipher/word_line.h"
#include "platform/basic/vb.h"
#include "platform/files/program_folder.h"
#include "platform/files/read_file.h"
#include "platform/text/line_reader.h"
#include "trainer/core/file_bounds.h"

namespace trainer {
namespace {

constexpr const char* kFormationNames = "小队,中队,大队,排,连,营,团,旅,师,集团军";
constexpr const char* kFormationSizes = "5,10,20,30,100,300,600,1500,3000,8000";
constexpr int kDefaultUnitRow = 4;

std::vector<std::string> SplitCommas(std::string_view text) {
    std::vector<std::string> items;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        items.emplace_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos)
            return items;
        start = comma + 1;
    }
}

// The leading number of a stored line, rounded half to even and kept within 32 bits.
int32_t WholeNumber(std::string_view line) {
    double v = vb::Val(line);
    if (std::isnan(v))
        return 0;
    v = std::clamp(v, double{std::numeric_limits<int32_t>::min()},
                   double{std::numeric_limits<int32_t>::max()});
    return static_cast<int32_t>(vb::Round(v));
}

// Counts the lines of a text read piece by piece, as text::LineReader splits them: a line ends in
// LF, CR LF or a lone CR (NULs between the CR and the LF do not part them), NUL bytes belong to
// no line, and a last line without its break counts.
class LineCounter {
public:
    // A piece of n bytes followed by a NUL (which is not part of it).
    void Add(const char* p, size_t n) {
        const char* const end = p + n;
        if (pendingCr_) {
            // A CR at the end of the last piece, already counted: an LF after it, past NULs,
            // is part of its line end.
            p = SkipNuls(p, end);
            if (p == end)
                return;
            pendingCr_ = false;
            if (*p == '\n')
                ++p;
        }
        const char* last = end;
        while (last > p && last[-1] == '\0') --last;
        if (last == p)
            return;
        open_ = last[-1] != '\n' && last[-1] != '\r';
        if (std::memchr(p, '\0', static_cast<size_t>(end - p)) == nullptr)
            CountWithoutNuls(p, end);
        else
            CountWithNuls(p, end);
    }
    int64_t Lines() const { return lines_ + (open_ ? 1 : 0); }

private:
    static const char* SkipNuls(const char* p, const char* end) {
        while (p < end && *p == '\0') ++p;
        return p;
    }

    // One search for each line end (strcspn stops at the NUL after the piece).
    void CountWithoutNuls(const char* p, const char* end) {
        while ((p += std::strcspn(p, "\r\n")) < end) {
            ++lines_;
            if (*p++ == '\n')
                continue;
            if (p == end)
                pendingCr_ = true;
            else if (*p == '\n')
                ++p;
        }
    }

    // Every LF, and every CR that no LF follows past NULs (as in UTF-16 text).
    void CountWithNuls(const char* p, const char* end) {
        for (const char* lf = p; (lf = static_cast<const char*>(std::memchr(lf, '\n', end - lf))); ++lf)
            ++lines_;
        for (const char* cr = p; (cr = static_cast<const char*>(std::memchr(cr, '\r', end - cr))); ++cr) {
            const char* next = SkipNuls(cr + 1, end);
            if (next == end) {
                ++lines_;
                pendingCr_ = true;
            } else if (*next != '\n') {
                ++lines_;
            }
        }
    }

    int64_t lines_ = 0;
    bool open_ = false;       // a line has begun since the last break
    bool pendingCr_ = false;  // the last piece ended in a CR (and NULs) whose LF may come next
};

// The most words a word book can hold: two lines a word, and never more than kMostBookWords.
// A word book that cannot be read, is no regular file or is larger than the trainer reads is not
// judged here (loading it tells the learner).
int64_t MostWords(const std::string& wordBookPath) {
    const int fd = files::OpenRegularFile(wordBookPath);
    if (fd < 0)
        return kMostBookWords;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || static_cast<uint64_t>(st.st_size) > cipher::kMostWordBookBytes) {
        ::close(fd);
        return kMostBookWords;
    }
    LineCounter counter;
    char buffer[65536 + 1];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer - 1)) != 0;) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return kMostBookWords;
        }
        buffer[n] = '\0';
        counter.Add(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return std::min<int64_t>(counter.Lines() / 2, kMostBookWords);
}

size_t Index(SelectionList list) {
    return static_cast<size_t>(list);
}

}  // namespace

std::vector<Formation> BuildFormations() {
    std::vector<std::string> names = SplitCommas(kFormationNames);
    std::vector<std::string> sizes = SplitCommas(kFormationSizes);
    std::vector<Formation> formations;
    for (size_t i = 0; i < sizes.size(); ++i) {
        formations.push_back({WholeNumber(sizes[i]), (i < names.size() ? names[i] : std::string()) + "坦克"});
    }
    return formations;
}

BookListFile ReadBookListFile(const std::string& path) {
    BookListFile file;
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    auto reader = text::LineReader::FromFile(path, kMostBookListBytes);
    if (!reader) {
        file.status = reader.TooLarge() ? BookListFile::Status::TooLarge : BookListFile::Status::Missing;
        return file;
    }
    std::string line;
    if (!reader->ReadLine(line)) {
        file.status = BookListFile::Status::Empty;
        return file;
    }
    file.announced = WholeNumber(line);
    // Each word book is counted once, however many rows name it.
    std::unordered_map<int32_t, int64_t> mostWords;
    for (int32_t i = 0; i < file.announced; ++i) {
        std::string number, name, count;
        if (!reader->ReadLine(number) || !reader->ReadLine(name) || !reader->ReadLine(count)) {
            file.status = BookListFile::Status::Short;
            return file;
        }
        BookEntry book{name, WholeNumber(number), WholeNumber(count)};
        if (book.WordCount > kMostBookWords) {
            file.refused.push_back({book, kMostBookWords});
            book.WordCount = 0;  // keeps its row, so saved rows still name the same books
        } else if (book.WordCount > 0) {
            auto [known, isNew] = mostWords.try_emplace(book.Number, 0);
            if (isNew)
                known->second = MostWords(folder + "word/book" + std::to_string(book.Number) + ".txt");
            if (book.WordCount > known->second) {
                file.shortened.push_back({book, known->second});
                book.WordCount = static_cast<int32_t>(known->second);  // the words the book holds
            }
        }
        file.books.push_back(std::move(book));
    }
    if (file.books.empty())
        file.status = BookListFile::Status::Empty;
    return file;
}

namespace {
std::string ListProblem(const BookListFile& file) {
    switch (file.status) {
        case BookListFile::Status::Ok:
            return {};
        case BookListFile::Status::Missing:
            return "找不到书目文件 book.txt，没有可以学习的词书。请把 book.txt 放回程序所在的文件夹。";
        case BookListFile::Status::TooLarge:
            return "无法读取书目文件 book.txt（" + TooLargeNote(kMostBookListBytes) +
                   "），没有可以学习的词书。";
        case BookListFile::Status::Empty:
            return "书目文件 book.txt 中没有词书，没有可以学习的内容。";
        case BookListFile::Status::Short:
            return "书目文件 book.txt 不完整：应有 " + std::to_string(file.announced) + " 本词书，只读到 " +
                   std::to_string(file.books.size()) + " 本。";
    }
    return {};
}
}  // namespace

std::string BookListProblem(const BookListFile& file) {
    std::string refused;
    for (const RefusedBook& r : file.refused) {
        refused += "书目文件 book.txt 中的词书“" + r.book.Name + "”（第 " + std::to_string(r.book.Number) +
                   " 号）的单词数 " + std::to_string(r.book.WordCount) + " 超过了它最多能有的 " +
                   std::to_string(r.most) + " 个，这本词书不能使用。\n";
    }
    for (const RefusedBook& r : file.shortened) {
        refused += "书目文件 book.txt 中的词书“" + r.book.Name + "”（第 " + std::to_string(r.book.Number) +
                   " 号）不完整：应有 " + std::to_string(r.book.WordCount) + " 个单词，只读到 " +
                   std::to_string(r.most) + " 个。\n";
    }
    if (!refused.empty())
        refused.pop_back();
    const std::string list = ListProblem(file);
    if (list.empty() || refused.empty())
        return list + refused;
    return list + "\n" + refused;
}

BookSelection::BookSelection(TrainerState& state, messages::MessageService& messages)
    : state_(state), messages_(messages), formations_(BuildFormations()) {}

bool BookSelection::LoadBookList() {
    return LoadBookList(files::ProgramFolder() + "book.txt");
}

bool BookSelection::LoadBookList(const std::string& bookTxtPath) {
    BookListFile file = ReadBookListFile(bookTxtPath);
    std::string problem = BookListProblem(file);
    SetBooks(std::move(file.books));
    if (!problem.empty())
        messages_.ShowInfo(problem);
    return !books_.empty();
}

void BookSelection::SetBooks(std::vector<BookEntry> books) {
    books_ = std::move(books);
    std::vector<std::string> names;
    for (const BookEntry& b : books_) names.push_back(b.Name);
    SetRows(SelectionList::Book, std::move(names));
    if (!books_.empty())
        SelectBook(0);
}

const std::vector<std::string>& BookSelection::Rows(SelectionList list) const {
    return rows_[Index(list)];
}

int BookSelection::Selected(SelectionList list) const {
    return selected_[Index(list)];
}

bool BookSelection::Select(SelectionList list, int row) {
    if (row < -1 || row >= static_cast<int>(Rows(list).size()))
        return false;
    SetSelected(list, row);
    if (list == SelectionList::Book)
        ListBook_Click();
    if (list == SelectionList::Unit)
        ListUnit_Click();
    return true;
}

bool BookSelection::SelectBook(int row) {
    return Select(SelectionList::Book, row);
}
bool BookSelection::SelectUnit(int row) {
    return Select(SelectionList::Unit, row);
}
bool BookSelection::SelectTeam(int row) {
    return Select(SelectionList::Team, row);
}

void BookSelection::ListBook_Click() {
    TrainerState& s = state_;
    int row = Selected(SelectionList::Book);
    if (row >= 0)
        s.BookWordCount = books_[static_cast<size_t>(row)].WordCount;

    std::vector<std::string> sizes;
    for (const Formation& f : formations_) {
        if (f.Threshold >= s.BookWordCount)
            break;
        sizes.push_back(f.Name);
    }
    SetRows(SelectionList::Unit, std::move(sizes));
    if (Rows(SelectionList::Unit).empty()) {
        // A book too small for any unit size leaves no unit of the previous book behind.
        ClearUnits();
        return;
    }
    SelectUnit(std::min(kDefaultUnitRow, static_cast<int>(Rows(SelectionList::Unit).size()) - 1));
}

void BookSelection::ListUnit_Click() {
    int k = Selected(SelectionList::Unit);
    if (k < 0)
        return;
    TrainerState& s = state_;
    const Formation& f = formations_[static_cast<size_t>(k)];
    s.WordsPerUnit = f.Threshold;
    int64_t units = (int64_t{s.BookWordCount} + f.Threshold - 1) / f.Threshold;
    std::vector<std::string> teams;
    for (int64_t i = 1; i <= units; ++i) teams.push_back("第" + std::to_string(i) + f.Name);
    SetRows(SelectionList::Team, std::move(teams));
    if (!Rows(SelectionList::Team).empty())
        SelectTeam(0);
}

void BookSelection::ClearUnits() {
    SetRows(SelectionList::Team, {});
    state_.WordsPerUnit = 0;
}

bool BookSelection::HasLoadableUnit() const {
    int book = Selected(SelectionList::Book);
    bool bookKnown = book >= 0 || books_.size() > 1;
    return bookKnown && Selected(SelectionList::Team) >= 0 && state_.WordsPerUnit > 0;
}

bool BookSelection::ApplyUnitRange() const {
    if (!HasLoadableUnit())
        return false;
    TrainerState& s = state_;
    int book = Selected(SelectionList::Book);
    s.BookNumber = books_[static_cast<size_t>(book >= 0 ? book : 1)].Number;
    s.UnitIndex = Selected(SelectionList::Team);
    s.UnitFirstWord = s.WordsPerUnit * s.UnitIndex + 1;
    s.UnitLastWord = s.WordsPerUnit * (s.UnitIndex + 1);
    return true;
}

void BookSelection::SetRows(SelectionList list, std::vector<std::string> rows) {
    rows_[Index(list)] = std::move(rows);
    selected_[Index(list)] = -1;
    if (OnRowsChanged)
        OnRowsChanged(list);
}

void BookSelection::SetSelected(SelectionList list, int row) {
    selected_[Index(list)] = row;
    if (OnSelectionChanged)
        OnSelectionChanged(list, row);
}

}  // namespace trainer
