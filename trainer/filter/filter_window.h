#pragma once
// The word filter window: tick the words already known so reading (and, on request, dictation)
// passes over them. The main window opens it with RunFilter().
#include <QDialog>

#include "trainer/core/character_source.h"
#include "trainer/filter/filter_model.h"

class QPushButton;
class QTreeWidget;

namespace filter {

class Filter : public QDialog {
    Q_OBJECT
public:
    // The words of state's unit, with their marks; troubles with the marks files are told through
    // messages.
    Filter(const trainer::CharacterSource& character, trainer::TrainerState& state,
           messages::MessageService& messages, QWidget* parent = nullptr);

    FilterModel& Model() { return model_; }
    QTreeWidget* lvWord() const { return lvWord_; }
    QPushButton* CmeSel(int index) const { return cmeSel_[index]; }
    QPushButton* CmdDelMark() const { return cmdDelMark_; }
    QPushButton* CmdDelMarkAll() const { return cmdDelMarkAll_; }
    QPushButton* OKButton() const { return okButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    const trainer::CharacterSource& character_;

    void Fill();
    void CheckAllRows(bool checked);

    FilterModel model_;
    bool placed_ = false;
    QTreeWidget* lvWord_;
    QPushButton* cmeSel_[2];
    QPushButton* cmdDelMark_;
    QPushButton* cmdDelMarkAll_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

// The main window's menu entry "过滤单词": a new filter window, shown modally.
void RunFilter(const trainer::CharacterSource& character, trainer::TrainerState& state,
               messages::MessageService& messages, QWidget* boot = nullptr);

}  // namespace filter
