#pragma once
// Reading the unit aloud: every tick of Timer1 the character speaks the next unmarked word of
// ReadingWords with its English wave file (and, with "显示中文" checked, its meaning in the
// balloon), wrapping from the last word to the first.
#include <QAction>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <string>

#include "platform/basic/vb.h"
#include "platform/messages/messages.h"
#include "trainer/core/trainer_state.h"
#include "trainer/core/voice_source.h"

namespace trainer {

class AgentController;
class AgentPopupMenu;
class VoiceFace;

class ReadAloud : public QObject {
    Q_OBJECT
public:
    // Reads the words of state's unit with the agent's character and the speech window's voices;
    // a failed step is told through messages, and random picks when the character plays.
    ReadAloud(AgentController& agent, const VoiceSource& voices, TrainerState& state,
              messages::MessageService& messages, vb::Random& random, QObject* parent = nullptr);

    // 3000 ms, disabled until reading starts. The dictation window stops it.
    QTimer& Timer1() { return timer1_; }

    // One reading step.
    void Timer1_Timer();
    // Starts reading: enables Timer1 and reads one word at once.
    void menu_xm_read_Click();
    // While a unit loads: Hold stops the reading; StartOver then puts it on the unit's first
    // word and, if it was reading when held, starts it again.
    void Hold();
    void StartOver();
    // Turns the "显示中文" check mark over.
    void menu_showzw_Click();
    bool ShowMeaning() const { return showMeaning_; }

    // Connects "朗读单词" and "显示中文" of the pop-up menu and the start of reading at the end of
    // the character's start-up to this reader.
    void ConnectMenu(AgentPopupMenu& menu);

private:
    AgentController& agent_;
    const VoiceSource& voices_;
    TrainerState& state_;
    messages::MessageService& messages_;
    vb::Random& random_;
    QTimer timer1_;
    bool showMeaning_ = true;
    bool errorBoxOpen_ = false;
    bool heldWhileReading_ = false;
    QPointer<QAction> showzwAction_;
};

// Position in the voice list of the first voice whose name equals or contains the name (case and
// surrounding blanks ignored), else the default.
int FindVoiceIndex(const VoiceFace* voices, const std::string& name, int defaultIndex);

}  // namespace trainer
