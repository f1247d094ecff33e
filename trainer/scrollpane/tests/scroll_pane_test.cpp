#include <gtest/gtest.h>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

#include "trainer/scrollpane/pane_layout.h"
#include "trainer/scrollpane/pane_window.h"
#include "trainer/scrollpane/scroll_pane_model.h"
#include "trainer/scrollpane/testing/bare_pane.h"

using namespace pane;

namespace {

ScrollPaneModel MakePane(double contentHeight, double contentWidth = kContentWidth) {
    ScrollPaneModel m(kFrameRect, Rect{45, 45, contentWidth, contentHeight}, kVBarRect, kHBarRect);
    return m;
}

}  // namespace

TEST(ScrollPaneModel, LayoutPlacesBarsAndHidesThemForSmallContent) {
    auto m = MakePane(5244);  // smaller than the frame on both axes
    m.p();
    EXPECT_EQ(m.Content().Left, 0);
    EXPECT_EQ(m.Content().Top, 0);
    EXPECT_FALSE(m.VBar().Visible);
    EXPECT_FALSE(m.HBar().Visible);
    EXPECT_EQ(m.VBar().Max, -36);  // 5244 - 5280: negative, the minimum stays 0
    EXPECT_EQ(m.HBar().Top, 1080 + 5280);
    EXPECT_EQ(m.VBar().Left, 168 + 7116);
    EXPECT_EQ(m.VBar().Length, 5280);
    // Right and Down do nothing, Left and Up stay at 0.
    for (int key : {kKeyRight, kKeyDown, kKeyLeft, kKeyUp}) EXPECT_TRUE(m.KeyDown(key));
    EXPECT_EQ(m.VBar().Value, 0);
    EXPECT_EQ(m.HBar().Value, 0);
}

TEST(ScrollPaneModel, OverflowRoundsHalfToEven) {
    struct Case {
        double content;
        int32_t max;
    };
    for (Case c : {Case{5282.5, 2}, Case{5283.5, 4}, Case{5280.4, 0}, Case{5281.6, 2}}) {
        auto m = MakePane(c.content);
        m.p();
        EXPECT_EQ(m.VBar().Max, c.max) << c.content;
    }
}

TEST(ScrollPaneModel, LongContentNeedsMoreThanSixteenBits) {
    // A 300-line result: tens of thousands of twips beyond the frame.
    auto m = MakePane(300 * 290 + 5000);
    m.p();
    EXPECT_EQ(m.VBar().Max, 300 * 290 + 5000 - 5280);
    m.SetVValue(m.VBar().Max);
    EXPECT_EQ(m.Content().Top, -(300 * 290 + 5000 - 5280));
    m.KeyDown(kKeyDown);
    EXPECT_EQ(m.VBar().Value, m.VBar().Max);
    m.KeyDown(kKeyPadPlus);  // 125 %: the value is scaled past anything 16 bits could hold
    EXPECT_EQ(m.VBar().Max, 109720);
    EXPECT_EQ(m.VBar().Value, 108400);
}

TEST(ScrollPaneModel, ArrowKeysStayInRange) {
    auto m = MakePane(8000);
    m.p();
    m.KeyDown(kKeyUp);
    EXPECT_EQ(m.VBar().Value, 0);
    m.KeyDown(kKeyDown);
    EXPECT_EQ(m.VBar().Value, 240);
    EXPECT_EQ(m.Content().Top, -240);
    m.SetVValue(2700);
    m.KeyDown(kKeyDown);
    EXPECT_EQ(m.VBar().Value, 2720);  // the maximum
    EXPECT_FALSE(m.KeyDown(65));      // any other key is not the pane's
}

TEST(ScrollPaneModel, ZoomStepsStopAtTheLimits) {
    auto m = MakePane(5244);
    std::vector<double> levels;
    for (int i = 0; i < 5; ++i) {
        m.KeyDown(kKeyPadPlus);
        levels.push_back(m.ZoomLevel());
    }
    EXPECT_EQ(levels, (std::vector<double>{125, 150, 150, 150, 150}));
    auto n = MakePane(5244);
    levels.clear();
    for (int i = 0; i < 3; ++i) {
        n.KeyDown(kKeyPadMinus);
        levels.push_back(n.ZoomLevel());
    }
    EXPECT_EQ(levels, (std::vector<double>{75, 50, 50}));
    EXPECT_DOUBLE_EQ(n.Content().Height, 5244 * 0.5);
    EXPECT_DOUBLE_EQ(n.Content().Width, 6912 * 0.5);
}

TEST(ScrollPaneModel, ZoomScalesTheValueAbsolutely) {
    auto m = MakePane(20000);
    m.p();
    m.SetVValue(1000);
    m.fs(150);
    EXPECT_EQ(m.VBar().Value, 1500);
    EXPECT_EQ(m.Content().Top, -1500);
    EXPECT_DOUBLE_EQ(m.Content().Height, 30000);

    // From 125 % back to 100 % at 800: the factor is 1, the value stays and the content follows it.
    auto n = MakePane(20000);
    n.KeyDown(kKeyPadPlus);
    n.SetVValue(800);
    n.KeyDown(kKeyPadMinus);
    EXPECT_EQ(n.ZoomLevel(), 100);
    EXPECT_EQ(n.VBar().Value, 800);
    EXPECT_EQ(n.Content().Top, -800);

    // Clipped to the new maximum when the product is above it.
    auto c = MakePane(6000);
    c.p();
    c.SetVValue(700);
    c.fs(50);  // content 3000: no bar, value left as p clamped it
    EXPECT_FALSE(c.VBar().Visible);
    c.fs(150);  // content 9000, max 3720: 1.5 x value
    EXPECT_LE(c.VBar().Value, c.VBar().Max);
}

TEST(ScrollPaneModel, DragScrollsLikePullingASheet) {
    auto m = MakePane(8000);
    m.p();
    m.MouseDown(100, 900);
    m.DropOnContent(100, 300);
    EXPECT_EQ(m.VBar().Value, 600);
    m.MouseDown(100, 3000);
    m.DropOnContent(100, 0);
    EXPECT_EQ(m.VBar().Value, 2720);  // clipped to the maximum
    m.MouseDown(0, 0);
    m.DropOnContent(0, 5000);
    EXPECT_EQ(m.VBar().Value, 0);
    EXPECT_EQ(m.HBar().Value, 0);  // content not wider than the frame: x is ignored
}

TEST(PaneWindow, KeysReachTheModelThroughTheContent) {
    pane::testing::BarePane w(true);
    w.Grow(10000);
    w.show();
    EXPECT_EQ(w.VScroll1()->maximum(), 10000 - 5280);
    QTest::keyClick(w.Picture2(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(w.Pane().ZoomLevel(), 125);
    QTest::keyClick(w.Picture2(), Qt::Key_Plus);  // main keyboard plus does nothing
    EXPECT_EQ(w.Pane().ZoomLevel(), 125);
    QTest::keyClick(w.Picture2(), Qt::Key_Down);
    EXPECT_EQ(w.VScroll1()->value(), 240);
    EXPECT_EQ(w.Picture2()->y(), PaneWindow::Px(-240));
    w.VScroll1()->setValue(1500);
    EXPECT_EQ(w.Pane().VBar().Value, 1500);
    EXPECT_EQ(w.Picture2()->y(), -100);
    // Drag from y = 900 to y = 300 twips (60 to 20 pixels).
    QTest::mousePress(w.Picture2(), Qt::LeftButton, {}, QPoint(10, 60));
    QTest::mouseRelease(w.Picture2(), Qt::LeftButton, {}, QPoint(10, 20));
    EXPECT_EQ(w.Pane().VBar().Value, 2100);
    w.ContinueFlag = -1;
    EXPECT_EQ(w.ContinueFlag, -1);
}
