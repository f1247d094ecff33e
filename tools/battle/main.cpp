// wordtank_battle [--mode WxH] [--level N] [--book N --unit-size N --unit N]
//                 [--measure SECONDS [--still]] [-game NAME] [--help]
// Starts the battle directly, as the trainer's enter button would, in the chosen display mode
// (320x200, 640x400, 640x480 or 800x600; default 800x600).
// --level picks the level as the trainer passes it: 0 "出生入死", 1 "防守反击", 2 the word battle.
// --book, --unit-size and --unit choose the word battle's words as the trainer's lists do: book N
// of book.txt, units of that many words, unit N counted from 1. As from the trainer, the battle
// takes each word's wave from the trainer's waves of the character saved in save.log (its male or
// female voice), and makes those still missing through the speech window.
// With --measure the tool skips the cards and menu, runs an empty game for the given seconds
// (scrolling to and fro unless --still), then prints the game package, the frame times and the
// process's CPU share and quits.
// The command line is read before anything starts, so --help and a wrong option need no display.
#include <sys/resource.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/launch/launch.h"
#include "game/shell/program/battle_program.h"
#include "platform/basic/vb.h"
#include "platform/files/program_folder.h"
#include "platform/process/process_root.h"
#include "trainer/books/book_list.h"
#include "trainer/boot/battle_handover.h"
#include "trainer/core/trainer_state.h"
#include "trainer/core/voice_source.h"
#include "trainer/voiceset/voice_set_window.h"

namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Times the composition of each frame (panel, game view, HUD) apart from the flip.
class TimedRenderer : public shell::FrameRenderer {
public:
    explicit TimedRenderer(shell::ShellRenderer& inner, const shell::UiContext& ui)
        : inner_(inner), ui_(ui) {}
    void RenderFrame() override {
        using Clock = std::chrono::steady_clock;
        const auto t0 = Clock::now();
        inner_.ComposeFrame();
        const auto t1 = Clock::now();
        ui_.drawing->FlipScreen();
        const auto t2 = Clock::now();
        compose += std::chrono::duration<double, std::milli>(t1 - t0).count();
        flip += std::chrono::duration<double, std::milli>(t2 - t1).count();
        ++frames;
    }
    void RedrawControlPanel() override { inner_.RedrawControlPanel(); }
    void DrawBuildButtons() override { inner_.DrawBuildButtons(); }
    void RedrawTerrainView() override {
        const auto t0 = std::chrono::steady_clock::now();
        inner_.RedrawTerrainView();
        redraw += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++redraws;
    }
    void ScrollTerrainView(int d, int s) override {
        const auto t0 = std::chrono::steady_clock::now();
        inner_.ScrollTerrainView(d, s);
        scroll += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++scrolls;
    }
    double compose = 0, flip = 0, redraw = 0, scroll = 0;
    int frames = 0, redraws = 0, scrolls = 0;

private:
    shell::ShellRenderer& inner_;
    const shell::UiContext& ui_;
};

int Measure(shell::BattleProgram& program, double seconds, bool scroll) {
    if (!program.session().InitGame())
        return 1;
    TimedRenderer timed(program.renderer(), program.ui());
    program.loop().SetLinks(shell::GameLoopLinks{nullptr, &timed, nullptr, &program.ingame()});
    const auto start = std::chrono::steady_clock::now();
    double cpuStart = 0;
    program.loop().afterTurn = [&](int turn) {
        if (turn == 1) {
            cpuStart = CpuSeconds();
            timed.compose = timed.flip = timed.redraw = timed.scroll = 0;
            timed.frames = timed.redraws = timed.scrolls = 0;
        }
        // Scroll right for two seconds, then left, and so on.
        const bool right = (turn / 120) % 2 == 0;
        program.input().KeyStates[shell::vk::kRight] = scroll && right;
        program.input().KeyStates[shell::vk::kLeft] = scroll && !right;
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (elapsed >= seconds)
            program.loop().EndGame(1);
    };
    program.input().MousePos = {100, 100};
    const auto wallStart = std::chrono::steady_clock::now();
    program.loop().StartNewGame(1, 1, 1);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = CpuSeconds() - cpuStart;
    const int frames = std::max(timed.frames, 1);
    std::printf("game data: %s, sounds from %s\n", program.settings().MapFileName.c_str(),
                program.settings().DataFolder.c_str());
    std::printf("mode %dx%d: %d frames in %.2f s (%.1f per second)\n", program.display().ScreenWidth,
                program.display().ScreenHeight, timed.frames, wall, timed.frames / wall);
    std::printf("frame composition: %.3f ms a frame; flip (copy, show, wait): %.3f ms a frame\n",
                timed.compose / frames, timed.flip / frames);
    std::printf("terrain: %d whole redraws, %.3f ms each; %d scroll shifts, %.3f ms each\n", timed.redraws,
                timed.redraw / std::max(timed.redraws, 1), timed.scrolls,
                timed.scroll / std::max(timed.scrolls, 1));
    std::printf("CPU share: %.1f%% of one core\n", 100.0 * cpu / wall);
    std::fflush(stdout);
    program.session().ExitGame();
    return 0;
}

// The speech window the direct start loads, as the trainer's windows find it.
struct SpeechWindowVoices : trainer::VoiceSource {
    trainer::VoiceFace* CurrentVoices() const override { return voice; }
    trainer::VoiceFace* voice = nullptr;
};

// A whole number option value; false when the text is not one.
bool WholeNumber(const char* text, int& value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 0 || v > 1000000)
        return false;
    value = static_cast<int>(v);
    return true;
}

constexpr char kUsage[] =
    "Usage: wordtank_battle [options]\n"
    "Starts the battle directly, as the trainer's enter button would.\n"
    "\n"
    "Options:\n"
    "  --mode WxH         display mode: 320x200, 640x400, 640x480 or 800x600 (default 800x600)\n"
    "  --level N          level as the trainer passes it: 0 \"出生入死\" (default), 1 \"防守反击\",\n"
    "                     2 the word battle\n"
    "  --book N           the word battle's words: book N of book.txt ...\n"
    "  --unit-size N      ... cut into units of N words ...\n"
    "  --unit N           ... and unit N of them, counted from 1 (the three go together)\n"
    "  --measure SECONDS  skip the cards and menu, run an empty game for SECONDS, then print\n"
    "                     the frame times and CPU share and quit\n"
    "  --still            with --measure: do not scroll\n"
    "  -game NAME         take the battle's data and sounds from the game package folder NAME\n"
    "                     in the program folder\n"
    "  -h, --help         print this and exit\n";

struct CommandLine {
    int width = 800, height = 600;
    double measure = 0;
    bool scroll = true;
    int level = 0, book = 0, unitSize = 0, unit = 0;
    std::vector<std::string> battleArguments;  // what the battle reads itself: -game NAME
};

enum class Parsed { kRun, kHelp, kWrong };

// Reads every argument; on kWrong, `error` says what was wrong.
Parsed ParseCommandLine(int argc, char** argv, CommandLine& c, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        const auto number = [&](const char* name, int& out) {
            if (option != name)
                return false;
            if (!value || !WholeNumber(value, out))
                error = option + " takes a whole number";
            ++i;
            return true;
        };
        if (option == "-h" || option == "--help")
            return Parsed::kHelp;
        if (number("--level", c.level) || number("--book", c.book) || number("--unit-size", c.unitSize) ||
            number("--unit", c.unit)) {
            // one of the whole-number options, read above
        } else if (option == "--mode") {
            if (!value || std::sscanf(value, "%dx%d", &c.width, &c.height) != 2)
                error = "--mode takes WIDTHxHEIGHT";
            ++i;
        } else if (option == "--measure") {
            char* end = nullptr;
            c.measure = value ? std::strtod(value, &end) : 0;
            if (!value || end == value || *end != '\0' || !(c.measure > 0))
                error = "--measure takes a number of seconds";
            ++i;
        } else if (option == "--still") {
            c.scroll = false;
        } else if (vb::LCase(option) == "-game") {
            // The battle finds the option in any letter case, as it finds it in its own command line.
            if (!value)
                error = "-game takes the name of a game package";
            else
                c.battleArguments.insert(c.battleArguments.end(), {option, value});
            ++i;
        } else {
            error = "unknown option " + option;
        }
        if (!error.empty())
            return Parsed::kWrong;
    }
    return Parsed::kRun;
}

// The trainer's choice of unit, as its book and unit lists would set it. False (after a message)
// when the book is not in the book list or the unit lies beyond the book.
bool ChooseUnit(const std::string& programFolder, int book, int unitSize, int unit, world::BattleChoice& s) {
    const trainer::BookListFile list = trainer::ReadBookListFile(programFolder + "book.txt");
    for (const trainer::BookEntry& entry : list.books) {
        if (entry.Number != book)
            continue;
        s.BookNumber = book;
        s.BookWordCount = entry.WordCount;
        s.UnitFirstWord = unitSize * (unit - 1) + 1;
        s.UnitLastWord = unitSize * unit;
        if (s.UnitFirstWord > entry.WordCount) {
            std::fprintf(stderr, "book %d has %d words: unit %d of %d words lies beyond it\n", book,
                         entry.WordCount, unit, unitSize);
            return false;
        }
        return true;
    }
    std::fprintf(stderr, "book %d is not in %sbook.txt\n", book, programFolder.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine command;
    std::string error;
    switch (ParseCommandLine(argc, argv, command, error)) {
        case Parsed::kHelp:
            std::fputs(kUsage, stdout);
            return 0;
        case Parsed::kWrong:
            std::fprintf(stderr, "wordtank_battle: %s\n\n%s", error.c_str(), kUsage);
            return 2;
        case Parsed::kRun:
            break;
    }
    const CommandLine& c = command;
    if (c.level > 2) {
        std::fprintf(stderr, "--level takes 0, 1 or 2\n");
        return 2;
    }
    if ((c.book != 0 || c.unitSize != 0 || c.unit != 0) && (c.book < 1 || c.unitSize < 1 || c.unit < 1)) {
        std::fprintf(stderr, "--book, --unit-size and --unit go together, each from 1\n");
        return 2;
    }
    QApplication app(argc, argv);
    process::ProcessRoot root;  // the mixer and the speech session, for the whole run
    launch::SetDisplayResolution(c.width, c.height, 16);
    launch::AppPath() = files::ProgramFolder();
    world::BattleChoice choice;
    choice.GameLevel = static_cast<int16_t>(c.level);
    // The speech window, loaded hidden as the trainer loads it, makes the words' wave files.
    std::unique_ptr<trainer::VoiceSetWindow> voiceSet;
    SpeechWindowVoices voices;
    if (c.book != 0) {
        if (!ChooseUnit(launch::AppPath(), c.book, c.unitSize, c.unit, choice))
            return 2;
        voiceSet =
            std::make_unique<trainer::VoiceSetWindow>(trainer::EspeakEngines(root.mixer(), root.speech()));
        voiceSet->model().Load();
        voices.voice = &voiceSet->model();
    }
    // The hand-over the trainer would give the battle; a post the battle awards is saved where
    // the trainer keeps it.
    shell::BattleHandover handover = trainer::DirectBattleHandover(trainer::State(), choice, voices);
    shell::BattleOptions options;
    options.arguments = c.battleArguments;
    shell::BattleProgram program(launch::AppPath(), root.mixer(), std::move(handover), std::move(options));
    if (c.measure > 0)
        return Measure(program, c.measure, c.scroll);
    program.session().GameMain();
    return 0;
}
