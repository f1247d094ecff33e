/*
 * Loads the shipped character files and runs them through a real Qt host. Pump keeps the event
 * loop turning for a set time so that the host's timers fire. The first test loads one character
 * into a QtHost, shows it, plays a gesture until its frame changes, then speaks and checks the
 * balloon window. The second test opens each shipped file directly with LoadAcs and checks that
 * the animations it is asked for exist, and that the speaking animation loops.
 */
#include "platform/character/qt_host.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdlib>
#include "platform/testing/test_paths.h"
#include "platform/testing/test_process.h"

// Loads the shipped character files for real.
namespace {

// Alternates up to 10 ms of event processing with a 5 ms wait until ms milliseconds have passed,
// so timer-driven animation steps happen inside the test.
void Pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(5);
    }
}

// Builds the data-directory path, e.g. "XM.acs" gives DataDir() + "/acs/XM.acs".
std::string ShippedCharacter(const char* file) {
    return testpaths::DataDir() + "/acs/" + file;
}

TEST(QtHost, ShippedCharacterPlaysAndSpeaks) {
    agent::QtHost host{testprocess::Mixer()};
    std::string error;
    ASSERT_TRUE(host.Load("JL", ShippedCharacter("XM.acs"), &error)) << error;
    agent::QtCharacter* c = host.FindQt("JL");
    ASSERT_NE(c, nullptr);
    EXPECT_GE(c->Width(), 100);
    EXPECT_LE(c->Width(), 150);
    c->MoveTo(400, 250);
    c->Show();
    Pump(1500);  // the Show animation runs on the host's own timer
    EXPECT_FALSE(c->model().Busy());

    c->Play("explain");
    // The test expects the lower-case request to select the animation the model names "Explain".
    EXPECT_EQ(c->model().CurrentAnimation(), "Explain");
    const int first = c->model().CurrentImage();
    bool changed = false;
    QElapsedTimer t;
    t.start();
    // Polls in 20 ms steps for at most 2 s, stopping as soon as the image index leaves its
    // starting value.
    while (!changed && t.elapsed() < 2000) {
        Pump(20);
        changed = c->model().CurrentImage() != first;
    }
    EXPECT_TRUE(changed) << "the animation's frames advance";

    // Stops the gesture first, then expects speech to switch to the character's own speaking
    // animation and show a balloon more than 40 pixels wide.
    c->Stop();
    c->Speak("abandon\r\n放弃；抛弃", "/nonexistent.wav");
    EXPECT_EQ(c->model().CurrentAnimation(), c->model().data().speaking);
    EXPECT_TRUE(c->balloonWindow()->isVisible());
    EXPECT_GT(c->balloonWindow()->width(), 40);
}

TEST(ShippedCharacters, EachHasTheAnimationsTheTrainerAsksFor) {
    for (const char* file : {"XM.acs", "MERLIN.acs", "ORBAT.acs"}) {
        std::string error;
        auto c = agent::LoadAcs(ShippedCharacter(file), &error);
        ASSERT_TRUE(c) << file << ": " << error;
        for (const char* name : {"RestPose", "Show", "Hide", "Explain", "Announce", "Suggest", "Read"})
            EXPECT_NE(c->Find(name), nullptr) << file << " lacks " << name;
        ASSERT_NE(c->Find(c->speaking), nullptr) << file;
        EXPECT_TRUE(c->Find(c->speaking)->loop);
        // The bound of 11 covers the seven names checked above plus the speaking animation and
        // three other gestures, as the failure message says.
        EXPECT_GE(c->animations.size(), 11u) << "three idle gestures besides the named ones";
    }
}

}  // namespace
