/*
 * Tests KeepClear, which takes the figure's rectangle at the place it was sent, the showing
 * dialogs and the screen, and returns the top-left corner at which the figure should stand. A
 * figure that touches no dialog stays put, even off the screen. Any other position must lie wholly
 * on the screen, touch no dialog, and stand kGap away from the dialog's edge.
 */
#include "platform/character/keep_clear.h"

#include <gtest/gtest.h>

namespace {

using agent::KeepClear;
constexpr int kGap = agent::kKeepClearGap;

const QRect kScreen(0, 0, 1024, 768);
const QSize kFigure(128, 128);

struct Case {
    const char* what;
    QPoint sentTo;
    std::vector<QRect> dialogs;
    QPoint expected;
};

TEST(KeepClear, StandsJustOutsideTheDialogOnTheNearestFreeSide) {
    const QRect filter(232, 174, 560, 420);     // a dialog in the middle of the screen
    const QRect dictation(252, 214, 520, 340);  // a smaller one
    const QRect results(253, 135, 518, 497);    // opened over the dictation
    // Take "below": filter covers y 174..593, and a figure at (619,464) is 130 px from clearing it
    // downward but 173 to the right and farther on the other sides, so it goes to y 594+kGap.
    const Case cases[] = {
        {"nothing in the way", {400, 250}, {}, {400, 250}},
        {"a dialog elsewhere", {10, 10}, {filter}, {10, 10}},
        {"off the screen and clear stays where it was sent", {2000, -50}, {filter}, {2000, -50}},
        {"near the bottom-right corner: below", {619, 464}, {filter}, {619, 594 + kGap}},
        {"near the top-left corner: left", {197, 167}, {dictation}, {252 - kGap - 128, 167}},
        {"in the middle, nearer the top: above", {400, 230}, {filter}, {400, 174 - kGap - 128}},
        {"no room on the near side: the next side", {0, 300}, {QRect(0, 0, 300, 768)}, {300 + kGap, 300}},
        {"two dialogs: clear of both", {197, 167}, {dictation, results}, {253 - kGap - 128, 167}},
    };
    for (const Case& c : cases) {
        const QPoint at = KeepClear(QRect(c.sentTo, kFigure), c.dialogs, kScreen);
        EXPECT_EQ(at, c.expected) << c.what << ": got " << at.x() << "," << at.y();
        // Only a moved figure is checked for fit: a figure left where it was sent may stand partly
        // off the screen.
        if (at != c.sentTo) {
            const QRect placed(at, kFigure);
            EXPECT_TRUE(kScreen.contains(placed)) << c.what;
            for (const QRect& d : c.dialogs) EXPECT_FALSE(d.intersects(placed)) << c.what;
        }
    }
}

TEST(KeepClear, WithNoFreePlaceItCoversAsLittleAsItCanOnTheScreen) {
    // A dialog over nearly the whole screen: the figure goes to a corner strip it covers least.
    const QRect huge(100, 100, 824, 568);
    const QPoint at = KeepClear(QRect(QPoint(400, 300), kFigure), {huge}, kScreen);
    const QRect placed(at, kFigure);
    EXPECT_TRUE(kScreen.contains(placed));
    const QRect covered = huge.intersected(placed);
    // With a 100 px margin on every side, a 128 px figure cannot clear the dialog. In a corner it
    // overlaps by 28 px each way, hence the bound of 28×28.
    EXPECT_LE(covered.width() * covered.height(), 28 * 28);
}

}  // namespace
