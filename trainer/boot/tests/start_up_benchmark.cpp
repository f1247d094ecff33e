// The freezes a learner meets with the largest unit (8,000 words) of a book whose wave files are
// all made (the three folders under english/ hold a good file for every word):
// - BM_FirstPaint: from building the trainer to the first paint of its main window (the whole
//   start-up with the real speech window, character host and saved character); application_ms is
//   what the application object took to come up before it, once, in a fresh process;
// - BM_SwitchToLargestUnit: the confirm button loading the 8,000-word unit after a small one;
// - BM_BattleStart: in the word battle over that unit, from the click on the level card to the
//   first game frame (english/ empty at every start, the trainer's waves in place), with the words
//   still to be spoken rendered by espeak-ng through the trainer's speech window;
// - BM_DirectBattleStart: the same for the battle started straight from the command line
//   (wordtank_battle --level 2 --book 1 --unit-size 8000 --unit 1), with its own hidden speech
//   window and the hand-over it builds without the trainer's windows.
//
// Run from a Release build under a display (Xvfb) or with QT_QPA_PLATFORM=offscreen:
//   build-rel/trainer/boot/start_up_benchmark
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "cipher/word_line.h"
#include "game/shell/launch/launch.h"
#include "game/shell/program/battle_program.h"
#include "platform/display/null_presenter.h"
#include "platform/process/process_root.h"
#include "platform/testing/bench_process.h"
#include "platform/testing/test_paths.h"
#include "trainer/boot/battle_handover.h"
#include "trainer/boot/boot_window.h"
#include "trainer/boot/trainer_app.h"
#include "trainer/core/testing/fixed_voices.h"
#include "trainer/core/trainer_state.h"
#include "trainer/readme/tmp_window.h"
#include "trainer/voiceset/voice_set_window.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWords = 8000;
// A unit size is offered only for a book with more words than it.
constexpr int kBookWords = kWords + 1;
constexpr int kLargestUnitRow = 9;  // 集团军坦克: 8,000 words

// The application object and the process root, made on first use under the display the
// environment names; returns the root.
process::ProcessRoot& EnsureApplication() {
    return bench::EnsureApplication("start_up_benchmark", bench::Screen::kAsTheEnvironmentSays);
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A good wave file's size without its bytes: the cache only looks at the size.
void WriteSparse(const std::string& path, off_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        if (::ftruncate(fd, size) != 0)
            std::perror(path.c_str());
        ::close(fd);
    }
}

// A program folder: the shipped characters, help and sounds, one book of 8,001 words ("w1" ..
// "w8001") and the good wave files of all of them; save.log chooses the unit size by row.
class Home {
public:
    explicit Home(int unitRow) {
        const fs::path root = dir_.path().toStdString();
        const fs::path data = testpaths::DataDir();
        for (const auto& entry : fs::directory_iterator(data)) {
            const std::string name = entry.path().filename().string();
            if (name != "word" && name != "book.txt" && name != ".gitkeep")
                fs::create_symlink(entry.path(), root / name);
        }
        WriteFile(root / "book.txt", "1\r\n1\r\nbig\r\n" + std::to_string(kBookWords) + "\r\n");
        std::string book;
        for (int i = 1; i <= kBookWords; ++i) {
            book += cipher::EncodeWordLine("w" + std::to_string(i), cipher::kWordBookKey).text + "\r\n";
            book += cipher::EncodeWordLine("义" + std::to_string(i), cipher::kWordBookKey).text + "\r\n";
        }
        WriteFile(root / "word/book1.txt", book);
        WriteFile(root / "save.log", "[set]\r\nBook=0\r\nunit=" + std::to_string(unitRow) +
                                         "\r\nteam=0\r\nusername=bench\r\njl=0\r\n");
        for (const char* voice : {"emale", "efemale", "cmale"}) {
            fs::create_directories(root / "english" / voice);
            for (int i = 1; i <= kBookWords; ++i)
                WriteSparse((root / "english" / voice / ("w" + std::to_string(i) + ".wav")).string(), 20000);
        }
        folder_ = root.string() + "/";
        setenv("WORDTANK_HOME", folder_.c_str(), 1);
    }
    ~Home() { unsetenv("WORDTANK_HOME"); }
    const std::string& Folder() const { return folder_; }
    // Empties english/ of the battle's own files (the voice folders stay).
    void ClearBattleWaves() const {
        for (const auto& entry : fs::directory_iterator(folder_ + "english"))
            if (entry.is_regular_file())
                fs::remove(entry.path());
    }

private:
    QTemporaryDir dir_;
    std::string folder_;
};

// Counts the paints of one widget.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QObject* target) : target_(target) { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == target_ && e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;

private:
    QObject* target_;
};

// A started trainer; torn down as the tests tear it down.
struct StartedTrainer {
    explicit StartedTrainer(process::ProcessRoot& root) {
        trainer::ResetState();
        launch::SetDisplayResolution(800, 600, 16);
        app = std::make_unique<trainer::TrainerApp>(root.mixer(), root.speech());
    }
    ~StartedTrainer() {
        app.reset();
        trainer::Tmp::ReleaseDefault();
        trainer::ResetState();
    }
    std::unique_ptr<trainer::TrainerApp> app;
};

void WaitForPaint(const PaintWatch& watch, int paints) {
    QElapsedTimer limit;
    limit.start();
    while (watch.paints < paints && limit.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_FirstPaint(benchmark::State& state) {
    process::ProcessRoot& root = EnsureApplication();
    Home home(kLargestUnitRow);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        StartedTrainer t(root);
        PaintWatch watch(&t.app->MainWindow());
        if (!t.app->Start()) {
            state.SkipWithError("the trainer did not start");
            return;
        }
        WaitForPaint(watch, 1);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.counters["words"] = static_cast<double>(trainer::State().ReadingWords.size());
        // How long the application object and the process root took to come up, as main() makes
        // them before the trainer: the part of the start before the trainer's own.
        state.counters["application_ms"] = bench::ApplicationMs();
    }
}
BENCHMARK(BM_FirstPaint)->Iterations(5)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SwitchToLargestUnit(benchmark::State& state) {
    process::ProcessRoot& root = EnsureApplication();
    Home home(0);
    for (auto _ : state) {
        StartedTrainer t(root);
        if (!t.app->Start()) {
            state.SkipWithError("the trainer did not start");
            return;
        }
        trainer::Boot& boot = t.app->MainWindow();
        boot.ListUnit()->setCurrentRow(kLargestUnitRow);
        boot.ListTeam()->setCurrentRow(0);
        QCoreApplication::processEvents();
        PaintWatch watch(&boot);
        const auto start = std::chrono::steady_clock::now();
        boot.CmdOk()->click();
        boot.update();
        WaitForPaint(watch, 1);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.counters["words"] = static_cast<double>(trainer::State().ReadingWords.size());
    }
}
BENCHMARK(BM_SwitchToLargestUnit)
    ->Iterations(5)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// From the click on the word battle's level card to the battle's first frame, for a battle built
// over the hand-over made; english/ is emptied of the battle's own waves first.
double TimeBattleStart(benchmark::State& state, const Home& home, shell::BattleHandover handover) {
    process::ProcessRoot& root = EnsureApplication();
    home.ClearBattleWaves();
    QTemporaryDir settings;
    display::NullPresenter presenter;
    shell::ScriptedPump pump;
    shell::BattleOptions options;
    options.presenter = &presenter;
    options.pump = &pump;
    options.settingsFolder = settings.path().toStdString() + "/";
    options.endProcess = [](int) {};
    shell::BattleProgram program(home.Folder(), root.mixer(), std::move(handover), std::move(options));
    if (!program.session().InitGame()) {
        state.SkipWithError("the battle program did not start");
        return 0;
    }
    std::chrono::steady_clock::time_point clicked;
    pump.step = [&](int) {
        if (program.card().ShowingMessage && !program.input().MouseButtons[0]) {
            program.input().MouseButtons[0] = true;
            clicked = std::chrono::steady_clock::now();
        }
    };
    double seconds = 0;
    program.loop().afterTurn = [&](int turn) {
        if (turn == 1)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - clicked).count();
        program.loop().EndGame(1);
    };
    program.loop().StartNewGame(1, 1, 1);
    state.counters["words"] = static_cast<double>(program.world().Battle.BattleWords.size());
    return seconds;
}

void BM_BattleStart(benchmark::State& state) {
    process::ProcessRoot& root = EnsureApplication();
    Home home(kLargestUnitRow);
    StartedTrainer t(root);
    if (!t.app->Start()) {
        state.SkipWithError("the trainer did not start");
        return;
    }
    trainer::State().GameLevel = 2;
    for (auto _ : state)
        state.SetIterationTime(
            TimeBattleStart(state, home, trainer::TrainerBattleHandover(trainer::State(), *t.app)));
}
BENCHMARK(BM_BattleStart)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DirectBattleStart(benchmark::State& state) {
    process::ProcessRoot& root = EnsureApplication();
    Home home(kLargestUnitRow);
    trainer::ResetState();
    launch::AppPath() = home.Folder();
    // The unit as --book 1 --unit-size 8000 --unit 1 chooses it, in the word battle.
    world::BattleChoice choice;
    choice.GameLevel = 2;
    choice.BookNumber = 1;
    choice.BookWordCount = kBookWords;
    choice.UnitFirstWord = 1;
    choice.UnitLastWord = kWords;
    trainer::VoiceSetWindow voiceSet(trainer::EspeakEngines(root.mixer(), root.speech()));
    voiceSet.model().Load();
    trainer::testing::FixedVoices voices;
    voices.voices = &voiceSet.model();
    for (auto _ : state)
        state.SetIterationTime(
            TimeBattleStart(state, home, trainer::DirectBattleHandover(trainer::State(), choice, voices)));
    launch::AppPath().clear();
    trainer::ResetState();
}
BENCHMARK(BM_DirectBattleStart)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
