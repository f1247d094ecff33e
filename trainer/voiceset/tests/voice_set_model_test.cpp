/*
 * Tests the speech window's model. It covers what start-up fills in, how the output list follows
 * devices that come and go, and how the flag boxes, buttons, skip box, log and events behave. It
 * also checks what Reset, Exit and a failed start-up leave behind. Most cases run on ModelTest's
 * fake engine and read its recorded calls and state. The VoiceSetWithEspeak cases instead build
 * EspeakModel, a real engine over fake playback devices, to check where and in which format speech
 * plays and that a lost device sends speech to the default output.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/testing/fake_playback.h"
#include "platform/speech/espeak_engine.h"
#include "platform/testing/test_process.h"
#include "trainer/showmsg/show_msg_links.h"
#include "trainer/voiceset/tests/model_fixture.h"

namespace trainer {
namespace {

using speech::EventType;
using testing::ModelTest;

TEST_F(ModelTest, StartUpFillsTheListsAndSelectsTheSecondVoice) {
    model.Load();
    EXPECT_TRUE(host.advice.empty());
    // Five voices are listed, and the second, index 1, is selected and set on the engine.
    ASSERT_EQ(model.voiceItems().size(), 5u);
    EXPECT_EQ(model.SelectedVoice(), 1);
    EXPECT_EQ(fake->Voice(), 1);
    EXPECT_EQ(fake->calls.front(), "SetVoice 0");  // the first voice is made current on the way
    ASSERT_EQ(model.formatItems().size(), 36u);
    EXPECT_EQ(model.formatItems()[0], "SAFT8kHz8BitMono");
    EXPECT_EQ(model.formatItems()[35], "SAFT48kHz16BitStereo");
    // formatCodeAt maps list positions to engine format codes: position 0 is code 4 and position
    // 35 is code 39.
    EXPECT_EQ(model.formatCodeAt(0), 4);
    EXPECT_EQ(model.formatCodeAt(35), 39);
    EXPECT_EQ(model.formatItems()[static_cast<size_t>(model.formatIndex())], "SAFT22kHz16BitMono");
    // The preselected entry is applied to the engine as code 22.
    EXPECT_EQ(fake->format, 22);
    EXPECT_EQ(model.outputItems(), std::vector<std::string>{"Fake speakers"});
    EXPECT_EQ(model.outputIndex(), 0);
    EXPECT_EQ(fake->output, 0);
    // 11 is the value of the four boxes ticked below; Reset restores the same value.
    EXPECT_EQ(model.speakFlags(), 11);
    EXPECT_TRUE(model.flag(FlagBox::Async));
    EXPECT_TRUE(model.flag(FlagBox::PurgeBeforeSpeak));
    EXPECT_TRUE(model.flag(FlagBox::IsXML));
    EXPECT_FALSE(model.flag(FlagBox::IsFilename));
    EXPECT_EQ(model.rateSlider(), 0);
    EXPECT_EQ(model.volumeSlider(), 100);
    EXPECT_EQ(model.mainText(), "Long Long ago\r\n");
    EXPECT_EQ(model.skipText(), "0");
    EXPECT_FALSE(model.isSpeaking());
    // A clean start-up writes nothing to the log.
    EXPECT_EQ(model.debugText(), "");
}

TEST_F(ModelTest, WithoutOutputsTheListSaysSoAndIsDisabled) {
    // The script runs before the model uses the engine, so start-up meets an empty device list.
    script = [](speech::FakeEngine& e) { e.outputs.clear(); };
    model.Load();
    EXPECT_EQ(model.outputItems(), std::vector<std::string>{"No audio ouput object available"});
    EXPECT_FALSE(model.outputEnabled());
    // The failed bind is the only log line start-up writes.
    ASSERT_EQ(LogLines().size(), 1u);
    EXPECT_EQ(LogLines()[0].rfind("Set audio output error: ", 0), 0u);
}

TEST_F(ModelTest, OpeningTheOutputListListsTheDevicesAgain) {
    model.Load();
    // An explicit choice gives the later refreshes a selection to keep or lose.
    model.SelectAudioOutput(0);
    fake->outputs = {"Speakers", "Headphones"};
    model.RefreshAudioOutputs();
    EXPECT_EQ(model.outputItems(), (std::vector<std::string>{"Speakers", "Headphones"}));
    model.SelectAudioOutput(1);
    EXPECT_EQ(fake->output, 1);
    // The chosen device went away: the first one is chosen and the voice bound to it.
    fake->outputs = {"Speakers"};
    model.RefreshAudioOutputs();
    EXPECT_EQ(model.outputIndex(), 0);
    // Falling back rebinds the engine as well as the list.
    EXPECT_EQ(fake->output, 0);
    // No device left: the list says so and is disabled; a device back enables it again.
    fake->outputs.clear();
    model.RefreshAudioOutputs();
    EXPECT_FALSE(model.outputEnabled());
    EXPECT_EQ(model.outputItems(), std::vector<std::string>{"No audio ouput object available"});
    fake->outputs = {"Speakers"};
    model.RefreshAudioOutputs();
    EXPECT_TRUE(model.outputEnabled());
}

// The speech window's model over the real voice, its outputs on recording devices with the given
// names (the fake's own when none are given).
struct EspeakModel {
    // The factory copies names and sets devices each time it runs, so after a reload devices
    // points at the newest engine's fake.
    explicit EspeakModel(std::vector<std::string> names = {})
        : model(
              [this, names] {
                  // Without names, the fake keeps its own device names, which the first espeak
                  // case expects to be Speakers and Headphones.
                  auto fake = std::make_unique<audio::testing::FakePlaybackDevices>();
                  if (!names.empty())
                      fake->names = names;
                  devices = fake.get();
                  return std::make_unique<speech::EspeakEngine>(testprocess::Mixer(), testprocess::Speech(),
                                                                std::move(fake));
              },
              host) {}

    audio::testing::FakePlaybackDevices* devices = nullptr;  // those of the engine last made
    testing::FakeHost host;
    // model is declared last, so devices and host already exist when its constructor takes host by
    // reference.
    VoiceSetModel model;
};

// The real voice over recording devices: what the 输出 and 格式 lists choose is where and how the
// speech window's speech plays; word files leave it there, and "重置" gives the default output.
TEST(VoiceSetWithEspeak, SpeechPlaysOnTheOutputAndInTheFormatChosen) {
    EspeakModel m;
    VoiceSetModel& model = m.model;
    audio::testing::FakePlaybackDevices*& devices = m.devices;
    model.Load();
    ASSERT_NE(devices, nullptr);
    EXPECT_EQ(model.outputItems(), (std::vector<std::string>{"Speakers", "Headphones"}));
    // Start-up chooses the first output, the system's default, where the mixer plays.
    EXPECT_TRUE(devices->StillOpen().empty());

    model.SelectAudioOutput(1);
    model.SelectFormat(35);  // "SAFT48kHz16BitStereo"
    // Choosing the output and the format opens exactly one device, at 48000 Hz, 16 bits and two
    // channels.
    auto open = devices->StillOpen();
    ASSERT_EQ(open.size(), 1u);
    const auto headphones = open[0];
    EXPECT_EQ(headphones->name, "Headphones");
    EXPECT_EQ(headphones->spec, (audio::PcmSpec{48000, 16, 2}));
    model.SetSpeakText("hello");
    model.SpeakBtn_Click();
    EXPECT_GT(headphones->played.size(), 4800u);  // a tenth of a second at least
    // A 16-bit stereo frame is 4 bytes, so played holds whole frames only.
    EXPECT_EQ(headphones->played.size() % 4, 0u);

    QTemporaryDir dir;
    const size_t openings = devices->opened.size();
    // Rendering to a file must neither open another device nor close the chosen one.
    model.FileSaveToWave("apple", dir.filePath("apple.wav").toStdString());
    EXPECT_EQ(devices->opened.size(), openings);
    EXPECT_FALSE(headphones->closed);

    // Reset goes to the default output, which closes the headphones.
    model.ResetBtn_Click();
    EXPECT_TRUE(devices->StillOpen().empty());
    // The lowercase search matches the 'Set audio output error' form of the log line.
    EXPECT_EQ(model.debugText().find("error"), std::string::npos) << model.debugText();
    model.Unload();
}

// A chosen output that cannot be had, however that is found (it will not open, it is gone when
// 朗读 gives it sound, it goes while it plays, the list no longer shows it), is one line in the
// log, and the speech plays on the default output, which the list, listed afresh, then shows.
TEST(VoiceSetWithEspeak, AChosenOutputThatCannotBeHadLeavesTheSpeechOnTheDefaultOutput) {
    using Devices = audio::testing::FakePlaybackDevices;
    // Each case loses the third output, USB, in its own way.
    struct Case {
        const char* name;
        std::function<void(VoiceSetModel&, Devices&)> lose;
        bool listed;  // the device is still listed afterwards
    };
    // Six words keep the voice busy long enough for USB to vanish mid-speech in the third case.
    const auto speak = [](VoiceSetModel& m, const char* text = "one two three four five six") {
        m.SetSpeakText(text);
        m.SpeakBtn_Click();
    };
    const Case cases[] = {
        {"it will not open",
         [](VoiceSetModel& m, Devices& d) {
             // The device refuses to open but stays present, so it remains listed.
             d.refusing = {"USB"};
             m.SelectAudioOutput(2);
         },
         true},
        {"it has gone when 朗读 gives it sound",
         [&speak](VoiceSetModel& m, Devices& d) {
             d.Remove("USB");
             speak(m);
         },
         false},
        {"it goes while it plays",
         [&speak](VoiceSetModel& m, Devices& d) {
             speak(m);
             ASSERT_TRUE(m.isSpeaking());
             d.Remove("USB");
             // Runs the event loop for 100 ms so the model can react to the loss while speech
             // plays.
             QTest::qWait(100);
         },
         false},
        {"the learner opens the list after it went",
         [](VoiceSetModel& m, Devices& d) {
             d.Remove("USB");
             // The list is read again while USB is still the chosen output.
             m.RefreshAudioOutputs();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EspeakModel m({"Speakers", "Headphones", "USB"});
        VoiceSetModel& model = m.model;
        Devices*& devices = m.devices;
        model.Load();
        ASSERT_NE(devices, nullptr);
        // The other cases start with USB chosen and open. The first case chooses it inside lose,
        // where the open fails.
        if (std::string(c.name) != "it will not open") {
            model.SelectAudioOutput(2);
            ASSERT_EQ(devices->StillOpen().size(), 1u);
        }
        // Only lines written from here on are counted, so start-up lines cannot interfere.
        const size_t logStart = model.debugText().size();
        // The log's lines with "error" in them since logStart.
        const auto errors = [&model, logStart] {
            std::vector<std::string> out;
            const std::string& t = model.debugText();
            size_t start = logStart;
            for (size_t at; (at = t.find("\r\n", start)) != std::string::npos; start = at + 2)
                if (t.substr(start, at - start).find("error") != std::string::npos)
                    out.push_back(t.substr(start, at - start));
            return out;
        };

        c.lose(model, *devices);
        // Lets queued notices reach the model before the checks.
        QCoreApplication::processEvents();

        const std::vector<std::string> lines = errors();
        // Exactly one error line, however the loss was found.
        ASSERT_EQ(lines.size(), 1u) << model.debugText();
        EXPECT_EQ(lines[0].rfind("Set audio output error: ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find("USB"), std::string::npos) << lines[0];
        EXPECT_EQ(model.outputIndex(), 0);
        const auto& items = model.outputItems();
        // Only the refused device is still listed; removed devices are gone once the list is read
        // afresh.
        EXPECT_EQ(std::find(items.begin(), items.end(), "USB") != items.end(), c.listed);
        EXPECT_TRUE(devices->StillOpen().empty());

        // The speech now goes to the default output: no device is opened or given sound.
        const size_t openings = devices->opened.size();
        // Speaking again must open no device, because the model stays on the default output.
        speak(model, "one");
        QElapsedTimer waited;
        waited.start();
        while (model.isSpeaking() && waited.elapsed() < 20000) QTest::qWait(20);
        EXPECT_FALSE(model.isSpeaking());
        EXPECT_EQ(devices->opened.size(), openings);
        // Speaking on the default output adds no further error line.
        EXPECT_EQ(errors().size(), 1u) << model.debugText();
        model.Unload();
    }
}

// Every way start-up can fail brings the advice window and leaves no voice, and every control is
// still safe to use.
TEST_F(ModelTest, AFailedStartUpAdvisesAndLeavesEveryControlSafe) {
    struct Case {
        const char* name;
        std::function<void(ModelTest&)> arrange;
        // voicesListed is how many voices the list shows after the failure.
        size_t voicesListed;
    };
    // A factory that throws, an engine with no voices, and an engine with one voice, where
    // start-up's choice of the second voice fails.
    const Case cases[] = {
        {"no engine", [](ModelTest& t) { t.factoryFails = true; }, 0},
        {"no voice", [](ModelTest& t) { t.script = [](speech::FakeEngine& e) { e.voices.clear(); }; }, 0},
        {"one voice", [](ModelTest& t) { t.script = [](speech::FakeEngine& e) { e.voices.resize(1); }; }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning into host clears its records but keeps the object the model holds a reference
        // to. The two answers let both file menus reach their dialogs.
        host = testing::FakeHost();
        host.answers = {std::string("/nonexistent/x.wav"), std::string("/nonexistent/y.wav")};
        c.arrange(*this);
        model.Load();
        ASSERT_EQ(host.advice.size(), 1u);
        EXPECT_EQ(host.advice[0].rfind("TTS语音程序初始化错误", 0), 0u);
        EXPECT_NE(host.advice[0].find(kSpeechEngineHelpUrl), std::string::npos);
        EXPECT_EQ(model.Voice(), nullptr);
        EXPECT_EQ(model.voiceItems().size(), c.voicesListed);
        if (c.voicesListed == 1) {
            EXPECT_EQ(model.speakFlags(), 11);  // the steps before the failure stay done
        }

        // Every control is used while no voice exists; none may throw or change the outcome
        // checked below.
        model.SpeakBtn_Click();
        model.FileSaveToWave("word", "/tmp/never-written.wav");
        model.StopBtn_Click();
        model.PauseBtn_Click();
        model.SkipBtn_Click();
        model.SetRateSlider(5);
        model.SetVolumeSlider(10);
        model.SelectFormat(3);
        model.SelectAudioOutput(0);
        // SelectVoice is only called when a voice is listed; an index past the list throws, as the
        // closing case shows.
        if (c.voicesListed)
            model.SelectVoice(0);
        model.menuFileSaveToWave_Click();
        model.menuFileSpeakWave_Click();
        model.ResetBtn_Click();
        model.SpeakBtn_Click();
        // The final Speak reports the missing voice instead of speaking.
        EXPECT_EQ(LogLines().back(), "Speak Error: no speech voice is available");
        EXPECT_FALSE(model.isSpeaking());
        EXPECT_EQ(host.fileSaved, 0);
        // Clears this case's arrangement and unloads, so the next Load makes a fresh engine.
        factoryFails = false;
        script = [](speech::FakeEngine&) {};
        model.Unload();
    }
}

TEST_F(ModelTest, FlagBoxesKeepTheSpeakFlagsInStep) {
    model.Load();
    struct Case {
        FlagBox box;
        bool checked;
        long flags;
    };
    // Each step changes one box, and the difference shows that box's step. Unticking IsXML turns
    // 11 into 19, IsFilename adds 4, PersistXML adds 32 and NLPSpeakPunc adds 64. Unticking Async
    // removes 1 and unticking PurgeBeforeSpeak removes 2.
    const Case steps[] = {
        {FlagBox::IsXML, false, 19},
        {FlagBox::IsXML, true, 11},
        {FlagBox::IsFilename, true, 15},
        {FlagBox::PersistXML, true, 47},
        {FlagBox::NLPSpeakPunc, true, 111},
        {FlagBox::Async, false, 110},
        {FlagBox::PurgeBeforeSpeak, false, 108},
        {FlagBox::IsFilename, false, 104},
    };
    for (const auto& s : steps) {
        model.SetFlag(s.box, s.checked);
        EXPECT_EQ(model.speakFlags(), s.flags) << static_cast<int>(s.box) << " " << s.checked;
    }
    // Reset brings any mix of boxes back to 11.
    model.ResetBtn_Click();
    EXPECT_EQ(model.speakFlags(), 11);
}

TEST_F(ModelTest, ButtonsFollowTheSpeakingState) {
    model.Load();
    struct Expect {
        const char* after;
        bool speaking, paused, stop, pause, skip, menus;
        const char* caption;
    };
    // Speak stays enabled in every state, while stop, pause, skip and the three file menus follow
    // the speaking and paused state.
    auto check = [&](const Expect& x) {
        SCOPED_TRACE(x.after);
        const auto& b = model.buttons();
        EXPECT_EQ(model.isSpeaking(), x.speaking);
        EXPECT_EQ(model.isPaused(), x.paused);
        EXPECT_TRUE(b.speak);
        EXPECT_EQ(b.stop, x.stop);
        EXPECT_EQ(b.pause, x.pause);
        EXPECT_EQ(b.skip, x.skip);
        EXPECT_EQ(b.menuOpenText, x.menus);
        EXPECT_EQ(b.menuSpeakWave, x.menus);
        EXPECT_EQ(b.menuSaveToWave, x.menus);
        EXPECT_EQ(b.pauseCaption, x.caption);
    };
    check({"start-up", false, false, false, false, false, true, "暂停"});
    model.SpeakBtn_Click();
    check({"speak", true, false, true, true, true, false, "暂停"});
    // StartStream puts the model in the middle of speech, which is why the later Speak only
    // resumes.
    model.OnVoiceEvent(Ev(EventType::StartStream));
    model.PauseBtn_Click();
    check({"pause", true, true, true, true, false, false, "继续"});
    EXPECT_TRUE(fake->paused);
    // Speak while paused in the middle of speech only resumes.
    model.SpeakBtn_Click();
    EXPECT_EQ(fake->speakCalls.size(), 1u);
    EXPECT_FALSE(fake->paused);
    check({"speak while paused", true, false, true, true, true, false, "暂停"});
    model.PauseBtn_Click();
    // The stream ends while paused: speaking stops, but the paused state and its caption stay
    // until Pause is clicked again.
    model.OnVoiceEvent(Ev(EventType::EndStream));
    check({"end while paused", false, true, false, false, false, true, "继续"});
    model.PauseBtn_Click();
    check({"continue", false, false, false, false, false, true, "暂停"});
    model.SpeakBtn_Click();
    model.PauseBtn_Click();
    // Stop from a paused state resumes the engine and purges it with an empty Speak whose flags
    // are 2, PurgeBeforeSpeak's step alone.
    model.StopBtn_Click();
    check({"stop", false, false, false, false, false, true, "暂停"});
    EXPECT_FALSE(fake->paused);
    EXPECT_EQ(fake->speakCalls.back().text, "");
    EXPECT_EQ(fake->speakCalls.back().flags, 2);
}

TEST_F(ModelTest, SpeakSendsTheMainTextWithTheFlagsAndNothingWhenEmpty) {
    model.Load();
    model.SetSpeakText("Hello there");
    model.SpeakBtn_Click();
    ASSERT_EQ(fake->speakCalls.size(), 1u);
    EXPECT_EQ(fake->speakCalls[0].text, "Hello there");
    EXPECT_EQ(fake->speakCalls[0].flags, 11);
    model.StopBtn_Click();
    model.SetSpeakText("");
    // An empty text sends nothing to the engine; only the 'Speak' log line is written.
    model.SpeakBtn_Click();
    EXPECT_EQ(fake->speakCalls.size(), 2u);  // just the Stop's purge
    EXPECT_FALSE(model.isSpeaking());
    EXPECT_EQ(LogLines().back(), "Speak");
    // A throwing Speak is logged and leaves the model not speaking.
    fake->failing.insert("Speak");
    model.SetSpeakText("x");
    model.SpeakBtn_Click();
    EXPECT_EQ(LogLines().back(), "Speak Error: Speak failed");
    EXPECT_FALSE(model.isSpeaking());
}

TEST_F(ModelTest, SkipTakesTheWholeNumberOfItsBox) {
    model.Load();
    struct Case {
        const char* text;
        const char* outcome;
    };
    // Surrounding spaces are ignored and a fraction is cut to its whole part. Text with no number,
    // including an empty box, is a type mismatch.
    const Case cases[] = {
        {"2", "Skip Sentence 2"},          {" -1 ", "Skip Sentence -1"},
        {"2.5", "Skip Sentence 2"},        {"abc", "Skip Error: Type mismatch"},
        {"", "Skip Error: Type mismatch"},
    };
    for (const auto& c : cases) {
        fake->calls.clear();
        model.SetSkipText(c.text);
        model.SkipBtn_Click();
        // A valid skip shows as the engine's last call; a rejected one makes no call and is read
        // from the log.
        const std::string got = fake->calls.empty() ? LogLines().back() : fake->calls.back();
        EXPECT_EQ(got, c.outcome) << "'" << c.text << "'";
    }
    model.SetSkipText("19");
    model.SkipSpin(1);
    model.SkipSpin(1);
    EXPECT_EQ(model.skipText(), "20");
}

TEST_F(ModelTest, TheLogLosesItsFirst10240CharactersOnlyOncePast64000) {
    model.Load();
    // Characters, not bytes, are counted: fill with two-character lines of one Chinese character.
    auto fill = [&](size_t chars) {
        // Reset empties the log, so each fill starts from zero.
        model.ResetBtn_Click();
        // 9998 characters plus the CR LF that AddDebugInfo appends make each block exactly 10000.
        const std::string block(9998, 'a');
        while (model.debugLength() + 10000 <= chars) model.AddDebugInfo(block, "");
        std::string rest;
        while (model.debugLength() + rest.size() / 3 + 2 < chars) rest += "字";
        model.AddDebugInfo(rest, "");
        ASSERT_EQ(model.debugLength(), chars);
    };
    fill(64000);
    // At exactly 64000 nothing is cut: 'next' and its CR LF make 64006.
    model.AddDebugInfo("next", "");
    EXPECT_EQ(model.debugLength(), 64006u);
    EXPECT_EQ(model.debugText().substr(0, 4), "aaaa");

    fill(64001);
    const std::string before = model.debugText();
    model.AddDebugInfo("next", "");
    // One character more crosses the limit, so the first 10240 characters are dropped: 64001 -
    // 10240 + 6 = 53767.
    EXPECT_EQ(model.debugLength(), 64001u - 10240u + 6u);
    EXPECT_EQ(model.debugText(), before.substr(10240) + "next\r\n");
}

TEST_F(ModelTest, EventsAreLoggedOnlyWhenShownButAlwaysAct) {
    model.Load();
    model.SetSpeakText("one two");
    speech::Event word = Ev(EventType::Word, 3, 4410);
    word.textPos = 4;
    word.length = 3;
    // With Show Events off the Word event is not logged but still selects its text, 'two' at
    // position 4 with length 3.
    model.OnVoiceEvent(word);
    EXPECT_EQ(model.debugText(), "");
    EXPECT_EQ(model.selStart(), 4);
    EXPECT_EQ(model.selLength(), 3);

    model.SetShowEvents(true);
    speech::Event level = Ev(EventType::AudioLevel, 3, 100);
    level.level = 42;
    speech::Event mark = Ev(EventType::Bookmark, 3, 200);
    mark.text = "7";
    mark.id = 7;
    speech::Event phone = Ev(EventType::Phoneme, 3, 300);
    phone.id = 5;
    phone.nextId = 6;
    speech::Event sentence = Ev(EventType::Sentence, 3, 0);
    sentence.length = 7;
    speech::Event viseme = Ev(EventType::Viseme, 3, 10);
    viseme.duration = 20;
    viseme.visemeType = 1;
    viseme.id = 2;
    speech::Event voice = Ev(EventType::VoiceChange, 3, 0);
    voice.text = "Mary (English female)";
    speech::Event priv = Ev(EventType::EnginePrivate, 3, 1);
    priv.lParam = 9;
    // Each type has its own line layout; some use StreamNum/StreamPos and others
    // StreamNumber/StreamPosition, and the expected lines fix both.
    for (const auto& e : {Ev(EventType::StartStream, 3, 0), word, level, mark, phone, sentence, viseme, voice,
                          priv, Ev(EventType::EndStream, 3, 8820)})
        model.OnVoiceEvent(e);
    const std::vector<std::string> expected = {
        "  Event: StartStream, StreamNum=3, StreamPos=0",
        "  Event: Word, StreamNum=3, StreamPos=4410, Pos=4, Length=3",
        "  Event: AudioLevel, StreamNumber=3, StreamPosition=100, AudioLevel=42",
        "  Event: BookMark, StreamNumber=3, StreamPosition=200, Bookmark=7, BookmarkId=7",
        "  Event: Phoneme, StreamNumber=3, StreamPosition=300, NextPhoneId=6, Feature=0, CurrentPhoneId=5",
        "  Event: Sentence, StreamNum=3, StreamPos=0, Pos=0, Length=7",
        "  Event: Viseme, StreamNum=3, StreamPos=10, Duration=20, VisemeType=1, Feature=0, VisemeId=2",
        "  Event: VoiceChange, StreamNum=3, StreamPos=0, Token=Mary (English female)",
        "  Event: EnginePrivate, StreamNumber=3, StreamPosition=1, lParam=9",
        "  Event: EndStream, StreamNum=3, StreamPos=8820",
    };
    EXPECT_EQ(LogLines(), expected);
    // The end of the stream selects the whole text and ends the speaking state.
    EXPECT_EQ(model.selStart(), 0);
    EXPECT_EQ(model.selLength(), 7);
    EXPECT_FALSE(model.isSpeaking());
}

TEST_F(ModelTest, WithIsFilenameTickedSpokenWordsAreNotHighlighted) {
    model.Load();
    model.SetSpeakText("one two");
    model.SetFlag(FlagBox::IsFilename, true);
    speech::Event word = Ev(EventType::Word);
    word.textPos = 4;
    word.length = 3;
    // With IsFilename ticked the text is a path, so Word events leave the selection empty.
    model.OnVoiceEvent(word);
    EXPECT_EQ(model.selLength(), 0);
}

TEST_F(ModelTest, VoiceChangeSelectsTheVoiceUnlessItIsStaleNews) {
    model.Load();
    model.SetSpeakText("hello");
    model.SpeakBtn_Click();  // stream 1
    speech::Event change = Ev(EventType::VoiceChange, 1);
    change.text = "Mary (English female)";
    // The voice name in the event is found in the list at index 3, and the engine is switched to
    // it as well.
    model.OnVoiceEvent(change);
    EXPECT_EQ(model.SelectedVoice(), 3);
    EXPECT_EQ(fake->Voice(), 3);
    // A voice chosen after the stream began wins over the stream's late news.
    model.SpeakBtn_Click();  // stream 2
    model.SelectVoice(4);
    change.stream = 2;
    change.text = "Mike (English male)";
    // Voice 4 was chosen after stream 2 began, so that stream's VoiceChange does not override it.
    model.OnVoiceEvent(change);
    EXPECT_EQ(model.SelectedVoice(), 4);
    change.stream = 1;
    // News from the older stream 1 is ignored too.
    model.OnVoiceEvent(change);
    EXPECT_EQ(model.SelectedVoice(), 4);
}

TEST_F(ModelTest, ResetRestoresTheDefaultsAndChoosesTheFirstVoice) {
    model.Load();
    model.SelectVoice(3);
    model.SelectFormat(0);
    model.SetRateSlider(7);
    model.SetVolumeSlider(20);
    model.SetFlag(FlagBox::IsFilename, true);
    model.SetFlag(FlagBox::IsXML, false);
    model.SetSkipText("5");
    model.SetShowEvents(true);
    // Speaking and paused when Reset is clicked, so Reset must clear both.
    model.SpeakBtn_Click();
    model.PauseBtn_Click();
    model.ResetBtn_Click();
    EXPECT_EQ(model.SelectedVoice(), 0);
    EXPECT_EQ(fake->Voice(), 0);
    EXPECT_EQ(fake->output, -1);  // the engine's default output
    EXPECT_EQ(model.formatCodeAt(model.formatIndex()), 22);
    // Reset's default text differs from start-up's 'Long Long ago'.
    EXPECT_EQ(model.mainText(), "Enter text you wish spoken here.");
    EXPECT_EQ(model.volumeSlider(), 100);
    EXPECT_EQ(model.rateSlider(), 0);
    EXPECT_EQ(fake->Volume(), 100);
    EXPECT_EQ(fake->Rate(), 0);
    EXPECT_EQ(model.speakFlags(), 11);
    EXPECT_FALSE(model.flag(FlagBox::IsFilename));
    // Reset also empties the log.
    EXPECT_EQ(model.debugText(), "");
    EXPECT_EQ(model.skipText(), "0");
    EXPECT_TRUE(model.showEvents());  // "Show Events" is left alone
    EXPECT_FALSE(fake->paused);
    EXPECT_FALSE(model.isSpeaking());
    EXPECT_FALSE(model.isPaused());
}

TEST_F(ModelTest, ClosingReleasesTheVoiceAndTheNextUseLoadsAgain) {
    model.Load();
    model.SelectVoice(4);
    model.SetSpeakText("changed");
    // Exit unloads the model and tells the host once.
    model.menuFileExit_Click();
    EXPECT_FALSE(model.IsLoaded());
    EXPECT_EQ(model.Voice(), nullptr);
    EXPECT_EQ(host.unloaded, 1);
    // The reload makes a second engine and brings back start-up's defaults, not voice 4 or the
    // changed text.
    EXPECT_EQ(model.VoiceCount(), 5);  // any use loads the window again
    EXPECT_EQ(enginesMade, 2);
    EXPECT_EQ(model.SelectedVoice(), 1);
    EXPECT_EQ(model.mainText(), "Long Long ago\r\n");
    // Five voices give valid indices 0 to 4, so 5 throws.
    EXPECT_THROW(model.SelectVoice(5), std::out_of_range);
}

TEST_F(ModelTest, DoubleClickShowsTheAdviceWithAnEmptyDescription) {
    model.Load();
    // Double-clicking shows the start-up advice with an empty description, and the voice stays
    // loaded.
    model.Form_DblClick();
    ASSERT_EQ(host.advice.size(), 1u);
    EXPECT_EQ(host.advice[0], SpeechAdviceMessage(""));
    // The empty description leaves four CR LF in a row in the message.
    EXPECT_NE(host.advice[0].find("\r\n\r\n\r\n\r\n"), std::string::npos);
    EXPECT_NE(model.Voice(), nullptr);
}

}  // namespace
}  // namespace trainer
