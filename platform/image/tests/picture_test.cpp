#include "platform/image/picture.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <string>

#include "platform/image/testing/test_pictures.h"

namespace {

using image::DecodePicture;
using image::PictureSize;

QByteArray Saved(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

QImage Scene() {
    QImage scene(19, 11, QImage::Format_RGB32);
    for (int y = 0; y < scene.height(); ++y)
        for (int x = 0; x < scene.width(); ++x) scene.setPixel(x, y, qRgb(x * 13, y * 23, (x * y) & 0xff));
    return scene;
}

// Each kind of picture file is read by its content, whatever it is called, to the pixels Qt's
// reader gives.
TEST(Picture, EachKindIsReadByItsContent) {
    const QImage scene = Scene();
    for (const char* format : {"png", "jpeg", "bmp", "ppm", "pgm", "pbm", "xbm", "xpm"}) {
        SCOPED_TRACE(format);
        const QByteArray file = Saved(format == std::string("pbm") || format == std::string("xbm")
                                          ? scene.convertToFormat(QImage::Format_Mono)
                                          : scene,
                                      format);
        const QImage qt = QImage::fromData(file).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(qt.isNull());
        EXPECT_EQ(PictureSize(file), qt.size());
        EXPECT_TRUE(DecodePicture(file, qt.size()).convertToFormat(QImage::Format_ARGB32) == qt);
        EXPECT_TRUE(DecodePicture(file, QSize(19, 12)).isNull()) << "a picture of another size";
    }
    const QByteArray gif = image::testing::LongCodesGif(4, 0);
    EXPECT_EQ(PictureSize(gif), QSize(4, 4));
    EXPECT_EQ(DecodePicture(gif, QSize(4, 4)).pixel(3, 3), qRgb(0, 0, 0));
}

// Files of no kind shown are no picture: an icon file, though Qt reads it, and what is no picture.
TEST(Picture, OtherFilesAreNoPicture) {
    const QByteArray png = Saved(Scene().scaled(16, 16), "png");
    const QByteArray ico = image::testing::IcoHolding(png);
    ASSERT_FALSE(QImage::fromData(ico).isNull()) << "Qt reads the icon";
    QByteArray cur = ico;
    cur[2] = 2;  // a cursor file
    for (const QByteArray& file : {ico, cur, QByteArray("<svg></svg>"), QByteArray(), QByteArray("GIF8")}) {
        EXPECT_FALSE(PictureSize(file).has_value());
        EXPECT_TRUE(DecodePicture(file, QSize(16, 16)).isNull());
    }
}

}  // namespace
