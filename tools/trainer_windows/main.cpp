// Opens one of the trainer's dictation, result, filter and character settings windows with a
// fixture unit, so they can be looked at without the main window:
//   trainer_windows tx|showtest|filter|setjl [--no-character] [--words N]
// The program folder is WORDTANK_HOME (or the executable's folder); the character is a stand-in
// that prints what it is asked to do.
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/character/character.h"
#include "platform/files/program_folder.h"
#include "trainer/core/character_source.h"
#include "trainer/core/trainer_state.h"
#include "trainer/dictation/dictation_host.h"
#include "trainer/dictation/tx_window.h"
#include "trainer/filter/filter_window.h"
#include "trainer/results/show_test.h"
#include "trainer/setjl/setjl_window.h"
#include "trainer/settings/save_log.h"

namespace {

// Play, Speak, MoveTo and Stop print what they are given, Show and Hide only flip the flag that
// Visible reports, and the name and the 128 by 128 size are fixed.
class PrintingCharacter : public agent::Character {
public:
    void Play(const std::string& animation) override { std::printf("Play %s\n", animation.c_str()); }
    void Speak(const std::string& text, const std::string& wav = {}) override {
        std::printf("Speak \"%s\" %s\n", text.c_str(), wav.c_str());
    }
    void MoveTo(int x, int y) override { std::printf("MoveTo %d %d\n", x, y); }
    void Show() override { visible_ = true; }
    void Hide() override { visible_ = false; }
    void Stop() override { std::printf("Stop\n"); }
    void StopAll() override {}
    bool Visible() const override { return visible_; }
    std::string Name() const override { return "Merlin"; }
    int Width() const override { return 128; }
    int Height() const override { return 128; }

private:
    bool visible_ = false;
};

// The stand-in character, when there is one.
class StandInCharacter : public trainer::CharacterSource {
public:
    // Returns whatever main stored in character, so it is null when --no-character was given.
    agent::Character* CurrentCharacter() const override { return character; }
    agent::Character* character = nullptr;
};

// The dictation's main window calls, printed; its animation plays on the stand-in.
class PrintingDictationHost : public dictation::DictationHost {
public:
    // Keeps the source by reference, so that source must outlive this host; in main both live
    // until main returns.
    explicit PrintingDictationHost(const trainer::CharacterSource& character) : character_(character) {}
    void StopReadingTimer() override { std::printf("main window: reading timer off\n"); }
    void ShowMainWindow() override { std::printf("main window: shown\n"); }
    // The string argument is ignored: the animation is always "READ", and nothing plays while the
    // source has no character.
    void PlayAgentAnimation(std::string&) override {
        if (agent::Character* c = character_.CurrentCharacter())
            c->Play("READ");
    }

private:
    const trainer::CharacterSource& character_;
};

// The character settings without the character code: the row becomes current, the sex is written
// straight into save.log.
class PlainSetJlHost : public setjl::SetJlHost {
public:
    // Only the index is kept, narrowed to int16_t into AgentIndex; the bool is ignored.
    void LoadAgentCharacter(int index, bool) override {
        trainer::State().AgentIndex = static_cast<int16_t>(index);
    }
    void SaveAgentSex(int index) override { setjl::WriteAgentSex(index); }
};

// Fills the shared trainer state with count words that cycle through the 12 pairs, so with count
// 14 entries 13 and 14 are apple and banana again. Every fifth word (i = 4, 9, ...) gets Marked
// -1, the rest 0. Each path is the program folder with the name appended directly.
void FixtureUnit(int count) {
    static const char* words[][2] = {{"apple", "苹果"},  {"banana", "香蕉"}, {"cherry", "樱桃"},
                                     {"grape", "葡萄"},  {"lemon", "柠檬"},  {"mango", "芒果"},
                                     {"orange", "橙子"}, {"peach", "桃子"},  {"pear", "梨"},
                                     {"plum", "李子"},   {"melon", "瓜"},    {"strawberry", "草莓"}};
    auto& state = trainer::State();
    const std::string home = files::ProgramFolder();
    state.SaveLogPath = trainer::SaveLogIn(home);
    state.MarkFolder = home + "Mark";
    state.BookNumber = 1;
    state.UnitFirstWord = 1;
    state.UnitLastWord = count;
    for (int i = 0; i < count; ++i) {
        trainer::WordEntry e;
        e.Word = words[i % 12][0];
        e.Meaning = words[i % 12][1];
        e.EnglishWav = home + "english/emale/" + e.Word + ".wav";
        e.Marked = i % 5 == 4 ? -1 : 0;
        state.ReadingWords.push_back(e);
    }
    state.AgentCharacters = {{"数码女孩", home + "acs/XM.acs", 0},
                             {"魔术师", home + "acs/Merlin.acs", -1},
                             {"机器人", home + "acs/Orbat.acs", -1}};
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s tx|showtest|filter|setjl [--no-character] [--words N]\n", argv[0]);
        return 2;
    }
    const std::string which = argv[1];
    bool withCharacter = true;
    int count = 12;
    // Each option is checked on its own; --words consumes the next argument and is ignored when it
    // comes last, and atoi turns a non-number into 0, which leaves ReadingWords empty.
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-character") == 0)
            withCharacter = false;
        if (std::strcmp(argv[i], "--words") == 0 && i + 1 < argc)
            count = std::atoi(argv[++i]);
    }
    // Built before any window opens, because showtest below indexes ReadingWords for i up to count
    // - 1, which is exactly the range filled here.
    FixtureUnit(count);
    PrintingCharacter character;
    StandInCharacter standIn;
    // Left unset, the source reports null, which is what --no-character asks for.
    if (withCharacter)
        standIn.character = &character;
    PrintingDictationHost dictationHost(standIn);

    if (which == "tx") {
        dictation::RunDictation(dictationHost, standIn);
    } else if (which == "showtest") {
        results::ShowTest viewer;
        viewer.SetScoreText("您的得分是：66.67分，继续努力!\r\n总共听写了3个单词\r\n答对2个\r\n答错:1");
        std::vector<results::ResultLine> lines;
        double running = 0, height = 5244;
        for (int i = 0; i < count; ++i) {
            const auto& w = trainer::State().ReadingWords[static_cast<size_t>(i)];
            const bool right = i % 3 != 0;
            const std::string text = std::to_string(i + 1) + ":" + (right ? w.Word : "xx<>" + w.Word);
            const double top = i == 0 ? 0 : running + 50;
            if (height < top)
                height = top + 5000;
            lines.push_back({i, text, right, top});
            running += viewer.LineHeight(text);
        }
        viewer.PlaceLines(lines, height);
        viewer.exec();
        // Printed only after exec returns, so it shows the value the dialog left when it was
        // closed.
        std::printf("ContinueFlag %d\n", viewer.ContinueFlag);
    } else if (which == "filter") {
        filter::RunFilter(standIn);
    } else if (which == "setjl") {
        PlainSetJlHost setJlHost;
        setjl::RunSetJl(setJlHost, standIn);
    } else {
        // Any other first argument gets exit code 2, the same as a missing one.
        std::fprintf(stderr, "unknown window %s\n", which.c_str());
        return 2;
    }
    return 0;
}
