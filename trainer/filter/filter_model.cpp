/*
 * Edits the Marked value of the state's words in memory, with -1 for marked and 0 for unmarked,
 * and builds the rows the filter list shows. The delete buttons remove the marks files and then
 * clear every mark in memory.
 */
#include "trainer/filter/filter_model.h"

#include "platform/basic/vb.h"

namespace filter {

FilterModel::FilterModel(trainer::TrainerState& state, messages::MessageService& messages)
    : state_(state), messages_(messages) {}

std::vector<FilterRow> FilterModel::Rows() const {
    std::vector<FilterRow> rows;
    rows.reserve(state_.ReadingWords.size());
    for (const auto& w : state_.ReadingWords) rows.push_back({vb::Trim(w.Word), w.Meaning, w.Marked != 0});
    return rows;
}

void FilterModel::RowChecked(size_t row, bool checked) {
    // Rows outside the word list are ignored.
    if (row < state_.ReadingWords.size())
        state_.ReadingWords[row].Marked = checked ? -1 : 0;
}

void FilterModel::SetAllChecks(int16_t check, int16_t flag) {
    allChecked_ = check != 0;
    // A zero flag only records the check state, while any other flag rewrites every mark.
    if (flag == 0)
        return;
    for (auto& w : state_.ReadingWords) w.Marked = check != 0 ? -1 : 0;
}

void FilterModel::DeleteMark(const FileRemover& remove) {
    DeleteCurrentMarks(state_, messages_, remove);
    SetAllChecks(0, -1);
}

void FilterModel::DeleteMarkAll(const FileRemover& remove) {
    DeleteAllMarks(state_, messages_, remove);
    SetAllChecks(0, -1);
}

}  // namespace filter
