/*
 * Runs a dictation over the shared state's word list without any widgets. Open clears the answers
 * and takes the first step. Each Next or Previous stores the answer box under the current index,
 * steps with wrap-around (passing over marked words unless ChkAll is set), and lays the new word
 * out as hidden letters. It then has the character speak the word's position and meaning along
 * with the word's English wave. The sliders and LookAll only uncover letters, and each new layout
 * hides them again. HandIn scores the in-scope answers and writes result lines, which
 * LayoutResults places and SetFilter turns into marks.
 */
#include "trainer/dictation/dictation_model.h"

#include <cstdio>

#include "platform/character/character.h"

namespace dictation {

std::string FormatScore(double score) {
    char buf[64];
    // %.2f always writes a '.', so stripping zeros stops there and never eats integer digits:
    // "100.00" becomes "100." and then "100", and "80.50" becomes "80.5".
    std::snprintf(buf, sizeof buf, "%.2f", score);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    if (s == "-0")
        s = "0";
    return s;
}

std::string ScoreFirstLine(double s) {
    const std::string n = FormatScore(s);
    // The bands leave gaps: a score above 80 and below 81, above 99 and below 100, or outside
    // 0..100 falls through to the plain line, e.g. 21 of 26 gives 80.77.
    if (s >= 0 && s <= 59.999)
        return "很遗憾，您的得分是:" + n + "请多练习!";
    if (s >= 60 && s <= 80)
        return "您的得分是：" + n + "分，继续努力!";
    if (s >= 81 && s <= 99)
        return "您的得分是：" + n + "分，还不错，继续努力!";
    if (s == 100)
        return "恭喜：您得了满分:100分";
    return "您的得分是：" + n;
}

int32_t TxInterval(double txsec) {
    // Both bounds are exclusive, so a stored 1000 or 60000 gives the 3000 default.
    if (txsec > 1000 && txsec < 60000)
        return static_cast<int32_t>(vb::Round(txsec));
    return 3000;
}

DictationModel::DictationModel(DictationHost& host, const trainer::CharacterSource& character,
                               trainer::TrainerState& state, vb::Random& random)
    : host_(host), character_(character), state_(state), random_(random) {}

bool DictationModel::Open() {
    state_.CurrentWordIndex = 0;
    DictationDirection = "+";
    // One answer slot per word, matched by index to ReadingWords; it is sized before the empty
    // check, so an empty unit leaves no answers.
    answers_.assign(state_.ReadingWords.size(), DictationAnswer{});
    if (Empty())
        return false;
    // The first step happens before anything is shown, so with two or more words and ChkAll set,
    // the dictation starts on index 1, not 0.
    ShowDictationWord();
    return true;
}

void DictationModel::SaveAnswer(const std::string& text) {
    const auto i = static_cast<size_t>(state_.CurrentWordIndex);
    if (i < answers_.size())
        answers_[i].Answer = text;
}

void DictationModel::Step() {
    const auto n = static_cast<int32_t>(state_.ReadingWords.size());
    int32_t& k = state_.CurrentWordIndex;
    k += DictationDirection == "+" ? 1 : -1;
    // Wraps at both ends: with 3 words, 2 going "+" becomes 0, and 0 going "-" becomes 2.
    if (k > n - 1)
        k = 0;
    if (k < 0)
        k = n - 1;
}

void DictationModel::ShowDictationWord() {
    if (Empty())
        return;
    if (ChkAll) {
        Step();
    } else {
        // At most one pass over the list; the wrap comes before an entry is looked at.
        for (size_t tries = 0; tries < state_.ReadingWords.size(); ++tries) {
            Step();
            if (state_.ReadingWords[static_cast<size_t>(state_.CurrentWordIndex)].Marked == 0)
                break;
        }
    }
    // If every word is marked, n steps bring the index back to where the search began, and that
    // marked word is laid out anyway.
    LayOut();
}

void DictationModel::LayOut() {
    const auto& entry = state_.ReadingWords[static_cast<size_t>(state_.CurrentWordIndex)];
    const std::string word = vb::Trim(entry.Word);
    // The word is trimmed first, so "  apple " yields five letters and a blank word yields none.
    letterCount_ = static_cast<int32_t>(vb::Len(word));
    letters_.clear();
    for (int32_t k = 0; k < letterCount_; ++k)
        letters_.push_back(vb::Mid(word, static_cast<size_t>(k) + 1, 1));
    visible_.assign(letters_.size(), false);
    meaning_ = entry.Meaning;
    // The answer box gets whatever was stored for this index, so returning to a word brings its
    // earlier answer back.
    input_ = answers_[static_cast<size_t>(state_.CurrentWordIndex)].Answer;
}

void DictationModel::Next(const std::string& input) {
    SaveAnswer(input);
    DictationDirection = "+";
    ShowDictationWord();
    SpeakNewWord();
}

void DictationModel::Previous(const std::string& input) {
    DictationDirection = "-";
    SaveAnswer(input);
    ShowDictationWord();
    SpeakNewWord();
}

void DictationModel::SpeakNewWord() {
    // What the character still has to say belongs to the word before: the new word goes first.
    if (agent::Character* c = character_.CurrentCharacter(); c && !Empty())
        c->Stop();
    Speak();
}

std::string DictationModel::SpeechText() const {
    // The spoken position is the zero-based index, and the English word itself is never in the
    // text, only in the wave passed alongside, e.g. "第1个   : 义1".
    std::string text = "第" + std::to_string(state_.CurrentWordIndex) + "个  ";
    const auto i = static_cast<size_t>(state_.CurrentWordIndex);
    if (ChkGB && i < state_.ReadingWords.size())
        text += " : " + state_.ReadingWords[i].Meaning;
    return text;
}

void DictationModel::Speak() {
    const auto i = static_cast<size_t>(state_.CurrentWordIndex);
    if (i >= state_.ReadingWords.size())
        return;
    std::string animation = "read";
    // The animation goes through the host even when no character is loaded.
    host_.PlayAgentAnimation(animation);
    if (agent::Character* c = character_.CurrentCharacter())
        c->Speak(SpeechText(), state_.ReadingWords[i].EnglishWav);
}

void DictationModel::LeftRoll(int32_t value) {
    for (int32_t k = 0; k < value && k < letterCount_; ++k) visible_[static_cast<size_t>(k)] = true;
}

void DictationModel::RightRoll(int32_t value) {
    // Uncovers from the last letter down to index value: with 5 letters, 5 uncovers nothing and 3
    // uncovers indices 4 and 3.
    for (int32_t k = letterCount_ - 1; k >= value && k >= 0; --k) visible_[static_cast<size_t>(k)] = true;
}

void DictationModel::RndRoll(int32_t value) {
    if (letterCount_ == 0)
        return;
    for (int32_t t = 0; t < value; ++t) {
        // Each draw uncovers one position, possibly one already shown, so value draws need not
        // uncover value letters; with one letter every draw hits index 0.
        const auto k = vb::Round(static_cast<double>(random_.Rnd()) * (letterCount_ - 1));
        if (k >= 0 && k < letterCount_)
            visible_[static_cast<size_t>(k)] = true;
    }
}

void DictationModel::LookAll() {
    visible_.assign(letters_.size(), true);
}

bool DictationModel::InScope(size_t i) const {
    return ChkAll || state_.ReadingWords[i].Marked == 0;
}

Score DictationModel::HandIn(const std::string& input) {
    SaveAnswer(input);
    Score score;
    const auto& words = state_.ReadingWords;
    for (size_t i = 0; i < words.size() && i < answers_.size(); ++i) {
        if (!InScope(i))
            continue;
        ++score.Total;
        if (vb::Trim(answers_[i].Answer) == vb::Trim(words[i].Word)) {
            ++score.Right;
        } else {
            ++score.Wrong;
        }
    }
    if (score.Total == 0) {
        score.NothingToScore = true;
    } else {
        const double s =
            static_cast<double>(vb::Round(static_cast<double>(score.Right) / score.Total * 10000.0)) / 100.0;
        score.ScoreText = ScoreFirstLine(s) + "\r\n总共听写了" + std::to_string(score.Total) +
                          "个单词\r\n答对" + std::to_string(score.Right) +
                          "个\r\n答错:" + std::to_string(score.Wrong);
    }
    for (size_t i = 0; i < words.size() && i < answers_.size(); ++i) {
        DictationAnswer& a = answers_[i];
        // Out-of-scope entries only get Tested 0; their Result and Correct keep what an earlier
        // scoring left.
        if (!InScope(i)) {
            a.Tested = 0;
            continue;
        }
        const std::string n = std::to_string(i + 1);
        const std::string answer = vb::Trim(a.Answer);
        if (answer != vb::Trim(words[i].Word)) {
            a.Correct = 0;
            // Comparison is on trimmed text and is case-sensitive, but the line shows the stored
            // answer and word untrimmed. A blank answer shows just the word, exactly as a right
            // answer does, and only Correct tells them apart.
            a.Result = answer.empty() ? n + ":" + words[i].Word : n + ":" + a.Answer + "<>" + words[i].Word;
        } else {
            a.Result = n + ":" + words[i].Word;
            a.Correct = -1;
        }
        a.Tested = -1;
    }
    return score;
}

ResultLayout DictationModel::LayoutResults(const std::function<double(const std::string&)>& lineHeight,
                                           double contentHeight) const {
    ResultLayout layout;
    layout.ContentHeight = contentHeight;
    double running = 0;
    for (size_t i = 0; i < answers_.size(); ++i) {
        const DictationAnswer& a = answers_[i];
        if (a.Tested == 0)
            continue;
        // Entry 0 sits at 0; any other placed line sits 50 below the summed rounded heights of the
        // lines placed before it, so 240-high lines stand at 0, 290 and 530.
        PlacedLine line{static_cast<int32_t>(i), a.Result, a.Correct != 0, i == 0 ? 0.0 : running + 50};
        if (layout.ContentHeight < line.Top)
            layout.ContentHeight = line.Top + 5000;
        running += static_cast<double>(vb::Round(lineHeight(a.Result)));
        layout.Lines.push_back(std::move(line));
    }
    return layout;
}

void DictationModel::ResetAnswers() {
    // Clears the answers and the outcome of the last scoring but keeps Tested, so LayoutResults
    // still places those entries with empty text and SetFilter marks nothing.
    for (DictationAnswer& a : answers_) {
        a.Result.clear();
        a.Answer.clear();
        a.Correct = 0;
    }
}

void DictationModel::SetFilter() {
    for (size_t i = 0; i < answers_.size() && i < state_.ReadingWords.size(); ++i) {
        if (answers_[i].Correct != 0)
            state_.ReadingWords[i].Marked = -1;
    }
}

}  // namespace dictation
