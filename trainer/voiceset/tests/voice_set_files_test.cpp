/*
 * Tests how the speech window's model reads text files and writes or speaks wave files. Most cases
 * use FilesTest, which adds a temporary folder to the fake-engine fixture. They feed dialog
 * answers through the fake host's queue and check the fake engine's recorded calls and the wave
 * header read back from disk. The last case drives the real espeak-backed engine through three
 * voices and every format, checking that each written file is whole as soon as the call returns.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include "platform/speech/espeak_engine.h"
#include "platform/speech/testing/wave_reader.h"
#include "platform/speech/wave_format.h"
#include "platform/testing/test_process.h"
#include "trainer/voiceset/file_filter.h"
#include "trainer/voiceset/tests/model_fixture.h"
#include "trainer/voiceset/voice_set_window.h"

namespace trainer {
namespace {

using testing::ModelTest;

class FilesTest : public ModelTest {
protected:
    // The path lies inside the temporary folder, which QTemporaryDir removes with the fixture, so
    // files written by a case do not outlive it.
    std::string Path(const char* name) { return dir.filePath(name).toStdString(); }
    QTemporaryDir dir;
};

TEST_F(FilesTest, FileSaveToWaveRendersTextEvenWithIsFilenameTicked) {
    model.Load();
    // With IsFilename ticked, ordinary speech would use flags 15. The save ignores the box and
    // renders the text with 11, the start-up value.
    model.SetFlag(FlagBox::IsFilename, true);
    const std::string file = Path("apple.wav");
    model.FileSaveToWave("apple", file);
    ASSERT_EQ(fake->speakCalls.size(), 1u);
    EXPECT_EQ(fake->speakCalls[0].text, "apple");
    EXPECT_TRUE(fake->speakCalls[0].toFile);
    EXPECT_EQ(fake->speakCalls[0].flags, 11);
    // The voice is back on its audio output, with the format applied, before the file closed.
    EXPECT_EQ(fake->boundFile, nullptr);
    // Only the last four engine calls are compared, because earlier ones depend on Load.
    // WaitUntilDone with -1 comes before the output and format are restored.
    const std::vector<std::string> tail(fake->calls.end() - 4, fake->calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"WaitUntilDone -1", "SetAudioOutput 0", "SetAudioFormat 22",
                                              "SetOutputFile none"}));
    auto w = speech::testing::ReadWave(file);
    ASSERT_TRUE(w);
    // A bare wave header is far below 2048 bytes, so this shows audio samples reached the file.
    EXPECT_GT(w->fileSize, 2048u);
    // Only the one action line is logged, because Show Events is off.
    EXPECT_EQ(model.debugText(), "Save to .wav file\r\n");
}

TEST_F(FilesTest, AFailureInsideFileSaveToWaveClosesTheFileAndRestoresTheOutput) {
    // Each pass injects one failing operation into a freshly loaded engine. It then unloads, so
    // the next pass starts with a new fake and fake points at it.
    for (const char* op : {"Speak", "WaitUntilDone"}) {
        SCOPED_TRACE(op);
        model.Load();
        fake->failing.insert(op);
        const std::string file = Path("broken.wav");
        model.FileSaveToWave("apple", file);
        EXPECT_EQ(fake->boundFile, nullptr);
        EXPECT_EQ(LogLines().back(), std::string("Save to Wave file Error: ") + op + " failed");
        // The file is closed: a whole (if short) wave, not a half-written one.
        auto w = speech::testing::ReadWave(file);
        ASSERT_TRUE(w);
        // The header's dataSize matches the bytes actually present, so the file was finished
        // properly despite the failure.
        EXPECT_EQ(w->dataSize, w->data.size());
        fake->failing.clear();
        // A second save on the same engine must succeed, showing that the failure left no file
        // bound.
        model.FileSaveToWave("pear", Path("pear.wav"));
        EXPECT_GT(platform_testing::ReadBytes(Path("pear.wav")).size(), 2048u);
        model.Unload();
    }
    model.Load();
    // A path in a folder that does not exist cannot be created. The error is logged with that
    // prefix, and no file stays bound.
    model.FileSaveToWave("apple", Path("no-such-folder/apple.wav"));
    EXPECT_EQ(LogLines().back().rfind("Save to Wave file Error: cannot create", 0), 0u);
    EXPECT_EQ(fake->boundFile, nullptr);
}

TEST_F(FilesTest, EachFileSaveToWaveHandlesItsEventsBeforeItReturns) {
    // queueFileEvents makes this engine keep a file render's events in pending, so the model has
    // to drain them itself.
    script = [](speech::FakeEngine& e) { e.queueFileEvents = true; };
    model.Load();
    model.SetShowEvents(true);
    // Three saves in a row to one file: any events a save left queued would show in the next
    // check.
    for (const char* word : {"apple", "pear", "plum"}) {
        model.FileSaveToWave(word, Path("w.wav"));
        EXPECT_TRUE(fake->pending.empty()) << word;
        // With Show Events on, the last log line must be this save's EndStream, logged before
        // FileSaveToWave returned.
        EXPECT_EQ(LogLines().back().rfind("  Event: EndStream", 0), 0u) << word;
        EXPECT_FALSE(model.isSpeaking()) << word;
    }
}

// No answers are queued, so each of the three dialogs returns Cancel.
TEST_F(FilesTest, CancelledDialogsLogNothing) {
    model.Load();
    // Speak is clicked first so the log already holds a line; the cancelled dialogs must add
    // nothing after it.
    model.SpeakBtn_Click();
    const std::string before = model.debugText();
    model.menuFileOpenText_Click();
    model.menuFileSaveToWave_Click();
    model.menuFileSpeakWave_Click();
    EXPECT_EQ(model.debugText(), before);
    EXPECT_EQ(host.fileSaved, 0);
    EXPECT_FALSE(model.isSpeaking());  // a cancelled "Speak Wave File" still ends the speaking state
    ASSERT_EQ(host.dialogs.size(), 3u);
    EXPECT_EQ(host.dialogs[0].title, "Open a Text File");
    EXPECT_EQ(host.dialogs[0].filter, "All Files (*.*)|*.*|Text, XML Files (*.txt;*.xml)|*.txt;*.xml");
    EXPECT_EQ(host.dialogs[1].title, "Save to a Wave File");
    EXPECT_EQ(host.dialogs[1].filter, "All Files (*.*)|*.*|Wave Files (*.wav)|*.wav");
    EXPECT_EQ(host.dialogs[2].title, "Speak a Wave File");
    for (const auto& d : host.dialogs) EXPECT_EQ(d.filterIndex, 2);
}

TEST_F(FilesTest, DialogFiltersBecomeQtFilters) {
    // A description that already carries its patterns in parentheses keeps them, with ';' turned
    // into a space. A bare description, as in the second call, gets its patterns appended in
    // parentheses.
    EXPECT_EQ(ToQtFilters("All Files (*.*)|*.*|Text, XML Files (*.txt;*.xml)|*.txt;*.xml"),
              (std::vector<std::string>{"All Files (*.*)", "Text, XML Files (*.txt *.xml)"}));
    EXPECT_EQ(ToQtFilters("Wave Files|*.wav"), std::vector<std::string>{"Wave Files (*.wav)"});
}

TEST_F(FilesTest, OpenTextFileReadsGbkText) {
    const std::string file = Path("words.txt");
    std::ofstream(file, std::ios::binary) << "apple \xC6\xBB\xB9\xFB\r\nbanana";  // "苹果" in GBK
    // A text longer than can be spoken, here 2 GiB of sparse file, is refused before it is read.
    const std::string huge = Path("huge.txt");
    std::ofstream(huge) << "word";
    std::filesystem::resize_file(huge, uint64_t{2} << 30);
    // A UTF-8 text is told by its byte-order mark, which is not shown.
    const std::string utf8 = Path("utf8.txt");
    std::ofstream(utf8, std::ios::binary) << "\xEF\xBB\xBFpear 梨";
    // The four clicks below take these answers in order: the GBK file, a missing path, the
    // oversized file, then the UTF-8 file.
    host.answers = {file, Path("missing.txt"), huge, utf8};
    model.Load();
    model.menuFileOpenText_Click();
    // The GBK bytes come back as UTF-8, and the CR LF is kept.
    EXPECT_EQ(model.mainText(), "apple 苹果\r\nbanana");
    model.menuFileOpenText_Click();
    EXPECT_EQ(LogLines().back(), "Open file: File not found: " + Path("missing.txt"));
    model.menuFileOpenText_Click();
    EXPECT_EQ(LogLines().back(), "Open file: File too large: " + huge);
    // Neither failure replaced the text shown before it.
    EXPECT_EQ(model.mainText(), "apple 苹果\r\nbanana");
    model.menuFileOpenText_Click();
    EXPECT_EQ(model.mainText(), "pear 梨");
}

TEST_F(FilesTest, SaveToWaveFileSavesTheMainTextAndSaysSo) {
    // The second answer lies in a folder that does not exist, so that save fails.
    host.answers = {Path("main.wav"), Path("nowhere/main.wav")};
    model.Load();
    model.SetSpeakText("Long text");
    model.menuFileSaveToWave_Click();
    EXPECT_EQ(host.fileSaved, 1);
    EXPECT_EQ(fake->speakCalls.back().text, "Long text");
    EXPECT_TRUE(speech::testing::ReadWave(Path("main.wav")));
    model.menuFileSaveToWave_Click();
    // Still 1: a failed save logs an error instead of telling the host.
    EXPECT_EQ(host.fileSaved, 1);
    EXPECT_EQ(LogLines().back().rfind("Save to Wave file Error: ", 0), 0u);
}

TEST_F(FilesTest, SaveToWaveFileAddsTheWaveExtensionToANameWithout) {
    struct Case {
        const char* typed;
        const char* written;
    } const cases[] = {
        {"speech", "speech.wav"},     {"speech.wav", "speech.wav"},       {"speech.WAV", "speech.WAV"},
        {"speech.raw", "speech.raw"}, {"v1.2/speech", "v1.2/speech.wav"},  // a dot in a folder's name is no
                                                                           // extension
    };
    // Only this folder is created, so a save to 'v1.2/speech' can succeed.
    ASSERT_TRUE(QDir(dir.path()).mkdir("v1.2"));
    model.Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        host.answers = {Path(c.typed)};
        model.menuFileSaveToWave_Click();
        EXPECT_TRUE(speech::testing::ReadWave(Path(c.written)));
        // Where the extension was added, no file may exist under the typed name as well.
        if (std::string(c.typed) != c.written) {
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path(c.typed))));
        }
    }
    // Five successful saves, one per case, each told to the host.
    EXPECT_EQ(host.fileSaved, 5);
}

TEST_F(FilesTest, SpeakWaveFileSpeaksTheFileAndLeavesIsFilenameTicked) {
    host.answers = {std::string("/data/hello.wav")};
    model.Load();
    model.menuFileSpeakWave_Click();
    EXPECT_EQ(model.mainText(), "/data/hello.wav");
    EXPECT_TRUE(model.flag(FlagBox::IsFilename));
    ASSERT_EQ(fake->speakCalls.size(), 1u);
    // 15 is the start-up 11 plus the step of 4 that IsFilename adds in
    // FlagBoxesKeepTheSpeakFlagsInStep.
    EXPECT_EQ(fake->speakCalls[0].flags, 15);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Speak .wav file", "Speak"}));
    // Nothing has ended the stream, so the model is still speaking.
    EXPECT_TRUE(model.isSpeaking());
}

// The real engine: every format, through the public face, the way the wave cache uses it.
TEST(VoiceSetWithEspeak, FileSaveToWaveWritesAWholeFileInEveryFormat) {
    testing::FakeHost host;
    VoiceSetModel model(EspeakEngines(testprocess::Mixer(), testprocess::Speech()), host);
    model.Load();
    // Empty advice shows the real engine started without the failure message.
    ASSERT_TRUE(host.advice.empty());
    ASSERT_NE(model.Voice(), nullptr);
    QTemporaryDir dir;
    // Voices 2 to 4 are each tried in all 36 formats, and voice 4 is given Chinese text.
    for (int voice : {2, 3, 4}) {
        model.SelectVoice(voice);
        for (int index = 0; index < 36; ++index) {
            // The header is checked against the format the code names, not against the list index.
            const int code = model.formatCodeAt(index);
            SCOPED_TRACE(std::to_string(voice) + " " + speech::FormatName(code));
            model.SelectFormat(index);
            const std::string file = dir.filePath("w.wav").toStdString();
            model.FileSaveToWave(voice == 4 ? "苹果" : "apple", file);
            auto w = speech::testing::ReadWave(file);  // complete as soon as the call returns
            ASSERT_TRUE(w);
            const auto fmt = *speech::FormatFromCode(code);
            EXPECT_EQ(w->rate, static_cast<uint32_t>(fmt.rate));
            EXPECT_EQ(w->bits, fmt.bits);
            EXPECT_EQ(w->channels, fmt.channels);
            EXPECT_EQ(w->dataSize, w->data.size());
            // The RIFF size excludes the first 8 bytes, so it plus 8 must equal the file's length.
            EXPECT_EQ(w->riffSize + 8, w->fileSize);
            EXPECT_GT(w->fileSize, 2048u);
        }
    }
    // One error anywhere in the 108 saves fails the case, and the whole log is printed.
    EXPECT_EQ(model.debugText().find("Error"), std::string::npos) << model.debugText();
}

}  // namespace
}  // namespace trainer
