#include <gtest/gtest.h>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "platform/character/testing/fake_host.h"
#include "platform/testing/fifo.h"
#include "trainer/core/rwini.h"
#include "trainer/core/testing/fixed_character.h"
#include "trainer/core/testing/temp_folder.h"
#include "trainer/core/trainer_state.h"
#include "trainer/setjl/setjl_model.h"
#include "trainer/setjl/setjl_window.h"
#include "trainer/setjl/testing/fake_setjl_host.h"

using trainer::State;
using trainer::testing::TempFolder;

namespace {

// A mono 16-bit wave of the given length.
std::string Wave(int ms) {
    const uint32_t rate = 8000, byteRate = rate * 2, data = byteRate * static_cast<uint32_t>(ms) / 1000;
    std::string w = "RIFF";
    auto u32 = [&w](uint32_t v) {
        for (int k = 0; k < 4; ++k) w.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
    };
    auto u16 = [&w](uint16_t v) {
        w.push_back(static_cast<char>(v & 0xFF));
        w.push_back(static_cast<char>(v >> 8));
    };
    u32(36 + data);
    w += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(byteRate);
    u16(2);
    u16(16);
    w += "data";
    u32(data);
    w.append(data, '\0');
    return w;
}

class SetJlTest : public ::testing::Test {
protected:
    void SetUp() override {
        trainer::ResetState();
        State().SaveLogPath = home.File("save.log");
        State().AgentCharacters = {
            {"数码女孩", "/acs/XM.acs", 0}, {"魔术师", "/acs/Merlin.acs", -1}, {"Owl", "/acs/Owl.acs", 0}};
        current.character = &character;
        home.Write("english/emale/apple.wav", Wave(2500));
        home.Write("english/efemale/apple.wav", Wave(1500));
        trainer::WordEntry e;
        e.Word = "apple";
        e.EnglishWav = home.File("english/efemale/apple.wav");
        State().ReadingWords.push_back(e);
        // Loading a character points the word at its voice folder, as the character code does.
        host.afterLoad = [this](int index) {
            const bool male = State().AgentCharacters[static_cast<size_t>(index)].IsMale != 0;
            State().ReadingWords[0].EnglishWav =
                home.File(male ? "english/emale/apple.wav" : "english/efemale/apple.wav");
        };
    }
    void TearDown() override { trainer::ResetState(); }

    double Sex(const std::string& name) {
        trainer::rwini ini;
        ini.SpecifyIni(home.File("save.log"));
        return ini.ReadInt("sex", name);
    }

    TempFolder home;
    agent::FakeCharacter character;
    setjl::testing::FakeSetJlHost host{State()};
    trainer::testing::FixedCharacter current;
    std::vector<std::pair<int, bool>>& loads = host.loads;
};

}  // namespace

TEST(SetJlLayout, RowsAndContentHeights) {
    struct Case {
        size_t rows;
        double height;
    };
    for (Case c : {Case{1, 5244}, Case{7, 5244}, Case{8, 6376}, Case{9, 6376}, Case{10, 7720}}) {
        EXPECT_EQ(setjl::LayOutRows(c.rows, 5244).ContentHeight, c.height) << c.rows;
    }
    const auto layout = setjl::LayOutRows(3, 5244);
    EXPECT_EQ(layout.Rows[0].ShapeTop, 48);
    EXPECT_EQ(layout.Rows[0].NameTop, 216);
    for (int k = 1; k < 3; ++k) {
        EXPECT_EQ(layout.Rows[static_cast<size_t>(k)].ShapeTop, 672 * k);
        EXPECT_EQ(layout.Rows[static_cast<size_t>(k)].NameTop, 672 * k + 168);
        EXPECT_EQ(layout.Rows[static_cast<size_t>(k)].FrameTop, 672 * k + 36);
        EXPECT_EQ(layout.Rows[static_cast<size_t>(k)].TestTop, 672 * k + 120);
    }
}

TEST_F(SetJlTest, RowsShowNamesAndSavedSex) {
    setjl::SetJl w(host, current, State());
    ASSERT_EQ(w.RowCount(), 3u);
    EXPECT_EQ(w.LName(1)->text(), QStringLiteral("魔术师"));
    EXPECT_TRUE(w.ChkWoMan(0)->isChecked());
    EXPECT_FALSE(w.ChkMan(0)->isChecked());
    EXPECT_TRUE(w.ChkMan(1)->isChecked());
    // Each row's pair is exclusive by itself.
    w.ChkMan(0)->setChecked(true);
    EXPECT_FALSE(w.ChkWoMan(0)->isChecked());
    EXPECT_TRUE(w.ChkMan(1)->isChecked());
    EXPECT_EQ(w.Shape(2)->y(), setjl::SetJl::Px(1344));
    EXPECT_TRUE(w.CmdTest(0)->isEnabled());
}

TEST_F(SetJlTest, NoLineOfARowsFrameRunsThroughItsControls) {
    setjl::SetJl w(host, current, State());
    w.show();
    for (size_t i = 0; i < w.RowCount(); ++i) {
        QGroupBox* frame = w.FrameSex(static_cast<int>(i));
        // Every control of the frame lies in its inner area: inside its lines, below a caption band.
        const QRect inner = frame->contentsRect();
        bool captioned = frame->title() == "发音";
        for (QWidget* control : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_TRUE(inner.contains(control->geometry()))
                << "row " << i << " " << control->metaObject()->className() << ": inner area " << inner.y()
                << ".." << inner.bottom() << ", control " << control->y() << ".."
                << control->geometry().bottom();
            if (auto* label = qobject_cast<QLabel*>(control); label && label->text() == "发音")
                captioned = true;
        }
        EXPECT_TRUE(captioned) << "row " << i;
        EXPECT_TRUE(frame->isAncestorOf(w.ChkMan(static_cast<int>(i))));
        EXPECT_TRUE(frame->isAncestorOf(w.ChkWoMan(static_cast<int>(i))));
    }
}

TEST_F(SetJlTest, SaveWritesEveryRowAndKeepsTheWindowOpen) {
    setjl::SetJl w(host, current, State());
    w.show();
    w.ChkMan(2)->setChecked(true);
    w.CmdContinute()->click();
    EXPECT_EQ(w.ContinueFlag, -1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Sex("数码女孩"), 0);
    EXPECT_EQ(Sex("魔术师"), 1);
    EXPECT_EQ(Sex("Owl"), 1);
    EXPECT_EQ(State().AgentCharacters[2].IsMale, -1);
    w.CmdClose()->click();
    EXPECT_EQ(w.ContinueFlag, 0);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(SetJlTest, TestSpeaksWithTheChosenVoiceAndNeverQueuesASecondSpeech) {
    setjl::SetJlModel m(host, current, State());
    m.Test(0, false, 0);
    ASSERT_EQ(loads, (std::vector<std::pair<int, bool>>{{0, false}}));
    ASSERT_EQ(character.Requests.size(), 2u);
    EXPECT_EQ(character.Requests[0].Kind, "Stop");
    EXPECT_EQ(character.Requests[1].Text, "apple");
    EXPECT_EQ(character.Requests[1].Wav, home.File("english/efemale/apple.wav"));
    m.Tick(1000);  // the 1.5 s wave still plays
    EXPECT_EQ(character.Of("Speak").size(), 1u);
    m.Tick(2000);
    EXPECT_EQ(character.Of("Speak").size(), 2u);
    m.Tick(3000);
    EXPECT_EQ(character.Of("Speak").size(), 2u);

    // Change the choice and test again: the other voice folder, the tested sex kept in memory.
    m.Test(0, true, 4000);
    EXPECT_EQ(State().AgentCharacters[0].IsMale, -1);
    EXPECT_EQ(character.Of("Speak").back().Wav, home.File("english/emale/apple.wav"));
    EXPECT_EQ(character.Of("Stop").size(), 2u);
    m.Tick(6000);  // 2.5 s wave
    EXPECT_EQ(character.Of("Speak").size(), 3u);
    m.Tick(6500);
    EXPECT_EQ(character.Of("Speak").size(), 4u);
    EXPECT_FALSE(home.Exists("save.log"));  // testing writes nothing
}

TEST_F(SetJlTest, ClosingStopsTheTestTimer) {
    setjl::SetJl w(host, current, State());
    w.show();
    w.CmdTest(1)->click();
    EXPECT_TRUE(w.Timer1()->isActive());
    EXPECT_EQ(State().AgentIndex, 1);
    w.close();
    EXPECT_FALSE(w.Timer1()->isActive());
    EXPECT_FALSE(w.Model().Repeating());
    EXPECT_FALSE(home.Exists("save.log"));
}

TEST_F(SetJlTest, TestIsDisabledWithoutCharacterOrWord) {
    current.character = nullptr;
    {
        setjl::SetJl w(host, current, State());
        EXPECT_FALSE(w.CmdTest(0)->isEnabled());
        w.Model().Test(0, true, 0);  // even when called, nothing happens
        EXPECT_TRUE(loads.empty());
    }
    current.character = &character;
    State().ReadingWords.clear();
    setjl::SetJl w(host, current, State());
    EXPECT_FALSE(w.CmdTest(2)->isEnabled());
    w.Model().Tick(99999);
    EXPECT_TRUE(character.Requests.empty());
}

TEST_F(SetJlTest, NoCharactersMeansNoRows) {
    State().AgentCharacters.clear();
    setjl::SetJl w(host, current, State());
    EXPECT_EQ(w.RowCount(), 0u);
    w.CmdContinute()->click();
    EXPECT_FALSE(home.Exists("save.log"));
}

// How long the character plays a word's wave: from the samples the file holds, as the mixer reads
// them, whatever its header claims; 0 for a file it would not play.
TEST(WavDuration, IsWhatTheFileHoldsOrZero) {
    TempFolder t;
    t.Write("a.wav", Wave(750));
    t.Write("bad.wav", "not a wave");
    EXPECT_EQ(setjl::WavDurationMs(t.File("a.wav")), 750);
    EXPECT_EQ(setjl::WavDurationMs(t.File("bad.wav")), 0);
    EXPECT_EQ(setjl::WavDurationMs(t.File("missing.wav")), 0);
    // A data chunk claiming 4 GiB over a second of sound (27 hours, by the claim).
    std::string claiming = Wave(1000);
    claiming.replace(40, 4, "\xFF\xFF\xFF\xFF");
    t.Write("claiming.wav", claiming);
    EXPECT_EQ(setjl::WavDurationMs(t.File("claiming.wav")), 1000);
    // A FIFO in place of a word's wave file is never waited on.
    ASSERT_TRUE(platform_testing::MakeFifo(t.File("fifo.wav")));
    int64_t ms = -1;
    EXPECT_TRUE(platform_testing::ReturnsWithoutWaitingOn(
        {t.File("fifo.wav")}, [&] { ms = setjl::WavDurationMs(t.File("fifo.wav")); }));
    EXPECT_EQ(ms, 0);
    // A file of terabytes is no sound that plays: answered from its size, never read.
    t.WriteSized("long.wav", Wave(750), std::uint64_t{2} << 40);
    EXPECT_EQ(setjl::WavDurationMs(t.File("long.wav")), 0);
}

// The test repeats when the word's wave has played: a second of sound whose header claims 4 GiB
// is said about once a second, as a true one is.
TEST_F(SetJlTest, TheTestRepeatsAfterTheSoundTheFileHolds) {
    std::string claiming = Wave(1000);
    claiming.replace(40, 4, "\xFF\xFF\xFF\xFF");
    home.Write("english/efemale/apple.wav", claiming);
    setjl::SetJlModel m(host, current, State());
    m.Test(0, false, 0);
    for (int64_t now = 100; now <= 10000; now += 100) m.Tick(now);
    EXPECT_EQ(character.Of("Speak").size(), 11u);
}
