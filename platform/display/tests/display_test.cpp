/*
 * Tests of the display layer: the back buffer's conversion into the shown image and its change
 * tracking, the view's skipping of unchanged pictures, the null presenter's counting, the pacer's
 * rate, and the Qt presenter's window. The Qt tests assert that Open succeeds, so they need a
 * running QApplication with a screen.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <chrono>

#include "platform/display/frame_pacer.h"
#include "platform/display/null_presenter.h"
#include "platform/display/qt_presenter.h"
#include "platform/display/testing/counting_view.h"

namespace {

// A test picture whose pixel at (x, y) holds x * 31 + y, cut to 16 bits, so neighbouring pixels
// differ: (2, 1), for example, holds 63.
surface::Surface Pattern(int w, int h) {
    surface::Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.SetPixel(x, y, static_cast<uint16_t>(x * 31 + y));
    return s;
}

// The first update makes a 13x7 RGB16 image. After one pixel changes, the second update must write
// into the same pixel memory (constBits unchanged) rather than allocate a new image, and every
// pixel must then equal the back buffer's.
TEST(DisplayTest, ConversionCopiesEveryPixelAndReusesTheImage) {
    surface::Surface back = Pattern(13, 7);
    QImage img;
    qint64 key = 0;
    display::UpdatePresentation(back, img, key);
    ASSERT_EQ(img.size(), QSize(13, 7));
    ASSERT_EQ(img.format(), QImage::Format_RGB16);
    const uchar* bits = img.constBits();
    back.SetPixel(12, 6, 0);
    display::UpdatePresentation(back, img, key);
    EXPECT_EQ(img.constBits(), bits);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x)
            ASSERT_EQ(reinterpret_cast<const uint16_t*>(img.constScanLine(y))[x], back.Pixel(x, y));
}

// True when img has the back buffer's size and each of its RGB16 pixels, read raw as uint16_t,
// equals the back buffer's.
bool SameAs(const QImage& img, const surface::Surface& back) {
    if (img.width() != back.width() || img.height() != back.height())
        return false;
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x)
            if (reinterpret_cast<const uint16_t*>(img.constScanLine(y))[x] != back.Pixel(x, y))
                return false;
    return true;
}

// Walks the key through its cases. The first update copies everything. An update with nothing
// written, or with the same pixels blitted over themselves, reports no change. A changed pixel
// reports one.
TEST(DisplayTest, PresentationCopiesWhatChangedAndTellsAnUnchangedFrame) {
    surface::Surface back = Pattern(40, 10);
    const surface::Surface same = back;
    QImage img;
    qint64 key = 0;
    EXPECT_TRUE(display::UpdatePresentation(back, img, key));
    EXPECT_TRUE(SameAs(img, back));
    EXPECT_FALSE(display::UpdatePresentation(back, img, key)) << "nothing written";
    back.BltFast(0, 0, same, same.bounds(), surface::BlitMode::Opaque);
    EXPECT_FALSE(display::UpdatePresentation(back, img, key)) << "the same picture drawn again";
    back.SetPixel(39, 9, 1);
    EXPECT_TRUE(display::UpdatePresentation(back, img, key));
    EXPECT_TRUE(SameAs(img, back));
    // An image changed elsewhere is brought back whole.
    img.fill(0);
    EXPECT_TRUE(display::UpdatePresentation(back, img, key));
    EXPECT_TRUE(SameAs(img, back));
    // Two images kept from one back buffer each get every change.
    QImage other;
    qint64 otherKey = 0;
    // other starts with its own key at 0, so this first update copies it whole. After that each
    // image catches up on what was written since its own last update: other gets (3, 4) and (5, 6)
    // at once, img gets them one at a time.
    display::UpdatePresentation(back, other, otherKey);
    back.SetPixel(3, 4, 2);
    EXPECT_TRUE(display::UpdatePresentation(back, img, key));
    back.SetPixel(5, 6, 3);
    EXPECT_TRUE(display::UpdatePresentation(back, other, otherKey));
    EXPECT_TRUE(display::UpdatePresentation(back, img, key));
    EXPECT_TRUE(SameAs(img, back));
    EXPECT_TRUE(SameAs(other, back));
    // A back buffer of another size makes the image anew.
    const surface::Surface small = Pattern(4, 3);
    // The 4x3 buffer differs in size from the 40x10 image, so the image is made anew and copied
    // whole under the same key.
    EXPECT_TRUE(display::UpdatePresentation(small, img, key));
    EXPECT_TRUE(SameAs(img, small));
}

// repaint() paints at once, so paints can be read right after Present. Blitting a fresh copy of
// the same pattern writes every pixel without changing any, so the five presents must add no
// paint; one changed pixel adds exactly one.
TEST(DisplayTest, TheSamePictureIsNotHandedToTheWindowSystemAgain) {
    display::testing::CountingView view;
    view.setGeometry(0, 0, 64, 40);
    view.show();
    // Lets the paint events of the first show run before counting starts.
    QCoreApplication::processEvents();
    surface::Surface back = Pattern(64, 40);
    view.Present(back);
    const int painted = view.paints;
    EXPECT_GE(painted, 1);
    for (int i = 0; i < 5; ++i) {
        back.BltFast(0, 0, Pattern(64, 40), back.bounds(), surface::BlitMode::Opaque);
        view.Present(back);
    }
    EXPECT_EQ(view.paints, painted);
    back.SetPixel(10, 10, 0);
    view.Present(back);
    EXPECT_EQ(view.paints, painted + 1);
}

// Flips before Open are dropped and not counted. After Open each flip is counted and its frame
// kept, and Minimise and Restore set and clear minimised().
TEST(DisplayTest, NullPresenterKeepsTheLastFrame) {
    display::NullPresenter p;
    p.Flip(Pattern(4, 4));
    EXPECT_EQ(p.flips(), 0);  // not open yet
    ASSERT_TRUE(p.Open(4, 4));
    p.Flip(Pattern(4, 4));
    p.Flip(Pattern(4, 4));
    EXPECT_EQ(p.flips(), 2);
    EXPECT_EQ(p.lastFrame().size(), QSize(4, 4));
    p.Minimise();
    EXPECT_TRUE(p.minimised());
    p.Restore();
    EXPECT_FALSE(p.minimised());
}

// Six waits at 100 per second are expected to take at least 45 ms and well under half a second.
// Rates of zero or below fall back to 60, and a positive rate is kept as given.
TEST(DisplayTest, PacerHoldsTheLoopAtTheRate) {
    display::FramePacer pacer(100.0);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 6; ++i) pacer.Wait();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    EXPECT_GE(ms, 45);
    EXPECT_LT(ms, 500);
    EXPECT_EQ(display::FramePacer(0).rate(), 60.0);
    EXPECT_EQ(display::FramePacer(-3).rate(), 60.0);
    EXPECT_EQ(display::FramePacer(75).rate(), 75.0);
}

// With no view given, the presenter makes its own window. After the resize the 320x200 frame fills
// the 640x400 widget, so widget point (320, 200) maps to ((320 - 0) * 320 / 640, (200 - 0) * 200 /
// 400) = (160, 100). Close drops the owned view, and a zero size is refused.
TEST(DisplayTest, QtPresenterShowsTheFrameFullScreenAndMapsPoints) {
    display::QtPresenter p;
    ASSERT_TRUE(p.Open(320, 200)) << p.error();
    ASSERT_NE(p.view(), nullptr);
    EXPECT_TRUE(p.view()->isVisible());
    p.Flip(Pattern(320, 200));
    EXPECT_EQ(p.view()->frame().size(), QSize(320, 200));
    p.view()->resize(640, 400);
    EXPECT_EQ(p.view()->ToFramePoint(QPoint(320, 200)), QPoint(160, 100));
    p.Minimise();
    p.Restore();
    p.Close();
    EXPECT_FALSE(p.IsOpen());
    EXPECT_EQ(p.view(), nullptr);
    EXPECT_FALSE(p.Open(0, 0));
}

// For each mode, the window's backing store, written by PaintIntoDevice, is compared with a grab.
// The grab renders into a pixmap, which PaintIntoDevice does not write, so it shows QPainter's
// drawing.
TEST(DisplayTest, QtPresenterPutsTheFrameInTheWindowAsQtWouldDrawIt) {
    for (QSize mode : {QSize(320, 200), QSize(640, 480), QSize(800, 600)}) {
        display::QtPresenter p;
        ASSERT_TRUE(p.Open(mode.width(), mode.height())) << p.error();
        // Processes the events of the show before the flip paints.
        QCoreApplication::processEvents();
        surface::Surface back = Pattern(mode.width(), mode.height());
        // A white pixel at the frame's top-left corner, which must come out as opaque white
        // 0xFFFFFFFF at FrameRect().topLeft() in the 32-bit store.
        back.SetPixel(0, 0, 0xFFFF);
        p.Flip(back);
        // What the window holds (written straight into its pixels) against what QPainter draws.
        display::FrameView* view = p.view();
        const QImage* shown = dynamic_cast<QImage*>(view->backingStore()->paintDevice());
        ASSERT_NE(shown, nullptr);
        // Converting to the store's format lets the two images be compared with ==.
        const QImage expected = view->grab().toImage().convertToFormat(shown->format());
        ASSERT_EQ(expected.size(), view->size());
        // The store may be larger than the widget, so only the widget's rectangle is compared.
        EXPECT_EQ(shown->copy(view->rect()), expected) << mode.width() << "x" << mode.height();
        EXPECT_EQ(shown->pixel(view->FrameRect().topLeft()), 0xFFFFFFFFu);
        // Expects the window's corner to lie in a bar, which is opaque black.
        EXPECT_EQ(shown->pixel(0, 0), 0xFF000000u);  // a bar
    }
}

}  // namespace
