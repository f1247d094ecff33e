#pragma once
// The learner's choice of what to study: the word books of book.txt, the unit sizes named after
// tank formations, and the three selection lists of the main window (book, unit size, unit) with
// the cascade between them. The main window mirrors this model in its list widgets: a click in a
// list calls the matching Select... function, which runs the same handler as a programmatic
// selection, and the model reports every change of rows or selection through its callbacks.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/messages/messages.h"
#include "trainer/core/trainer_state.h"

namespace trainer {

struct BookEntry {
    std::string Name;       // shown in the book list
    int32_t Number = 0;     // N of word/book<N>.txt and Mark/<N>.bak
    int32_t WordCount = 0;  // word and meaning pairs in the book
};

struct Formation {
    int32_t Threshold = 0;  // words per unit
    std::string Name;       // formation name followed by "坦克"
};

// The ten unit sizes, 5 (小队坦克) to 8000 (集团军坦克) words.
std::vector<Formation> BuildFormations();

// The book list, read from a GBK book.txt: the number of books, then number, name and word count
// of each book. Numbers are read as the leading number rounded half to even; a name is taken whole.
// A book.txt larger than kMostBookListBytes is refused unread.
//
// A book whose word count exceeds kMostBookWords is refused: it keeps its row (so the rows saved
// in save.log still name the same books) with no words, so it offers no unit, and the other books
// stay usable. A book whose word book (word/book<N>.txt beside book.txt, two lines a word) holds
// fewer words than its count keeps the words it holds. Each word book is counted once per reading.
inline constexpr int32_t kMostBookWords = 1000000;
struct RefusedBook {
    BookEntry book;    // as book.txt gives it
    int64_t most = 0;  // the most words the book can hold
};
struct BookListFile {
    enum class Status { Ok, Missing, TooLarge, Empty, Short };
    Status status = Status::Ok;
    int32_t announced = 0;         // the count on the first line
    std::vector<BookEntry> books;  // every book read completely; a refused one with no words
    std::vector<RefusedBook> refused;
    std::vector<RefusedBook> shortened;  // kept with the words their word books hold
};
BookListFile ReadBookListFile(const std::string& path);

// The learner-facing message for a book list that is missing, too large, empty or short, or that holds
// refused or shortened books (each named); empty when there is nothing to tell.
std::string BookListProblem(const BookListFile& file);

enum class SelectionList { Book, Unit, Team };

class BookSelection {
public:
    // The selection keeps the unit size and range in state and tells the learner through messages.
    BookSelection(TrainerState& state, messages::MessageService& messages);

    // Reads book.txt (default: the program folder's), fills the book list and selects its first
    // row. A missing, too large, empty or short file is told to the learner in an information box; the list
    // then holds the books that were read completely (possibly none). False when it holds none.
    bool LoadBookList();
    bool LoadBookList(const std::string& bookTxtPath);
    // Fills the book list from entries (the same as LoadBookList after reading).
    void SetBooks(std::vector<BookEntry> books);

    const std::vector<BookEntry>& Books() const { return books_; }
    const std::vector<Formation>& Formations() const { return formations_; }

    // The texts of a list, and its selected row (-1 for none).
    const std::vector<std::string>& Rows(SelectionList list) const;
    int Selected(SelectionList list) const;

    // Select a row as a click would, running the list's handler. False (and nothing done) for a
    // row outside the list; -1 clears the selection and runs the handler.
    bool SelectBook(int row);
    bool SelectUnit(int row);
    bool SelectTeam(int row);
    bool Select(SelectionList list, int row);

    // The handlers: book -> unit sizes (default row 4, or the highest that exists) -> units.
    void ListBook_Click();
    void ListUnit_Click();

    // True when a book and a unit are selected, so the unit range can be taken.
    bool HasLoadableUnit() const;
    // The unit range rule: sets BookNumber, UnitIndex, UnitFirstWord and UnitLastWord of the
    // state from the selection. False, changing nothing, when no unit is selected.
    bool ApplyUnitRange() const;

    // Called after a list's rows were replaced (its selection is then -1 until reported again).
    std::function<void(SelectionList)> OnRowsChanged;
    // Called after a list's selected row changed.
    std::function<void(SelectionList, int)> OnSelectionChanged;

private:
    void SetRows(SelectionList list, std::vector<std::string> rows);
    void SetSelected(SelectionList list, int row);
    void ClearUnits();

    TrainerState& state_;
    messages::MessageService& messages_;
    std::vector<BookEntry> books_;
    std::vector<Formation> formations_;
    std::vector<std::string> rows_[3];
    int selected_[3] = {-1, -1, -1};
};

}  // namespace trainer
