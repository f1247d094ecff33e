#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

#include <algorithm>
#include <cstring>

#include "cipher/word_line.h"
#include "game/shell/launch/launch.h"
#include "game/shell/network/network_screens.h"
#include "game/shell/program/battle_program.h"
#include "game/shell/program/world_build_panel.h"
#include "platform/basic/vb.h"
#include "platform/display/null_presenter.h"
#include "platform/messages/testing/fake_messages.h"
#include "platform/socket/qt_client_socket.h"
#include "platform/testing/test_process.h"

namespace shell {
namespace {

struct ProcessEnded {
    int status;
};

// Records the boxes and answers Yes to every question.
messages::testing::FakeMessages Silent() {
    messages::testing::FakeMessages fake;
    fake.DefaultAnswer = true;
    return fake;
}

class ProgramTest : public ::testing::Test {
protected:
    messages::testing::FakeMessages boxes = Silent();  // outlives the program
    vb::Random random{1};                              // the battle's random sequence
    ProgramTest() {
        launch::SetDisplayResolution(800, 600, 16);
        BattleOptions o;
        o.presenter = &presenter;
        o.pump = &pump;
        o.messages = &boxes;
        o.random = &random;
        o.settingsFolder = dir.path().toStdString() + "/";
        o.endProcess = [this](int status) {
            ++exits;
            iniAtExit = QFile::exists(IniPath());
            displayShutAtExit = program->display().Phase == DisplayPhase::ShutDown;
            throw ProcessEnded{status};
        };
        o.systemTimer = [this] {
            return clock >= 0 ? clock : QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
        };
        program = std::make_unique<BattleProgram>(dir.path().toStdString() + "/", testprocess::Mixer(),
                                                  Handover(), std::move(o));
    }

    // The trainer's hand-over with the learner's first choice: the first stage.
    BattleHandover Handover() const {
        BattleHandover h;
        h.englishWavFolder = dir.path().toStdString() + "/english/";
        return h;
    }
    InputState& input() { return program->input(); }
    world::BattleChoice& choice() { return program->handover().choice; }
    QString IniPath() const { return dir.filePath("razevezo.Ini"); }

    // The screen point inside main-menu control i.
    MousePoint MenuPoint(int i) {
        MenuControl c =
            CentreRect(BuildMainMenu(program->graphics(), program->picIds()).Controls[static_cast<size_t>(i)],
                       program->display());
        return MousePoint{static_cast<float>(c.Left + 3), static_cast<float>(c.Top + 3)};
    }

    QTemporaryDir dir;
    display::NullPresenter presenter;
    ScriptedPump pump;
    std::unique_ptr<BattleProgram> program;
    int exits = 0;
    bool iniAtExit = false;
    bool displayShutAtExit = false;
    double clock = -1;  // the system timer in seconds; the real clock while negative
};

// The program plugs its game loop and its build panel into the world it owns.
TEST_F(ProgramTest, TheWorldDrawsThroughTheProgramsLoopAndBuildPanel) {
    EXPECT_EQ(program->world().Services.view, &program->loop());
    EXPECT_NE(dynamic_cast<WorldBuildPanel*>(program->world().Services.panel), nullptr);
}

TEST_F(ProgramTest, StartUpLoadsTheCarriedDataAndInterfacePictures) {
    ASSERT_TRUE(program->session().InitGame());
    EXPECT_EQ(program->gameVersion(), "0.09b");
    for (int i = 1; i <= 11; ++i) EXPECT_GT(program->picIds()[static_cast<size_t>(i)], 0) << i;
    EXPECT_EQ(program->loop().layout.PanelRect.Top, 560);
    EXPECT_EQ(program->display().Phase, DisplayPhase::Active);
    EXPECT_TRUE(presenter.IsOpen());
    EXPECT_GT(program->world().ObjectDefCount, 0);
    EXPECT_EQ(FindSoundByName(program->sound(), "MainMenu"), std::optional<int>(7));
    EXPECT_NE(program->world().Trig.SinTable[90], 0.0f);
    // The settings file is made with its defaults when missing.
    EXPECT_TRUE(QFile::exists(IniPath()));
}

// The game window losing the keyboard to another window is the battle's Alt+Tab: the battle
// gives the display back, minimised, until the window is back.
TEST_F(ProgramTest, TheWindowLosingTheKeyboardMinimisesTheBattleUntilItIsBack) {
    ASSERT_TRUE(program->session().InitGame());
    bool minimisedSeen = false;
    pump.step = [&](int) { minimisedSeen = minimisedSeen || presenter.minimised(); };
    input().KeyStates[37] = true;
    program->view().Form_Deactivate();
    EXPECT_TRUE(minimisedSeen);
    EXPECT_FALSE(presenter.minimised());
    EXPECT_EQ(program->display().Phase, DisplayPhase::Active);
    EXPECT_FALSE(input().KeyStates[37]);
}

TEST_F(ProgramTest, MenuChoicesThatDoNothingShowTheMenuAgainAndQuitExitsOnceSavingFirst) {
    ASSERT_TRUE(program->session().InitGame());
    QFile::remove(IniPath());
    // Turn by turn: the title card's click, then one menu per choice.
    std::vector<std::function<void()>> script;
    auto click = [this](int control) {
        return [this, control] {
            input().MousePos = MenuPoint(control);
            input().MouseButtons[0] = true;
        };
    };
    script.push_back([this] { input().MouseButtons[0] = true; });  // title card
    script.push_back(click(4));                                    // save: nothing
    script.push_back(click(5));                                    // load: nothing
    script.push_back(click(8));                                    // server: nothing
    script.push_back([this] { input().KeyStates[27] = true; });    // Esc: 0
    script.push_back(click(10));                                   // quit
    pump.step = [&](int turn) {
        ASSERT_LE(turn, static_cast<int>(script.size()));
        script[static_cast<size_t>(turn - 1)]();
    };
    int status = -1;
    try {
        ShowLoadingScreen(program->ui(), program->card());
        ShowTitleCard(program->ui(), program->card());
        for (;;) {
            ClearMouseButtons(program->input());
            if (!program->session().DispatchMainMenu(program->session().ShowMainMenu()))
                break;
        }
        program->session().ExitGame();
    } catch (const ProcessEnded& e) {
        status = e.status;
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(pump.turns, 6);
    EXPECT_TRUE(iniAtExit);
    EXPECT_TRUE(displayShutAtExit);
    EXPECT_FALSE(presenter.IsOpen());
    EXPECT_EQ(program->world().MapSize.Width, 0);  // no game was started
    // Another road out after the first does nothing more.
    program->session().EndBattle(true);
    EXPECT_EQ(exits, 1);
}

TEST_F(ProgramTest, ConnectButtonRunsTheDialogTheLobbyAndANetworkGame) {
    ASSERT_TRUE(program->session().InitGame());
    program->network().options.connectTimeout = std::chrono::milliseconds(100);
    int phase = 0;
    pump.step = [&](int) {
        MessageLines& lines = program->loop().lines;
        switch (phase) {
            case 0:  // the menu: connect
                input().MousePos = MenuPoint(7);
                input().MouseButtons[0] = true;
                phase = 1;
                break;
            case 1: {  // the dialog: OK with the settings' empty address
                MenuControl ok = CentreRect(
                    net::BuildConnectDialog(program->graphics(), program->picIds(), program->settings())
                        .Controls[8],
                    program->display());
                input().MousePos =
                    MousePoint{static_cast<float>(ok.Left + 3), static_cast<float>(ok.Top + 3)};
                input().MouseButtons[0] = true;
                phase = 2;
                break;
            }
            case 2:  // the lobby opens although the connection failed: JOIN
                if (lines.MessageLineCount == 7) {
                    EXPECT_TRUE(lines.LineUsed[1]);
                    EXPECT_EQ(lines.LineTexts[1], "Connecting to ...");
                    input().MousePos = MousePoint{270, 177};
                    input().MouseButtons[0] = true;
                    phase = 3;
                }
                break;
            case 3:  // the network game runs: Esc ends it
                if (lines.MessageLineCount == 4) {
                    input().KeyStates[27] = true;
                    phase = 4;
                }
                break;
            default:  // back in the main menu: quit
                input().KeyStates[27] = false;
                input().MousePos = MenuPoint(10);
                input().MouseButtons[0] = true;
                break;
        }
    };
    for (;;) {
        ClearMouseButtons(program->input());
        if (!program->session().DispatchMainMenu(program->session().ShowMainMenu()))
            break;
    }
    EXPECT_EQ(phase, 4);
    EXPECT_FALSE(program->network().Connected());
    EXPECT_EQ(program->card().StatusText, "正在载入...");
}

// The relay server, run as a player runs it, on a port the system picks; stopped when the test
// ends.
class RelayProcess {
public:
    RelayProcess() {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(WORDTANK_RELAY_EXE, {"0"});
        QElapsedTimer waited;
        waited.start();
        const QByteArray listening = "relay listening on 127.0.0.1:";
        while (port == 0 && waited.elapsed() < 30000 && process_.waitForReadyRead(1000)) {
            while (process_.canReadLine()) {
                const QByteArray line = process_.readLine().trimmed();
                if (line.startsWith(listening))
                    port = static_cast<uint16_t>(line.mid(listening.size()).toUInt());
            }
        }
    }
    ~RelayProcess() {
        process_.kill();
        process_.waitForFinished(10000);
    }
    RelayProcess(const RelayProcess&) = delete;
    RelayProcess& operator=(const RelayProcess&) = delete;

    uint16_t port = 0;

private:
    QProcess process_;
};

// A network game through a real relay, with a second player who chats. Each turn of the game
// takes one frame of a 60 Hz display: a chat line stays on the screen long enough to read, then
// scrolls away by itself.
TEST_F(ProgramTest, InANetworkGameAChatLineStaysOnTheScreenLongEnoughToReadThenScrollsAway) {
    using namespace std::chrono_literals;
    RelayProcess relay;
    ASSERT_NE(relay.port, 0) << "the relay did not start";
    ASSERT_TRUE(program->session().InitGame());
    MessageLines& lines = program->loop().lines;
    const MessageLines::Clock::time_point start = MessageLines::Clock::now();
    int frames = 0;
    lines.now = [&] { return start + frames * std::chrono::microseconds(16667); };
    pump.step = [](int) { QCoreApplication::processEvents(QEventLoop::AllEvents); };
    program->network().ConnectToServer("127.0.0.1", relay.port);
    ASSERT_TRUE(program->network().Connected());

    netsock::QtClientSocket socket;
    QtEventPump watcherPump;
    MessageLines watcherLines;
    GameSettings watcherSettings;
    watcherSettings.Nickname = "Watcher";
    net::NetClient watcher{socket, watcherPump, watcherLines, watcherSettings};
    watcher.ConnectToServer("127.0.0.1", relay.port);
    ASSERT_TRUE(watcher.Connected());

    std::optional<MessageLines::Clock::time_point> came;
    std::optional<bool> drawnAfterTwoAndAHalfSeconds;
    std::optional<MessageLines::Clock::duration> goneAfter;
    QElapsedTimer wall;
    wall.start();
    program->loop().afterTurn = [&](int turn) {
        const MessageLines::Clock::time_point now = lines.now();
        ++frames;
        if (turn == 1)
            watcher.SendChatMessage("hi");
        // What this frame drew over the game view.
        const std::vector<HudText> drawn = MessageTexts(lines, false, "");
        const bool shown =
            std::any_of(drawn.begin(), drawn.end(), [](const HudText& t) { return t.Text == "Watcher: hi"; });
        if (shown && !came)
            came = now;
        if (came && !drawnAfterTwoAndAHalfSeconds && now - *came >= 2500ms)
            drawnAfterTwoAndAHalfSeconds = shown;
        if (came && !shown && !goneAfter)
            goneAfter = now - *came;
        if (goneAfter || (came && now - *came > 15s) || wall.elapsed() > 120000)
            program->loop().EndGame(1);
    };
    program->loop().JoinNetworkGame();

    ASSERT_TRUE(came) << "the chat line never came";
    EXPECT_EQ(drawnAfterTwoAndAHalfSeconds, std::optional<bool>(true));
    ASSERT_TRUE(goneAfter) << "the chat line was still there 15 s after it came";
    EXPECT_GE(*goneAfter, 3s);
    EXPECT_LE(*goneAfter, 15s);
    watcher.Disconnect();
}

TEST_F(ProgramTest, GameMainRunsAGameAndCreditsAndQuits) {
    int menus = 0;
    int gameTurns = 0;
    pump.step = [&](int) {
        InputState& in = input();
        if (program->card().ShowingMessage) {  // title card
            in.MouseButtons[0] = true;
            return;
        }
        if (program->world().MapSize.Width > 0 && gameTurns >= 0) {  // in the game
            if (++gameTurns == 5) {
                EXPECT_GT(program->loop().scroll.ScrollX, 0);
                in.KeyStates[39] = false;
                in.KeyStates[27] = true;
                gameTurns = -1;
            } else {
                in.MousePos = {400, 300};
                in.KeyStates[39] = true;
            }
            return;
        }
        ++menus;
        if (menus == 1) {
            in.MousePos = MenuPoint(3);  // new game
            in.MouseButtons[0] = true;
        } else if (menus == 2) {
            in.MousePos = MenuPoint(9);  // about: two credit pages follow
            in.MouseButtons[0] = true;
        } else if (menus <= 4) {
            in.MouseButtons[0] = true;  // each credit page
        } else {
            in.MousePos = MenuPoint(10);
            in.MouseButtons[0] = true;
        }
    };
    EXPECT_THROW(program->session().GameMain(), ProcessEnded);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(gameTurns, -1);
    EXPECT_EQ(menus, 5);
}

TEST_F(ProgramTest, NoDisplayEndsTheBattleWithoutSaving) {
    launch::SetDisplayResolution(0, 0, 16);
    BattleOptions o;
    o.presenter = &presenter;
    o.pump = &pump;
    o.messages = &boxes;
    o.random = &random;
    o.settingsFolder = dir.path().toStdString() + "/";
    int ended = 0;
    o.endProcess = [&](int) { ++ended; };
    BattleProgram p(dir.path().toStdString() + "/", testprocess::Mixer(), Handover(), std::move(o));
    EXPECT_FALSE(p.session().InitGame());
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(p.session().ended());
}

TEST_F(ProgramTest, WordTimerPlaysTheFirstWordOnATankNotYetTyped) {
    auto entry = [](const char* word, int16_t assigned, int32_t target) {
        world::BattleWord e;
        e.Word = word;
        e.Assigned = assigned;
        e.Target = target;
        return e;
    };
    program->world().Battle.BattleWords = {entry("typed", -1, -1), entry("free", 0, 0),
                                           entry("ride", -1, 12)};
    program->session().TimerWord_Timer();
    EXPECT_EQ(program->sound().SoundDefs[kWordSoundSlot].FileName,
              program->world().Battle.EnglishWavFolder + "ride.wav");
    program->world().Battle.BattleWords[2].Target = -1;
    program->sound().SoundDefs[kWordSoundSlot].FileName = "kept";
    program->session().TimerWord_Timer();
    EXPECT_EQ(program->sound().SoundDefs[kWordSoundSlot].FileName, "kept");
    program->world().Battle.BattleWords = {entry("..", -1, 3), entry("ride", -1, 12)};
    program->session().TimerWord_Timer();
    EXPECT_EQ(program->sound().SoundDefs[kWordSoundSlot].FileName, "kept") << "a word that names no file";
    // A word with a path separator plays the file the trainer's wave cache made for it.
    program->world().Battle.BattleWords = {entry("in/on time", -1, 3)};
    program->session().TimerWord_Timer();
    EXPECT_EQ(program->sound().SoundDefs[kWordSoundSlot].FileName,
              program->world().Battle.EnglishWavFolder + "in_on time.wav");
}

TEST_F(ProgramTest, AWordBattleIsWonByTypingTheWordOnTheEnemyTankAndEndsWithoutSavingSettings) {
    world::BattleChoice& t = choice();
    t.GameLevel = 2;
    t.BookNumber = 1;
    t.BookWordCount = 2;
    t.UnitFirstWord = 2;
    t.UnitLastWord = 2;
    QDir(dir.path()).mkpath("word");
    QFile book(dir.filePath("word/book1.txt"));
    ASSERT_TRUE(book.open(QIODevice::WriteOnly));
    for (const char* line : {"first", "一", "tank", "坦克"})
        book.write((cipher::EncodeWordLine(line, cipher::kWordBookKey).text + "\r\n").c_str());
    book.close();
    ASSERT_TRUE(program->session().InitGame());
    QFile::remove(IniPath());  // made with its defaults at start-up

    std::vector<std::string> cards;
    bool typed = false;
    pump.step = [&](int) {
        InputState& in = input();
        if (program->card().ShowingMessage) {
            if (cards.empty() || cards.back() != program->card().StatusTitle)
                cards.push_back(program->card().StatusTitle);
            in.MouseButtons[0] = true;
            return;
        }
        const auto& words = program->world().Battle.BattleWords;
        if (!typed && !words.empty() && words[0].Target > 0) {
            EXPECT_EQ(program->world().Entities.EntityList[static_cast<size_t>(words[0].Target)].Meaning,
                      "坦克");
            for (char c : std::string("tank")) program->view().Form_KeyPress(static_cast<char32_t>(c));
            program->view().Form_KeyDown(vk::kReturn, 0);
            typed = true;
        }
    };
    EXPECT_THROW(program->session().DispatchMainMenu(kMenuNewGame), ProcessEnded);
    EXPECT_TRUE(typed);
    EXPECT_EQ(program->world().Battle.WordsAnswered, 1);
    EXPECT_TRUE(program->world().Battle.WordHitFlag);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(iniAtExit) << "a report ends the battle without saving its settings";
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards.front(), "第三关");
    EXPECT_EQ(cards.back(), "钢翼先锋" + program->gameVersion());
    EXPECT_EQ(t.RankLevel, 0) << "one word raises no post";
}

// What was on the screen as the words were spoken.
struct SpokenFrames {
    QImage card;                 // the level card as it waits for the click
    std::vector<QImage> frames;  // the last frame presented when each word was spoken
    std::vector<int> flips;      // and the flips so far
};

// A word battle over four words, one of which the trainer holds a sound wave of: that one is
// taken, the others are spoken with the level card still up and a progress line on it.
TEST_F(ProgramTest, WordsStillToBeSpokenShowTheirProgressOnTheLevelCardAndEscStopsThem) {
    world::BattleChoice& t = choice();
    t.GameLevel = 2;
    t.BookNumber = 1;
    t.BookWordCount = 4;
    t.UnitFirstWord = 1;
    t.UnitLastWord = 4;
    QDir(dir.path()).mkpath("word");
    QDir(dir.path()).mkpath("english/emale");
    QFile book(dir.filePath("word/book1.txt"));
    ASSERT_TRUE(book.open(QIODevice::WriteOnly));
    for (const char* line : {"one", "一", "two", "二", "three", "三", "four", "四"})
        book.write((cipher::EncodeWordLine(line, cipher::kWordBookKey).text + "\r\n").c_str());
    book.close();
    QFile taken(dir.filePath("english/emale/two.wav"));  // the trainer's sound wave: taken, not spoken
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write(QByteArray(3000, 'w'));
    taken.close();
    program->handover().trainerWavFolder = dir.path().toStdString() + "/english/emale/";
    ASSERT_TRUE(program->session().InitGame());

    SpokenFrames seen;
    bool escape = false;
    program->handover().speakToWave = [&](const std::string&, const std::string&) {
        seen.frames.push_back(presenter.lastFrame());
        seen.flips.push_back(presenter.flips());
        QTest::qSleep(20);  // longer than a frame: the card is redrawn before the next word
    };
    pump.step = [&](int) {
        if (program->card().ShowingMessage) {
            // Clicked once the card has been presented.
            seen.card = presenter.lastFrame();
            input().MouseButtons[0] = presenter.flips() > 0;
        } else if (escape && seen.frames.size() == 2) {
            input().KeyStates[vk::kEscape] = true;
        }
    };
    program->loop().afterTurn = [&](int) { program->loop().EndGame(0); };
    program->loop().StartNewGame(1, 1, 1);
    ASSERT_EQ(seen.frames.size(), 3u) << "one, three and four spoken; two taken from the trainer";
    EXPECT_TRUE(QFile::exists(dir.filePath("english/two.wav")));
    for (size_t i = 0; i < seen.frames.size(); ++i) {
        // The card as it was, with one line of text more under it.
        const QImage& frame = seen.frames[i];
        int top = frame.height(), bottom = -1;
        for (int y = 0; y < frame.height(); ++y) {
            if (memcmp(frame.constScanLine(y), seen.card.constScanLine(y),
                       static_cast<size_t>(frame.bytesPerLine())))
                top = std::min(top, y), bottom = y;
        }
        EXPECT_GE(bottom, 0) << "word " << i << ": a progress line is drawn";
        EXPECT_LT(bottom - top, 16) << "word " << i << ": nothing but one line changes";
        if (i > 0) {
            EXPECT_GT(seen.flips[i], seen.flips[i - 1]) << "the screen flips while words are spoken";
            EXPECT_NE(frame, seen.frames[i - 1]) << "the count moves on";
        }
    }
    EXPECT_EQ(program->loop().GameResult, 0);

    // Esc after the second word: the third is not spoken and the game ends as Esc ends it.
    for (const char* name : {"one.wav", "three.wav", "four.wav"})
        QFile::remove(dir.filePath("english/") + name);
    seen = SpokenFrames{};
    escape = true;
    program->loop().StartNewGame(1, 1, 1);
    EXPECT_EQ(seen.frames.size(), 2u);
    EXPECT_EQ(program->loop().GameResult, 1);
}

// The director's stage, post and word waves go through the trainer's hand-over: the battle reads
// its own copy, so the stage it moves on to and the post it saves are the ones it then reads.
TEST_F(ProgramTest, TheDirectorsStagePostAndSpeechGoThroughTheHandover) {
    std::vector<std::string> told;
    BattleHandover& h = program->handover();
    h.choice.GameLevel = 0;
    h.choice.RankLevel = 3;
    h.setStage = [&](int16_t level) { told.push_back("stage " + std::to_string(level)); };
    h.saveRank = [&](int16_t post) { told.push_back("post " + std::to_string(post)); };
    h.speakToWave = [&](const std::string& word, const std::string& file) {
        told.push_back("speak " + word + " to " + file);
    };
    ProgramDirectorShell shell(program->session(), program->handover());
    shell.SetGameLevel(1);
    shell.SaveRankLevel(4);
    shell.SpeakToWave("tank", "/w/tank.wav");
    EXPECT_EQ(shell.Choice().GameLevel, 1);
    EXPECT_EQ(shell.Choice().RankLevel, 4);
    EXPECT_EQ(told, (std::vector<std::string>{"stage 1", "post 4", "speak tank to /w/tank.wav"}));

    // Without the trainer's services the battle still keeps its own stage and post.
    h.setStage = nullptr;
    h.saveRank = nullptr;
    h.speakToWave = nullptr;
    shell.SetGameLevel(2);
    shell.SaveRankLevel(5);
    shell.SpeakToWave("tank", "/w/tank.wav");
    EXPECT_EQ(shell.Choice().GameLevel, 2);
    EXPECT_EQ(shell.Choice().RankLevel, 5);
    EXPECT_EQ(told.size(), 3u);
}

// A tank of the learner's set-up, with the tile it was made on, and whether it has been seen idle
// on or next to that tile.
struct SetUpTank {
    int slot, x, y;
    bool settled = false;
};

// A new game of the second level, left to itself: the real new-game order (entities and map
// cleared, the level set up, and only then the map generated), then every turn the director,
// production, the computer player, auto-engage and every entity's behaviour. The set-up tanks
// settle beside their own tiles and go idle, so they are sent to fight, and the battle is fought
// until one side has nothing left, which ends it.
TEST_F(ProgramTest, ASecondLevelLeftToItselfIsFoughtToItsEnd) {
    choice().GameLevel = 1;
    launch::SetDisplayResolution(320, 200, 16);
    ASSERT_TRUE(program->session().InitGame());
    std::vector<std::string> cards;
    pump.step = [&](int) {
        if (program->card().ShowingMessage) {
            if (cards.empty() || cards.back() != program->card().StatusTitle)
                cards.push_back(program->card().StatusTitle);
            input().MouseButtons[0] = true;
        }
    };
    random.Seed(2024);  // the new game's seed is drawn from it
    const world::World& w = program->world();
    std::vector<SetUpTank> tanks;
    int lastTurn = 0;
    clock = 3600;
    program->loop().afterTurn = [&](int turn) {
        lastTurn = turn;
        clock += 0.25;  // a wave every 160 turns
        if (turn == 1) {
            for (int s = 1; s <= w.Entities.LastEntitySlot; ++s) {
                const world::Entity& e = w.Entities.EntityList[static_cast<size_t>(s)];
                if (e.Alive && e.Side == 1 && world::DefinitionOf(w, e).Behaviour == world::kBehaviourTank)
                    tanks.push_back({s, static_cast<int>(e.CellX), static_cast<int>(e.CellY)});
            }
        }
        for (SetUpTank& t : tanks) {
            const world::Entity& e = w.Entities.EntityList[static_cast<size_t>(t.slot)];
            const int away = std::max(std::abs(static_cast<int>(e.CellX) - t.x),
                                      std::abs(static_cast<int>(e.CellY) - t.y));
            t.settled = t.settled || (e.Alive && e.State == world::kStateIdle && away <= 2);
        }
        if (turn == 20000)
            program->loop().EndGame(1);  // a battle that never ends
    };
    EXPECT_THROW(program->session().DispatchMainMenu(kMenuNewGame), ProcessEnded)
        << "after " << lastTurn << " turns";
    EXPECT_LT(lastTurn, 20000);
    EXPECT_EQ(tanks.size(), 8u) << "the Base Builder and seven tanks";
    for (const SetUpTank& t : tanks) EXPECT_TRUE(t.settled) << t.slot << " made on " << t.x << "," << t.y;
    EXPECT_GT(w.Battle.TanksLost[2], 0) << "the learner's tanks fought back";
    ASSERT_FALSE(cards.empty());
    EXPECT_EQ(cards.front(), "第二关");
    EXPECT_TRUE(cards.back() == "任务成功!" || cards.back() == "全军覆没") << cards.back();
    EXPECT_EQ(exits, 1);
}

// The first level of a new game with a learner who does nothing: the learner's tanks settle and
// auto-engage sends the one beside the enemy's corner Base against it, so the mission moves on
// from its first step.
TEST_F(ProgramTest, AFirstLevelLeftToItselfMovesOnOnceATankTakesOnTheNearBase) {
    choice().GameLevel = 0;
    launch::SetDisplayResolution(320, 200, 16);
    ASSERT_TRUE(program->session().InitGame());
    pump.step = [&](int) {
        if (program->card().ShowingMessage)
            input().MouseButtons[0] = true;
    };
    random.Seed(2024);
    int stepTwoAt = 0;
    program->loop().afterTurn = [&](int turn) {
        if (stepTwoAt == 0 && program->world().Battle.MissionStep >= 2)
            stepTwoAt = turn;
        if (stepTwoAt != 0 || turn == 5000)
            program->loop().EndGame(1);
    };
    program->session().DispatchMainMenu(kMenuNewGame);
    EXPECT_GT(stepTwoAt, 0) << "the first step never ended";
    EXPECT_GT(program->world().Battle.BuildingsLost[2], 0);
}

struct Stopped {};

// The trainer's hand-over runs the registered battle program with the process's own command line.
// ctest runs this with "-game NoPack" as the test program's first arguments; a program folder
// without that package makes the battle say so and go on with its built-in data.
TEST(TrainerHandOver, TheBattleReadsTheGamePackageFromTheProcessCommandLine) {
    const QStringList args = QCoreApplication::arguments();
    const qsizetype at = args.indexOf("-game");
    if (at < 0 || at + 1 >= args.size())
        GTEST_SKIP() << "run with -game NAME on the command line";
    const std::string name = args[at + 1].toStdString();
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("WORDTANK_HOME");
    qputenv("WORDTANK_HOME", home.path().toUtf8());
    messages::testing::FakeMessages seen = Silent();
    display::NullPresenter presenter;
    ScriptedPump pump;
    pump.step = [](int) { throw Stopped{}; };  // the first card: enough has been read
    BattleOptions o;
    o.presenter = &presenter;
    o.pump = &pump;
    o.messages = &seen;
    o.settingsFolder = home.path().toStdString() + "/";
    o.endProcess = [](int) { throw Stopped{}; };
    RegisterBattleProgram(testprocess::Mixer(), std::move(o));
    EXPECT_THROW(launch::StartGameProgram({}), Stopped);
    EXPECT_EQ(launch::AppPath(), home.path().toStdString() + "/");
    EXPECT_EQ(seen.Shown(), std::vector<std::string>{"not found RESFILE " + vb::UCase(name)});
    launch::RegisterBattleProgram(nullptr);
    qputenv("WORDTANK_HOME", oldHome);
}

}  // namespace
}  // namespace shell
