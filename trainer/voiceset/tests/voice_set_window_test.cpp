/*
 * Drives VoiceSetWindow through its Qt widgets while a fake speech engine stands behind the model.
 * The tests cover captions and initial state, controls reaching the model and engine, text flowing
 * both ways between the box and the model, the output list refreshing when opened, a hidden window
 * catching up on show, and closing unloading the model. Each WindowTest builds its window with a
 * factory that hands over a FakeEngine and keeps a raw pointer to it. Tests can then read and fire
 * events on the engine that the model owns.
 */
#include "trainer/voiceset/voice_set_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTextCursor>

#include "platform/speech/testing/fake_engine.h"
#include "platform/testing/test_process.h"

namespace trainer {
namespace {

class WindowTest : public ::testing::Test {
protected:
    // Set only when the factory runs, that is, when the model loads. It then points at the engine
    // of the latest load, and once the model unloads that engine is gone.
    speech::FakeEngine* fake = nullptr;
    // fake is declared first, so its nullptr initializer runs before the window is built and
    // cannot overwrite a pointer the factory has already set.
    VoiceSetWindow window{[this] {
        auto e = std::make_unique<speech::FakeEngine>();
        fake = e.get();
        return e;
    }};
};

TEST_F(WindowTest, ShowsItsCaptionsAndTheModelsState) {
    window.model().Load();
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("钢翼先锋tts语音设置"));
    EXPECT_EQ(window.menuFile->title(), QStringLiteral("文件"));
    QStringList items;
    for (auto* a : window.menuFile->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, (QStringList{"Open Text File", "Speak Wave File", "Save To Wave File", "-", "退出"}));
    EXPECT_EQ(window.Frame1->title(), QStringLiteral("Speak Flags"));
    EXPECT_EQ(window.SpeakBtn->text(), QStringLiteral("朗读"));
    EXPECT_EQ(window.ResetBtn->text(), QStringLiteral("重置"));
    EXPECT_EQ(window.RateSldr->toolTip(), QStringLiteral("Changes voice playback rate"));
    EXPECT_EQ(window.VoiceCB->count(), 5);
    // Load selects voice 0 while filling the lists and ends by selecting voice 1.
    EXPECT_EQ(window.VoiceCB->currentIndex(), 1);
    EXPECT_EQ(window.FormatCB->currentText(), QStringLiteral("SAFT22kHz16BitMono"));
    // The format combo carries each format's code as item data, not its list position.
    EXPECT_EQ(window.FormatCB->currentData().toInt(), 22);
    EXPECT_TRUE(window.chkSpFlagIsXML->isChecked());
    // The model keeps the initial text with CR LF; the box shows a plain line break.
    EXPECT_EQ(window.MainTxtBox->toPlainText(), QStringLiteral("Long Long ago\n"));
    EXPECT_FALSE(window.StopBtn->isEnabled());
}

TEST_F(WindowTest, ControlsDriveTheModel) {
    window.model().Load();
    window.show();
    window.chkSpFlagIsXML->click();
    // Unticking IsXML swaps the XML bit for the not-XML bit in the model's flag word; the other
    // default bits stay.
    EXPECT_EQ(window.model().speakFlags(), 19);
    window.VoiceCB->setCurrentIndex(3);
    EXPECT_EQ(fake->Voice(), 3);
    window.RateSldr->setValue(-4);
    EXPECT_EQ(fake->Rate(), -4);
    window.MainTxtBox->setPlainText(QStringLiteral("one\ntwo"));
    // Line breaks typed or set in the box reach the model as CR LF.
    EXPECT_EQ(window.model().mainText(), "one\r\ntwo");
    QTest::mouseClick(window.SpeakBtn, Qt::LeftButton);
    EXPECT_EQ(fake->speakCalls.back().text, "one\r\ntwo");
    // Speaking enables Stop and disables the file menu items until the stream ends.
    EXPECT_TRUE(window.StopBtn->isEnabled());
    EXPECT_FALSE(window.menuFileOpenText->isEnabled());
    QTest::mouseClick(window.PauseBtn, Qt::LeftButton);
    EXPECT_EQ(window.PauseBtn->text(), QStringLiteral("继续"));
    // While paused, Skip is off and the log holds one line per button press.
    EXPECT_FALSE(window.SkipBtn->isEnabled());
    EXPECT_EQ(window.DebugTxtBox->toPlainText(), QStringLiteral("Speak\n暂停\n"));
    // A spoken word is selected in the main text, counted in the spoken text (CR LF is two).
    speech::Event word;
    word.type = speech::EventType::Word;
    // In "one\r\ntwo", o=0 n=1 e=2 CR=3 LF=4, so position 5 with length 3 is "two". The box counts
    // the line break as one character, so the window must map the position rather than use it as
    // is.
    word.textPos = 5;
    word.length = 3;
    fake->Fire(word);
    EXPECT_EQ(window.MainTxtBox->textCursor().selectedText(), QStringLiteral("two"));
}

TEST_F(WindowTest, TheMainTextBoxEditsLikeAnyTextBoxAndTheModelFollows) {
    window.model().Load();
    window.model().SetSpeakText("");
    window.show();
    QPlainTextEdit* box = window.MainTxtBox;
    // The click gives the box keyboard focus so the typed keys land in it.
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClicks(box, "abc def");
    EXPECT_EQ(box->toPlainText(), QStringLiteral("abc def"));
    EXPECT_EQ(box->textCursor().position(), 7);
    EXPECT_EQ(window.model().mainText(), "abc def");

    // In the middle of the text, a typed letter and a pasted line land where the cursor stands.
    QTextCursor c = box->textCursor();
    c.setPosition(3);
    box->setTextCursor(c);
    QTest::keyClicks(box, "X");
    box->insertPlainText(QStringLiteral("\nyz"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("abcX\nyz def"));
    // The cursor stood at 3; "X" moves it to 4 and the three pasted characters to 7.
    EXPECT_EQ(box->textCursor().position(), 7);
    EXPECT_EQ(window.model().mainText(), "abcX\r\nyz def");
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("abcX\ny def"));
    EXPECT_EQ(window.model().mainText(), "abcX\r\ny def");

    // What the model changes itself still reaches the box.
    window.model().SetSpeakText("from the model");
    EXPECT_EQ(box->toPlainText(), QStringLiteral("from the model"));
}

TEST_F(WindowTest, OpeningTheOutputListShowsTheDevicesAsTheyAreNow) {
    window.model().Load();
    window.show();
    // The engine's device list changes after Load; the combo still holds the single entry it took
    // at load time.
    fake->outputs = {"Speakers", "Headphones"};
    EXPECT_EQ(window.AudioOutputCB->count(), 1);
    // Opening the popup makes the window refresh the outputs from the engine.
    window.AudioOutputCB->showPopup();
    EXPECT_EQ(window.AudioOutputCB->count(), 2);
    EXPECT_EQ(window.AudioOutputCB->itemText(1), QStringLiteral("Headphones"));
    window.AudioOutputCB->hidePopup();
}

TEST_F(WindowTest, AHiddenWindowCatchesUpWhenShown) {
    window.model().Load();
    // These model changes happen before show; the window must apply them when it appears.
    window.model().SetSpeakText("changed while hidden");
    window.model().AddDebugInfo("line", "");
    window.show();
    EXPECT_EQ(window.MainTxtBox->toPlainText(), QStringLiteral("changed while hidden"));
    EXPECT_EQ(window.DebugTxtBox->toPlainText(), QStringLiteral("line\n"));
}

TEST_F(WindowTest, ClosingUnloadsAndTheNextUseLoadsAgain) {
    window.model().Load();
    window.show();
    window.close();
    EXPECT_FALSE(window.isVisible());
    // VoiceCount runs EnsureLoaded, so merely asking reloads the closed model.
    EXPECT_FALSE(window.model().IsLoaded());
    EXPECT_EQ(window.model().VoiceCount(), 5);
    EXPECT_TRUE(window.model().IsLoaded());
}

TEST(LoadVoiceSet, LoadsTheWindowHiddenWithItsVoices) {
    // Builds the real engines from the test process's mixer and speech services; the window comes
    // back loaded but not shown.
    auto window = LoadVoiceSet(EspeakEngines(testprocess::Mixer(), testprocess::Speech()));
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->model().IsLoaded());
    EXPECT_EQ(window->model().VoiceCount(), 5);
    EXPECT_EQ(window->model().SelectedVoice(), 1);
}

}  // namespace
}  // namespace trainer
