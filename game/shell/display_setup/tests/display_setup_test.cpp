/*
 * Tests the display set-up against NullPresenter and FakePresenter, with FakeMessages recording
 * what would be shown. One test covers the layer sizes for several modes, one covers a presenter
 * that will not open, and one walks a display through flip, release, restore and shutdown,
 * counting flips and checking which surfaces keep their pixels. The display mode is global, set
 * through launch::SetDisplayResolution, so a test that changes it sets it back to 800x600 at the
 * end.
 */
#include <gtest/gtest.h>

#include "game/shell/display_setup/display_state.h"
#include "game/shell/launch/launch.h"
#include "platform/display/null_presenter.h"
#include "platform/display/testing/fake_presenter.h"
#include "platform/messages/testing/fake_messages.h"

namespace {

TEST(DisplaySetupTest, EveryModeGivesItsLayers) {
    struct Case {
        int w, h;
    } cases[] = {{320, 200}, {640, 400}, {640, 480}, {800, 600}};
    for (const Case& c : cases) {
        launch::SetDisplayResolution(c.w, c.h, 16);
        shell::DisplayState d;
        shell::TakeCurrentDisplayMode(d);
        EXPECT_EQ(d.HalfScreenWidth, c.w / 2);
        EXPECT_EQ(d.HalfScreenHeight, c.h / 2);
        EXPECT_EQ(d.ColorDepth, 16);
        display::NullPresenter p;
        messages::testing::FakeMessages messages;
        ASSERT_TRUE(shell::InitDirectDraw(d, p, false, messages));
        EXPECT_TRUE(messages.Shown().empty());
        EXPECT_EQ(d.Phase, shell::DisplayPhase::Active);
        EXPECT_EQ(d.BackBuffer.width(), c.w);
        EXPECT_EQ(d.BackBuffer.height(), c.h);
        EXPECT_EQ(d.TerrainSurface.width(), c.w);
        EXPECT_EQ(d.TerrainSurface.height(), c.h - 40);
        EXPECT_EQ(d.WorldSurface.height(), c.h - 40);
        EXPECT_EQ(d.PanelSurface.height(), 40);
        EXPECT_EQ(d.LayerRect.Right, c.w);
        EXPECT_EQ(d.LayerRect.Bottom, c.h - 40);
    }
    // Puts back the default mode, so later tests that build a DisplayState from the current mode
    // see 800x600.
    launch::SetDisplayResolution(800, 600, 16);
}

TEST(DisplaySetupTest, ADisplayThatCannotOpenSaysSoAndFails) {
    messages::testing::FakeMessages messages;
    shell::DisplayState d;
    display::testing::FakePresenter p;
    // The refusal comes from the presenter, not from the sizes, so the shown message must carry
    // the presenter's own error text.
    p.refuseOpen = true;
    p.openError = "no screen";
    EXPECT_FALSE(shell::InitDirectDraw(d, p, false, messages));
    // A failed set-up leaves the phase at NotSet, which keeps every later call a no-op.
    EXPECT_EQ(d.Phase, shell::DisplayPhase::NotSet);
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_NE(messages.Shown()[0].find("no screen"), std::string::npos);
    // Nothing happens on the other calls before a set-up.
    shell::FlipScreen(d);
    shell::ReleaseDisplay(d);
    shell::RestoreDisplay(d);
    EXPECT_EQ(p.flips(), 0);
}

TEST(DisplaySetupTest, ReleaseRestoreAndShutdown) {
    shell::DisplayState d;
    display::NullPresenter p;
    messages::testing::FakeMessages messages;
    ASSERT_TRUE(shell::InitDirectDraw(d, p, true, messages));
    EXPECT_TRUE(d.UsesSystemMemoryForBackBuffer);
    // Fills a layer and a library with marks, so the test can tell which surfaces keep their
    // pixels across release and restore.
    d.TerrainSurface.Fill(0x1234);
    d.LibrarySurfaces[3] = surface::Surface(4, 4);
    d.LibrarySurfaces[3].Fill(0x4321);
    shell::FlipScreen(d);
    EXPECT_EQ(p.flips(), 1);

    shell::ReleaseDisplay(d);
    EXPECT_TRUE(p.minimised());
    EXPECT_EQ(d.Phase, shell::DisplayPhase::Released);
    shell::FlipScreen(d);  // nothing is shown while released
    EXPECT_EQ(p.flips(), 1);
    EXPECT_EQ(d.TerrainSurface.Pixel(0, 0), 0x1234);  // surfaces stay while released

    shell::RestoreDisplay(d);
    EXPECT_FALSE(p.minimised());
    EXPECT_EQ(d.Phase, shell::DisplayPhase::Active);
    // Restore clears the terrain layer, and the caller has to redraw it.
    EXPECT_EQ(d.TerrainSurface.Pixel(0, 0), 0);           // layers must be redrawn
    EXPECT_EQ(d.LibrarySurfaces[3].Pixel(0, 0), 0x4321);  // libraries survive
    shell::FlipScreen(d);
    EXPECT_EQ(p.flips(), 2);

    shell::ShutdownGraphics(d);
    EXPECT_EQ(d.Phase, shell::DisplayPhase::ShutDown);
    EXPECT_FALSE(p.IsOpen());
    // Shutdown releases the library surfaces as well as the layers and the back buffer.
    EXPECT_TRUE(d.LibrarySurfaces[3].empty());
    EXPECT_TRUE(d.BackBuffer.empty());
    // A flip and a second shutdown after shutdown must do nothing, and must not touch the
    // presenter that was cleared.
    shell::FlipScreen(d);
    shell::ShutdownGraphics(d);
}

}  // namespace
