#pragma once
// The character settings window: one row per character with its voice sex and a test button,
// in the scrolling, zoomable pane. The main window opens it with RunSetJl().
#include <QElapsedTimer>
#include <vector>

#include "trainer/scrollpane/pane_window.h"
#include "trainer/setjl/setjl_model.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

namespace setjl {

class SetJl : public pane::PaneWindow {
    Q_OBJECT
public:
    // One row per character of state.
    SetJl(SetJlHost& host, const trainer::CharacterSource& character, trainer::TrainerState& state,
          QWidget* parent = nullptr);
    ~SetJl() override;

    SetJlModel& Model() { return model_; }
    QTimer* Timer1() const { return timer1_; }
    QLabel* LName(int i) const { return lName_[static_cast<size_t>(i)]; }
    QGroupBox* FrameSex(int i) const { return frameSex_[static_cast<size_t>(i)]; }
    QRadioButton* ChkMan(int i) const { return chkMan_[static_cast<size_t>(i)]; }
    QRadioButton* ChkWoMan(int i) const { return chkWoMan_[static_cast<size_t>(i)]; }
    QPushButton* CmdTest(int i) const { return cmdTest_[static_cast<size_t>(i)]; }
    QFrame* Shape(int i) const { return shape_[static_cast<size_t>(i)]; }
    size_t RowCount() const { return lName_.size(); }
    QPushButton* CmdContinute() const { return cmdSave_; }
    QPushButton* CmdClose() const { return cmdClose_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void BuildRows();
    std::vector<bool> Choices() const;

    const trainer::TrainerState& state_;
    SetJlModel model_;
    QElapsedTimer clock_;
    QTimer* timer1_;
    std::vector<QFrame*> shape_;
    std::vector<QLabel*> lName_;
    std::vector<QGroupBox*> frameSex_;
    std::vector<QRadioButton*> chkMan_;
    std::vector<QRadioButton*> chkWoMan_;
    std::vector<QPushButton*> cmdTest_;
    QPushButton* cmdSave_;
    QPushButton* cmdClose_;
};

// The main window's menu entry: a new settings window, shown modally.
void RunSetJl(SetJlHost& host, const trainer::CharacterSource& character, trainer::TrainerState& state,
              QWidget* boot = nullptr);

}  // namespace setjl
