/*
 * Reads a unit aloud on a 3000 ms timer whose tick is Timer1_Timer. The position is TrainerState's
 * CurrentWordIndex, which the reader shares with the rest of the trainer; the reader itself keeps
 * only the meaning switch and two flags. The menu's read item and the agent's StartReading hook
 * both go through menu_xm_read_Click.
 */
#include "trainer/reading/read_aloud.h"

#include <exception>

#include "platform/basic/vb.h"
#include "platform/character/character.h"
#include "trainer/agent/agent_controller.h"
#include "trainer/agent/agent_menu.h"
#include "trainer/core/voice_face.h"

namespace trainer {

namespace {
// Upper-cases, then trims: "  mary " becomes "MARY".
std::string Normalize(const std::string& s) {
    return vb::Trim(vb::UCase(s));
}
}  // namespace

ReadAloud::ReadAloud(AgentController& agent, const VoiceSource& voices, TrainerState& state,
                     messages::MessageService& messages, vb::Random& random, QObject* parent)
    : QObject(parent), agent_(agent), voices_(voices), state_(state), messages_(messages), random_(random) {
    timer1_.setInterval(3000);
    connect(&timer1_, &QTimer::timeout, this, &ReadAloud::Timer1_Timer);
}

void ReadAloud::Timer1_Timer() {
    // A tick that comes while the error box of an earlier tick is still open does nothing, so
    // the boxes cannot pile up.
    if (errorBoxOpen_)
        return;
    try {
        auto& s = state_;
        if (agent::Character* c = agent_.CurrentCharacter())
            c->Stop();
        // About one tick in ten plays an animation, even on a tick where no word is read
        // afterwards.
        if (vb::Int(random_.Rnd() * 10) == 5) {
            std::string random;
            agent_.PlayAgentAnimation(random);
        }
        const auto& words = s.ReadingWords;
        if (words.empty())
            return;
        const int32_t last = static_cast<int32_t>(words.size()) - 1;
        int32_t& i = s.CurrentWordIndex;
        // i refers to the stored position, so the scan moves it even if the step fails later. With
        // words 1 and 3 marked and i at 1, the scan stops at 2. With every word marked, it comes
        // back to start and stops there.
        if (i < 0 || i > last)
            i = 0;  // the unit changed to a shorter one
        const int32_t start = i;
        while (words[static_cast<size_t>(i)].Marked != 0) {
            if (++i > last)
                i = 0;
            if (i == start)
                return;  // every word is marked
        }
        if (VoiceFace* v = voices_.CurrentVoices()) {
            const int n = v->VoiceCount();
            // Selects the fourth voice, or the last one when there are fewer; with no voices, -1
            // is passed.
            v->SelectVoice(n >= 4 ? 3 : n - 1);
        }
        const WordEntry& w = words[static_cast<size_t>(i)];
        const std::string text = showMeaning_ ? w.Word + "\r\n" + w.Meaning : w.Word;
        if (agent::Character* c = agent_.CurrentCharacter())
            c->Speak(text, w.EnglishWav);
        if (++i > last)
            i = 0;
    } catch (const std::exception& e) {
        // The flag stays set while the box is open, so any tick that runs meanwhile returns at
        // once.
        errorBoxOpen_ = true;
        messages_.ShowPlain(e.what());
        errorBoxOpen_ = false;
    }
}

void ReadAloud::menu_xm_read_Click() {
    timer1_.start();
    Timer1_Timer();
}

void ReadAloud::Hold() {
    // If Hold runs twice during one load, the second call keeps what the first found: that reading
    // was on.
    heldWhileReading_ = heldWhileReading_ || timer1_.isActive();
    timer1_.stop();
}

void ReadAloud::StartOver() {
    // The position goes back to the first word even when the reader was not reading.
    state_.CurrentWordIndex = 0;
    if (!heldWhileReading_)
        return;
    heldWhileReading_ = false;
    menu_xm_read_Click();
}

void ReadAloud::menu_showzw_Click() {
    showMeaning_ = !showMeaning_;
    if (showzwAction_)
        showzwAction_->setChecked(showMeaning_);
}

void ReadAloud::ConnectMenu(AgentPopupMenu& menu) {
    showzwAction_ = menu.menu_showzw;
    showzwAction_->setChecked(showMeaning_);
    connect(menu.menu_xm_read, &QAction::triggered, this, &ReadAloud::menu_xm_read_Click);
    // The action flips its own check; the reader's state is the one that counts.
    connect(menu.menu_showzw, &QAction::triggered, this, &ReadAloud::menu_showzw_Click);
    agent_.StartReading = [this] { menu_xm_read_Click(); };
}

// Returns the first entry, in order, that holds the key: "mike" finds "Microsoft Mike" before an
// exact "mike" further on.
int FindVoiceIndex(const VoiceFace* voices, const std::string& name, int defaultIndex) {
    if (!voices)
        return defaultIndex;
    const std::string key = Normalize(name);
    const int n = voices->VoiceCount();
    for (int i = 0; i < n; ++i) {
        const std::string entry = Normalize(voices->VoiceName(i));
        if (entry == key || entry.find(key) != std::string::npos)
            return i;
    }
    return defaultIndex;
}

}  // namespace trainer
