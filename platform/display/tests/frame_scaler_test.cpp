/*
 * Tests the frame scaler against Qt itself. It checks the RGB565-to-RGB32 conversion over all
 * 65536 values, and the scaled frame with its black bars against what QPainter draws, for many
 * frame and screen sizes in three 32-bit formats, including a target larger than the area.
 */
#include "platform/display/frame_scaler.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

// A frame whose pixels run through the whole RGB565 range in a pattern that shows any column or
// row taken from the wrong place.
QImage PatternFrame(QSize size) {
    QImage frame(size, QImage::Format_RGB16);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<uint16_t*>(frame.scanLine(y));
        for (int x = 0; x < size.width(); ++x) line[x] = static_cast<uint16_t>(x * 2654435761u + y * 40503u);
    }
    return frame;
}

// What the window showed before the frame was written straight into it: the area filled black
// and the frame drawn by QPainter into its place, unsmoothed.
QImage PaintedByQt(const QImage& frame, QImage::Format format, QSize area) {
    // Without SmoothPixmapTransform, QPainter scales by picking pixels, and this is the picture
    // ScaleFrameInto must match exactly.
    QImage picture(area, format);
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), Qt::black);
    painter.drawImage(display::FitFrame(frame.size(), area), frame);
    return picture;
}

TEST(FrameScalerTest, ConvertsEveryRgb565ValueAsQtDoes) {
    // All 65536 values are laid out 256 per row, so value v sits at row v / 256, column v % 256;
    // 300, for example, sits at row 1, column 44.
    QImage all(256, 256, QImage::Format_RGB16);
    for (int v = 0; v < 65536; ++v)
        reinterpret_cast<uint16_t*>(all.scanLine(v / 256))[v % 256] = static_cast<uint16_t>(v);
    const QImage converted = all.convertToFormat(QImage::Format_RGB32);
    for (int v = 0; v < 65536; ++v) {
        ASSERT_EQ(display::Rgb565ToRgb32(static_cast<uint16_t>(v)),
                  reinterpret_cast<const uint32_t*>(converted.constScanLine(v / 256))[v % 256])
            << "pixel " << v;
    }
}

TEST(FrameScalerTest, GivesQtsPictureForEveryScreenAndFormat) {
    struct Case {
        QSize frame;
        QSize area;
    };
    // Equal sizes, upscales to common screen sizes, a downscale (800x600 into 640x480), small odd
    // sizes scaled by factors that are not whole numbers, and an area one pixel short of 1024x768.
    const Case cases[] = {
        {{800, 600}, {800, 600}},   {{800, 600}, {1280, 1024}}, {{800, 600}, {1024, 768}},
        {{800, 600}, {1920, 1080}}, {{640, 480}, {1280, 1024}}, {{640, 400}, {1366, 768}},
        {{320, 200}, {640, 400}},   {{800, 600}, {640, 480}},   {{13, 7}, {50, 31}},
        {{13, 7}, {31, 50}},        {{640, 480}, {1600, 1200}}, {{800, 600}, {1023, 767}},
    };
    for (QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << c.frame.width() << "x" << c.frame.height() << " into " << c.area.width() << "x"
                         << c.area.height() << " format " << static_cast<int>(format));
            const QImage frame = PatternFrame(c.frame);
            const QImage expected = PaintedByQt(frame, format, c.area);
            QImage picture(c.area, format);
            // Any pixel that ScaleFrameInto leaves unwritten keeps this fill and so differs from
            // Qt's picture, bars included.
            picture.fill(0x12345678u);
            display::ScaleFrameInto(frame, picture, c.area, display::FitFrame(c.frame, c.area));
            // Every wrong pixel is counted, but only the first three are reported: wrong++ < 3 is
            // false from the fourth on.
            int wrong = 0;
            for (int y = 0; y < c.area.height(); ++y)
                for (int x = 0; x < c.area.width(); ++x)
                    if (picture.pixel(x, y) != expected.pixel(x, y) && wrong++ < 3)
                        ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << picture.pixel(x, y)
                                      << " instead of " << expected.pixel(x, y);
            EXPECT_EQ(wrong, 0);
        }
    }
}

// The 20x20 area lies in the top-left corner of a 40x30 picture, and every pixel outside it must
// keep its fill.
TEST(FrameScalerTest, WritesOnlyTheAreaOfALargerPicture) {
    const QImage frame = PatternFrame({8, 6});
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(0xFF123456u);
    display::ScaleFrameInto(frame, picture, {20, 20}, display::FitFrame(frame.size(), {20, 20}));
    const QImage expected = PaintedByQt(frame, QImage::Format_RGB32, {20, 20});
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const QRgb want = x < 20 && y < 20 ? expected.pixel(x, y) : 0xFF123456u;
            ASSERT_EQ(picture.pixel(x, y), want) << x << "," << y;
        }
}

}  // namespace
