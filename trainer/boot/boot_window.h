#pragma once
// The main window "林间追风赛": a thin view over BootController. It mirrors the controller's lists
// and boxes, hands every click and key to it, and runs its closing steps when the window closes.
#include <QWidget>

#include "trainer/boot/boot_controller.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace trainer {

class Boot : public QWidget {
    Q_OBJECT
public:
    explicit Boot(BootController& controller, QWidget* parent = nullptr);
    ~Boot() override;

    BootController& Controller() { return controller_; }

    // Runs the start-up and fills the controls from it. False when start-up could not complete.
    bool Boot_Form_Load();
    // Fills every control from the controller (after start-up; tests after driving it).
    void SyncFromController();

    QGroupBox* Frame1() const { return frame1_; }
    QListWidget* ListBook() const { return listBook_; }
    QListWidget* ListUnit() const { return listUnit_; }
    QListWidget* ListTeam() const { return listTeam_; }
    QPushButton* CmdOk() const { return cmdOk_; }
    QListWidget* ResolutionSelectionList() const { return resolutionList_; }
    QComboBox* CboGate() const { return cboGate_; }
    QLineEdit* TxtUserName() const { return txtUserName_; }
    QLineEdit* TxtZw() const { return txtZw_; }
    QGroupBox* Frame2() const { return frame2_; }
    QPushButton* EnterProgramButton() const { return enterButton_; }
    QPushButton* Command1() const { return command1_; }
    QPushButton* Command2() const { return command2_; }
    QLabel* Label2() const { return label2_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ConnectControls();
    QListWidget* ListOf(SelectionList list) const;
    void FillList(SelectionList list);
    void ShowSelection(SelectionList list, int row);
    bool IsListViewport(const QObject* watched) const;

    BootController& controller_;
    bool syncing_ = false;
    QGroupBox* frame1_;
    QListWidget* listBook_;
    QListWidget* listUnit_;
    QListWidget* listTeam_;
    QPushButton* cmdOk_;
    QListWidget* resolutionList_;
    QComboBox* cboGate_;
    QLineEdit* txtUserName_;
    QLineEdit* txtZw_;
    QGroupBox* frame2_;
    QPushButton* enterButton_;
    QPushButton* command1_;
    QPushButton* command2_;
    QLabel* label2_;
};

}  // namespace trainer
