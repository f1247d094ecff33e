#include "platform/image/jpeg_picture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QImageWriter>

#include <jpeglib.h>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs it first
#include <string>
#include <vector>

#include "platform/image/testing/test_pictures.h"

namespace {

using image::DecodeJpeg;
using image::JpegSize;

// A picture of smooth colours and sharp edges, so that every kind of JPEG file has work to do.
QImage Scene(QSize size, QImage::Format format) {
    QImage scene(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            scene.setPixel(x, y, qRgb(x * 255 / size.width(), (x ^ y) & 0xff, y * 7 % 256));
    return scene.convertToFormat(format);
}

QByteArray QtJpeg(const QImage& picture, bool progressive, bool optimized, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setProgressiveScanWrite(progressive);
    writer.setOptimizedWrite(optimized);
    writer.setQuality(quality);
    writer.write(picture);
    return bytes;
}

// A CMYK JPEG file of the scene, as libjpeg writes one.
QByteArray CmykJpeg(QSize size) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = static_cast<JDIMENSION>(size.width());
    info.image_height = static_cast<JDIMENSION>(size.height());
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(size.width()) * 4);
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < size.width(); ++x) {
            const int y = static_cast<int>(info.next_scanline);
            unsigned char* p = &row[static_cast<size_t>(x) * 4];
            p[0] = static_cast<unsigned char>(x * 9);
            p[1] = static_cast<unsigned char>(y * 5);
            p[2] = static_cast<unsigned char>(x + y);
            p[3] = static_cast<unsigned char>(255 - x * y % 200);
        }
        JSAMPROW rows = row.data();
        jpeg_write_scanlines(&info, &rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(out), static_cast<qsizetype>(outSize));
    free(out);
    return bytes;
}

void ExpectQtsPixels(const QByteArray& jpeg) {
    const QImage qt = QImage::fromData(jpeg, "JPEG").convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(qt.isNull());
    EXPECT_EQ(JpegSize(jpeg), qt.size());
    const QImage ours = DecodeJpeg(jpeg, qt.size());
    ASSERT_EQ(ours.size(), qt.size());
    EXPECT_TRUE(ours.convertToFormat(QImage::Format_ARGB32) == qt) << "pixels differ from Qt's";
}

// Grey, colour and CMYK pictures, baseline or progressive, of odd sizes and different
// subsamplings, decode to the pixels Qt's own reader gives.
TEST(JpegPicture, PicturesGiveQtsPixels) {
    const QSize sizes[] = {{1, 1}, {37, 21}, {64, 48}};
    for (const QSize size : sizes)
        for (QImage::Format format : {QImage::Format_Grayscale8, QImage::Format_RGB32})
            for (bool progressive : {false, true})
                for (int quality : {30, 95}) {
                    SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                                 (format == QImage::Format_Grayscale8 ? " grey" : " colour") +
                                 (progressive ? " progressive" : "") + " quality " + std::to_string(quality));
                    ExpectQtsPixels(QtJpeg(Scene(size, format), progressive, progressive, quality));
                }
    SCOPED_TRACE("CMYK");
    ExpectQtsPixels(CmykJpeg({29, 17}));
}

// What is no JPEG picture of the asked size gives no size or no picture; a file cut short shows
// as libjpeg mends it, as it does in Qt.
TEST(JpegPicture, DamagedFilesGiveNoPicture) {
    const QByteArray good = QtJpeg(Scene({40, 30}, QImage::Format_RGB32), false, false, 80);
    EXPECT_FALSE(JpegSize("GIF89a and then some").has_value());
    EXPECT_FALSE(JpegSize(good.left(100)).has_value()) << "cut inside its header";
    EXPECT_TRUE(DecodeJpeg(good, QSize(40, 31)).isNull()) << "a picture of another size";
    EXPECT_TRUE(DecodeJpeg(good.left(100), QSize(40, 30)).isNull());
    const QByteArray cut = good.left(good.size() - 200);
    const QImage mended = DecodeJpeg(cut, QSize(40, 30));
    EXPECT_EQ(mended.convertToFormat(QImage::Format_ARGB32),
              QImage::fromData(cut, "JPEG").convertToFormat(QImage::Format_ARGB32));
}

// A progressive file of thousands of scans, each going over every block of a picture of 2000 x
// 2000 for ten bytes of file, is refused at once; Qt's reader takes seconds over it. A picture of
// as many scans as an encoder makes decodes.
TEST(JpegPicture, AFileOfManyScansIsRefusedAtOnce) {
    const QByteArray fewScans = image::testing::ScansJpeg(2000, 2000, image::kMostJpegScans - 1);
    EXPECT_FALSE(DecodeJpeg(fewScans, QSize(2000, 2000)).isNull());
    const QByteArray manyScans = image::testing::ScansJpeg(2000, 2000, 20000);
    EXPECT_EQ(JpegSize(manyScans), QSize(2000, 2000));
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(DecodeJpeg(manyScans, QSize(2000, 2000)).isNull());
    EXPECT_LT(clock.elapsed(), 2000);
}

}  // namespace
