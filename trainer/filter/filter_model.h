#pragma once
// The word filter without widgets: one row per word of the unit, its check box the word's mark.
// Marks change in memory at once; only "保存" writes the marks file.
#include <cstdint>
#include <string>
#include <vector>

#include "trainer/core/trainer_state.h"
#include "trainer/filter/marks_file.h"

namespace filter {

struct FilterRow {
    std::string Word;     // trimmed
    std::string Meaning;  // as stored
    bool Checked = false;
};

class FilterModel {
public:
    // The rows are the words of state's unit; the marks files' troubles are told through messages.
    FilterModel(trainer::TrainerState& state, messages::MessageService& messages);

    // The rows as the list shows them when the window loads.
    std::vector<FilterRow> Rows() const;
    // A row's check box changed (row 0 is the first word).
    void RowChecked(size_t row, bool checked);
    // Every row's check to `check`; when `flag` is true every word's mark too.
    void SetAllChecks(int16_t check, int16_t flag);
    // The buttons: "删除当前课文的过滤标记", "删除所有课文过滤标记", "保存".
    void DeleteMark(const FileRemover& remove = RemoveFile);
    void DeleteMarkAll(const FileRemover& remove = RemoveFile);
    void Save() { SaveSkip(state_, messages_); }

    // The check state of every row after SetAllChecks (the view mirrors it).
    bool AllChecked() const { return allChecked_; }

private:
    trainer::TrainerState& state_;
    messages::MessageService& messages_;
    bool allChecked_ = false;
};

}  // namespace filter
