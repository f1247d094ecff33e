#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "trainer/about/about_box.h"
#include "trainer/about/fire_model.h"

namespace trainer {
namespace {

TEST(FireModel, GridIsTheLabelWidthByOneAndAHalfLabelHeights) {
    FireModel fire;
    fire.Load(345, 125);
    EXPECT_EQ(fire.GridWidth(), 345);
    EXPECT_EQ(fire.GridHeight(), 188);  // 187.5 rounds to even
    fire.Load(10, 3);
    EXPECT_EQ(fire.GridHeight(), 4);  // 4.5 rounds to even
}

TEST(FireModel, CaptureLightsTheTextAndNothingOutsideTheLabel) {
    FireModel fire;
    fire.Load(345, 125);
    fire.Capture(345, 125, [](int, int) { return true; });
    // Rows 63 to 187 lie on the label; rows 0 to 62 above it, and column 345 beside it, are dark.
    EXPECT_EQ(fire.Fire(1, 63).Lit, -1);
    EXPECT_EQ(fire.Fire(1, 63).R, 255);
    EXPECT_EQ(fire.Fire(344, 187).Lit, -1);
    EXPECT_EQ(fire.NextFire(344, 187).G, 255);
    EXPECT_EQ(fire.Fire(1, 62).Lit, 0);
    EXPECT_EQ(fire.Fire(1, 0).Lit, 0);
    EXPECT_EQ(fire.Fire(345, 100).Lit, 0);
    EXPECT_EQ(fire.Fire(0, 100).Lit, 0);
    EXPECT_EQ(fire.Fire(10, 188).Lit, 0);

    // The label's own pixel (x, y) lands at row GridHeight - (labelHeight - y).
    fire.Load(345, 125);
    fire.Capture(345, 125, [](int x, int y) { return x == 7 && y == 0; });
    EXPECT_EQ(fire.Fire(7, 63).Lit, -1);
    EXPECT_EQ(fire.Fire(7, 64).Lit, 0);
    EXPECT_EQ(fire.Fire(8, 63).Lit, 0);
}

TEST(FireModel, HeatRisesAndCoolsWhileTheTextStaysYellow) {
    FireModel fire;
    fire.Load(20, 20);                                                     // grid 20 x 30
    fire.Capture(20, 20, [](int x, int y) { return x == 5 && y == 10; });  // row 30 - 10 = 20
    ASSERT_EQ(fire.Fire(5, 20).Lit, -1);
    std::set<std::tuple<int, int>> painted;
    FireColour shownAt6 = {};
    fire.Step([] { return 0.0; }, 20,
              [&](int x, int y, FireColour c) {
                  painted.insert({x, y});
                  if (x == 6 && y == 20 - 10)
                      shownAt6 = c;
              });
    // Neighbours of the source heat the cell above them: a quarter of 255, green 8 cooler.
    EXPECT_EQ(fire.Fire(4, 19).R, 64);
    EXPECT_EQ(fire.Fire(4, 19).G, 56);
    EXPECT_EQ(fire.Fire(5, 18).R, 64);
    EXPECT_EQ(fire.Fire(5, 21).R, 0);  // nothing flows downward
    EXPECT_EQ(fire.Fire(5, 20).R, 255);
    EXPECT_EQ(fire.Fire(5, 20).G, 255);
    // Every cell is painted once, half a label height up; column x shows the cell left of it.
    EXPECT_EQ(painted.size(), 20u * 30u);
    EXPECT_EQ(shownAt6.R, 255);
    EXPECT_EQ(shownAt6.G, 255);
    EXPECT_EQ(shownAt6.B, 0);

    // The largest random draw cools by 30 more; the cell's own last value is one of the four.
    fire.Step([] { return 0.999; }, 20, [](int, int, FireColour) {});
    EXPECT_EQ(fire.Fire(4, 19).R, 50);  // round((255 + 64) / 4 - 30)
    EXPECT_EQ(fire.Fire(4, 19).G, 40);  // round((255 + 56) / 4 - 38)
    EXPECT_EQ(fire.Fire(5, 20).G, 255);
}

TEST(AboutBox, ShowsTheTextInKaiTiThenSetsItOnFire) {
    AboutBox box(vb::GlobalRandom());
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_EQ(box.windowTitle(), "拾语灯塔");
    EXPECT_EQ(QFontInfo(box.Label1()->font()).family(), "AR PL UKai CN");
    EXPECT_EQ(box.Label1()->geometry(), QRect(24, 45, 345, 125));
    EXPECT_TRUE(box.Fire().GridWidth() == 345 && box.Fire().GridHeight() == 188);
    ASSERT_TRUE(QTest::qWaitFor([&box] { return box.Timer1().isActive(); }, 2000));
    EXPECT_TRUE(box.Label1()->isHidden());
    EXPECT_FALSE(box.Timer2().isActive());
    box.Timer1_Timer();
    int yellow = 0;
    const QImage& canvas = box.Canvas();
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) yellow += canvas.pixel(x, y) == qRgb(255, 255, 0);
    EXPECT_GT(yellow, 500);  // the strokes of the text
    // Nothing is lit above the label's half-height band, so the top edge shows no steady line.
    for (int x = 0; x < canvas.width(); ++x) ASSERT_NE(canvas.pixel(x, 0), qRgb(255, 255, 0));
}

TEST(AboutBox, AClickAnywhereClosesItEvenBeforeTheFire) {
    // Whatever goes wrong, the box is closed by force within a few seconds, so a box that no
    // longer closes on a click fails here instead of hanging until the test run's time-out.
    bool clickedBeforeTheFire = false;
    bool closedByTheClick = false;
    bool forced = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&forced] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            forced = true;
            modal->close();
        }
    });
    watchdog.start(3000);
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<AboutBox*>(QApplication::activeModalWidget());
        if (!box)
            return;  // the watchdog ends the modal loop
        clickedBeforeTheFire = !box->Label1()->isHidden();
        QTest::mouseClick(box->Label1(), Qt::LeftButton);
        closedByTheClick = !box->isVisible();
        if (!closedByTheClick)
            box->close();
    });
    AboutBox::ShowModal(vb::GlobalRandom(), nullptr);
    watchdog.stop();
    EXPECT_TRUE(clickedBeforeTheFire);
    EXPECT_TRUE(closedByTheClick);
    EXPECT_FALSE(forced);
}

}  // namespace
}  // namespace trainer
