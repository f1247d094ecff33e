#pragma once
// The dictation without widgets: the answers, stepping through the unit with or without the
// marked words, the hidden letters and their three sliders, what the character says, scoring,
// the result lines and their layout, and the filter of the correctly written words.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/basic/vb.h"
#include "trainer/core/character_source.h"
#include "trainer/core/trainer_state.h"
#include "trainer/dictation/dictation_host.h"

namespace dictation {

struct DictationAnswer {
    std::string Answer;   // stored from the answer box
    int16_t Correct = 0;  // -1: the last scoring found it equal to the word
    std::string Result;   // the word's result line from the last scoring
    int16_t Tested = 0;   // -1: counted in the last scoring
};

struct Score {
    int32_t Total = 0;
    int32_t Right = 0;
    int32_t Wrong = 0;
    bool NothingToScore = false;  // every word filtered: the score text stays empty
    std::string ScoreText;
};

// One result line placed in the viewer's content (twips).
struct PlacedLine {
    int32_t Index = 0;
    std::string Text;
    bool Correct = false;
    double Top = 0;
};

struct ResultLayout {
    std::vector<PlacedLine> Lines;
    double ContentHeight = 0;
};

inline constexpr const char* kNothingToScore = "没有要测试的单词，全部过滤了";
inline constexpr const char* kEmptyUnit = "本单元没有要听写的单词";

// First line of the score text for a score already rounded to two decimals.
std::string ScoreFirstLine(double score);
// A decimal number without trailing zeros ("66.67", "80.5", "100").
std::string FormatScore(double score);
// The timer's interval for the stored "txsec" value: the value when 1000 < txsec < 60000, else 3000.
int32_t TxInterval(double txsec);

class DictationModel {
public:
    // Dictates the words of state's unit; random uncovers letters.
    DictationModel(DictationHost& host, const trainer::CharacterSource& character,
                   trainer::TrainerState& state, vb::Random& random);

    // Check boxes of the window ("显示中文", "听写所有单词(不过滤)"), both ticked at first.
    bool ChkGB = true;
    bool ChkAll = true;
    std::string DictationDirection = "+";

    // Opening: position 0, answers made empty, first step. False (nothing done but the position)
    // when the unit has no word.
    bool Open();
    bool Empty() const { return state_.ReadingWords.empty(); }

    void SaveAnswer(const std::string& text);
    // Steps in DictationDirection and lays the word out.
    void ShowDictationWord();
    // "下一个", "上一个" and Enter: store the answer box, step, speak once.
    void Next(const std::string& input);
    void Previous(const std::string& input);
    // Speaks the current word through the character (each timer tick and after each step).
    void Speak();
    std::string SpeechText() const;

    // The word on show.
    int32_t CurrentIndex() const { return state_.CurrentWordIndex; }
    int32_t LetterCount() const { return letterCount_; }
    const std::vector<std::string>& Letters() const { return letters_; }
    const std::vector<bool>& LetterVisible() const { return visible_; }
    const std::string& Meaning() const { return meaning_; }
    // The text the answer box shows after a step.
    const std::string& InputText() const { return input_; }

    // Sliders (minimum 0, maximum LetterCount) and the uncover-all button.
    void LeftRoll(int32_t value);
    void RightRoll(int32_t value);
    void RndRoll(int32_t value);
    void LookAll();

    // Hand in: stores the answer box first, then scores and builds the result lines.
    Score HandIn(const std::string& input);
    // Places the tested lines; lineHeight measures a line (twips) as the viewer draws it.
    ResultLayout LayoutResults(const std::function<double(const std::string&)>& lineHeight,
                               double contentHeight) const;
    void ResetAnswers();
    // Marks every word whose last answer was correct; never clears a mark, writes no file.
    void SetFilter();

    const std::vector<DictationAnswer>& Answers() const { return answers_; }

private:
    void Step();
    void LayOut();
    // After a step: drops the character's pending speech, then speaks the word now on show.
    void SpeakNewWord();
    bool InScope(size_t i) const;

    DictationHost& host_;
    const trainer::CharacterSource& character_;
    trainer::TrainerState& state_;
    vb::Random& random_;
    std::vector<DictationAnswer> answers_;
    int32_t letterCount_ = 0;
    std::vector<std::string> letters_;
    std::vector<bool> visible_;
    std::string meaning_ = "中文意思";
    std::string input_;
};

}  // namespace dictation
