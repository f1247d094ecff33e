#include "platform/image/gif_picture.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <string>
#include <vector>

#include "platform/image/testing/test_gif.h"
#include "platform/image/testing/test_pictures.h"

namespace {

using image::DecodeGif;
using image::GifSize;
using namespace image::testing;

// Every kind of first frame shows as Qt's reader shows it: over the whole picture or part of it,
// with the file's colours or its own, with a transparent colour or none, interlaced or not, of any
// height; the frames after it change nothing.
TEST(GifPicture, FirstFramesGiveQtsPixels) {
    struct Case {
        const char* what;
        Gif gif;
    } cases[] = {
        {"whole picture", {23, 17, 16, 0, {{0, 0, 23, 17}}}},
        {"one pixel", {1, 1, 2, 0, {{0, 0, 1, 1}}}},
        {"own colours", {20, 10, 0, 0, {{0, 0, 20, 10, false, -1, 64}}}},
        {"transparent colour", {20, 12, 8, 0, {{0, 0, 20, 12, false, 3}}}},
        {"part of the picture on its background", {30, 20, 8, 5, {{4, 3, 11, 9}}}},
        {"part of the picture, transparent", {30, 20, 8, 5, {{4, 3, 11, 9, false, 2}}}},
        {"frame past the picture's edges", {16, 16, 8, 1, {{10, 12, 9, 7}}}},
        {"empty screen", {0, 0, 8, 0, {{2, 1, 12, 9}}}},
        // Qt's reader gives the size of this one as 1 x 1, and decodes the whole screen.
        {"one pixel on a large screen", {3000, 2000, 2, 0, {{0, 0, 1, 1}}}},
        {"animated", {18, 14, 16, 0, {{0, 0, 18, 14}, {2, 2, 5, 5, false, -1, 4}}}},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (int height : {1, 2, 3, 4, 5, 7, 8, 9, 13, 30}) {
        all.push_back({"interlaced", {9, height, 16, 0, {{0, 0, 9, height, true}}}});
        all.push_back({"interlaced, transparent", {9, height, 16, 0, {{0, 0, 9, height, true, 1}}}});
    }
    all.push_back({"interlaced part", {20, 40, 16, 2, {{3, 5, 10, 21, true}}}});
    for (const Case& c : all) {
        const Gif& g = c.gif;
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(g.width) + "x" + std::to_string(g.height) +
                     " frame height " + std::to_string(g.frames[0].height));
        const QByteArray gif = WriteGif(g);
        const QImage qt = QImage::fromData(gif, "GIF");
        ASSERT_FALSE(qt.isNull());
        EXPECT_EQ(GifSize(gif), qt.size());
        const QImage ours = DecodeGif(gif, qt.size());
        ASSERT_EQ(ours.size(), qt.size());
        EXPECT_EQ(ours.format(), qt.format());
        for (int y = 0; y < qt.height(); ++y)
            for (int x = 0; x < qt.width(); ++x)
                ASSERT_EQ(ours.pixel(x, y), qt.pixel(x, y)) << "at " << x << "," << y;
    }
}

// What is no GIF picture of the asked size gives no size or no picture; a frame whose data ends
// early shows the rows read.
TEST(GifPicture, DamagedFilesGiveNoPictureOrTheRowsRead) {
    const QByteArray good = WriteGif({200, 150, 16, 0, {{0, 0, 200, 150}}});
    EXPECT_FALSE(GifSize("GIF89a").has_value());
    EXPECT_FALSE(GifSize("\x89PNG and then some").has_value());
    EXPECT_TRUE(DecodeGif(good, QSize(200, 151)).isNull()) << "a picture of another size";
    const QByteArray header = good.left(13 + 48);  // the screen and its colours
    EXPECT_FALSE(GifSize(header).has_value()) << "no frame";
    EXPECT_FALSE(GifSize(header + ";").has_value()) << "no frame";
    const QImage cut = DecodeGif(good.left(good.size() / 2), QSize(200, 150));
    ASSERT_FALSE(cut.isNull());
    const QImage whole = DecodeGif(good, QSize(200, 150));
    for (int x = 0; x < 200; ++x) EXPECT_EQ(cut.pixel(x, 10), whole.pixel(x, 10));
    EXPECT_EQ(cut.pixel(199, 149), 0xff000000) << "a row never read";
    // A frame of more pixels than the picture it lies in is not decoded.
    EXPECT_TRUE(DecodeGif(WriteGif({4, 4, 2, 0, {{0, 0, 40, 30}}}), QSize(4, 4)).isNull());
}

// A frame whose compressed data goes on far past its pixels costs what its pixels hold: Qt's
// reader decodes all of the data, about a second for every 20 KB of file.
TEST(GifPicture, DataPastTheFramesPixelsIsNotDecoded) {
    const QByteArray gif = image::testing::LongCodesGif(16, 200000);
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(GifSize(gif), QSize(16, 16));
    const QImage picture = DecodeGif(gif, QSize(16, 16));
    EXPECT_LT(clock.elapsed(), 1000);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(15, 15), qRgb(0, 0, 0));
}

}  // namespace
