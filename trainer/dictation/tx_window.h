#pragma once
// The dictation window "单词听写": a thin view over DictationModel. The main window opens it with
// RunDictation(); the result viewer reaches SetFilter() through the running instance.
#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "platform/messages/messages.h"
#include "trainer/dictation/dictation_model.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTimer;
class QFrame;

namespace results {
class ShowTest;
}

namespace dictation {

class Tx : public QDialog {
    Q_OBJECT
public:
    // Dictates the words of state's unit (its timer set from state's save.log); the learner is
    // told through messages, and random uncovers letters.
    Tx(DictationHost& host, const trainer::CharacterSource& character, trainer::TrainerState& state,
       messages::MessageService& messages, vb::Random& random, QWidget* parent = nullptr);
    ~Tx() override;

    // Marks the words written correctly in the last hand-in.
    void SetFilter() { model_.SetFilter(); }

    // False when the unit had no word to dictate (the opener says so and does not show it).
    bool Opened() const { return opened_; }

    DictationModel& Model() { return model_; }
    QTimer* TimerTx() const { return timerTx_; }
    QLineEdit* TxtInput() const { return txtInput_; }
    QCheckBox* ChkGB() const { return chkGB_; }
    QCheckBox* ChkAll() const { return chkAll_; }
    QLabel* LblGB() const { return lblGB_; }
    const std::vector<QLabel*>& LblMask() const { return lblMask_; }
    QSlider* LeftRoll() const { return leftRoll_; }
    QSlider* RightRoll() const { return rightRoll_; }
    QSlider* RndRoll() const { return rndRoll_; }
    QPushButton* OKButton() const { return okButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    QPushButton* CmdPrev() const { return cmdPrev_; }
    QPushButton* Command1() const { return command1_; }
    QPushButton* CmdLookAll() const { return cmdLookAll_; }

    // Called with the viewer before it is shown modally (tests drive it from here).
    std::function<void(results::ShowTest&)> BeforeShowTest;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void BuildControls();
    void ShowWord();
    void ShowLetters();
    void HandIn();
    void End();

    DictationHost& host_;
    const trainer::CharacterSource& character_;
    messages::MessageService& messages_;
    DictationModel model_;
    bool opened_ = false;
    bool placed_ = false;
    QTimer* timerTx_;
    QLineEdit* txtInput_;
    QCheckBox* chkGB_;
    QCheckBox* chkAll_;
    QLabel* lblGB_;
    QFrame* letterFrame_;
    std::vector<QLabel*> lblMask_;
    QSlider* leftRoll_;
    QSlider* rightRoll_;
    QSlider* rndRoll_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
    QPushButton* cmdPrev_;
    QPushButton* command1_;
    QPushButton* cmdLookAll_;
};

// The main window's menu entry: opens the dictation modally and returns when it has closed.
void RunDictation(DictationHost& host, const trainer::CharacterSource& character,
                  trainer::TrainerState& state, messages::MessageService& messages, vb::Random& random,
                  QWidget* boot = nullptr);

}  // namespace dictation
