#include "platform/image/png_picture.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/testing/test_png.h"

namespace {

using image::DecodePng;
using image::PngSize;
using namespace image::testing;

enum Colour { kGray = 0, kRgb = 2, kPalette = 3, kGrayAlpha = 4, kRgba = 6 };

int Channels(int colour) {
    switch (colour) {
        case kRgb:
            return 3;
        case kGrayAlpha:
            return 2;
        case kRgba:
            return 4;
        default:
            return 1;
    }
}

// A small repeatable source of sample values.
class Samples {
public:
    uint32_t Next(int depth) {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) & ((1u << depth) - 1);
    }

private:
    uint32_t state_ = 12345;
};

struct Picture {
    int width, height, depth, colour;
    bool interlaced;
    bool transparency;  // a tRNS chunk
};

// The filtered rows of a picture of the given samples (each image row of width × channels values):
// one pass, or Adam7's seven passes, each row led by filter type 0.
QByteArray Rows(const Picture& p, const std::vector<uint32_t>& samples) {
    static const int xStart[] = {0, 4, 0, 2, 0, 1, 0}, xStep[] = {8, 8, 4, 4, 2, 2, 1};
    static const int yStart[] = {0, 0, 4, 0, 2, 0, 1}, yStep[] = {8, 8, 8, 4, 4, 2, 2};
    const int channels = Channels(p.colour);
    QByteArray raw;
    for (int pass = 0; pass < (p.interlaced ? 7 : 1); ++pass) {
        const int x0 = p.interlaced ? xStart[pass] : 0, dx = p.interlaced ? xStep[pass] : 1;
        const int y0 = p.interlaced ? yStart[pass] : 0, dy = p.interlaced ? yStep[pass] : 1;
        if (x0 >= p.width)
            continue;
        for (int y = y0; y < p.height; y += dy) {
            raw += '\0';
            uint32_t bits = 0;
            int held = 0;
            for (int x = x0; x < p.width; x += dx) {
                for (int c = 0; c < channels; ++c) {
                    const uint32_t v = samples[static_cast<size_t>((y * p.width + x) * channels + c)];
                    if (p.depth == 16) {
                        raw += static_cast<char>(v >> 8);
                        raw += static_cast<char>(v);
                        continue;
                    }
                    bits = (bits << p.depth) | v;
                    held += p.depth;
                    if (held == 8) {
                        raw += static_cast<char>(bits);
                        bits = 0;
                        held = 0;
                    }
                }
            }
            if (held > 0)
                raw += static_cast<char>(bits << (8 - held));
        }
    }
    return raw;
}

// The PNG file of a picture of repeatable samples, with a gamma and a text chunk besides.
QByteArray MakePng(const Picture& p) {
    Samples random;
    const int channels = Channels(p.colour);
    std::vector<uint32_t> samples(static_cast<size_t>(p.width * p.height * channels));
    for (uint32_t& v : samples) v = random.Next(p.depth);
    std::vector<QByteArray> before = {PngChunk("gAMA", BigEndian(100000)),
                                      PngChunk("tEXt", QByteArray("Title\0frame", 11))};
    if (p.colour == kPalette) {
        QByteArray palette, alpha;
        for (int i = 0; i < (1 << p.depth); ++i) {
            for (int k = 0; k < 3; ++k) palette += static_cast<char>(random.Next(8));
            alpha += static_cast<char>(random.Next(8));
        }
        before.push_back(PngChunk("PLTE", palette));
        if (p.transparency)
            before.push_back(PngChunk("tRNS", alpha));
    } else if (p.transparency) {
        QByteArray key;  // the first pixel's colour is the transparent one
        for (int c = 0; c < channels; ++c) key += BigEndian(samples[static_cast<size_t>(c)]).right(2);
        before.push_back(PngChunk("tRNS", key));
    }
    return PngFile(IhdrChunk(p.width, p.height, p.depth, p.colour, p.interlaced), before,
                   Zlib(Rows(p, samples)));
}

std::string Describe(const Picture& p) {
    return std::to_string(p.width) + "x" + std::to_string(p.height) + " colour " + std::to_string(p.colour) +
           " depth " + std::to_string(p.depth) + (p.interlaced ? " interlaced" : "") +
           (p.transparency ? " tRNS" : "");
}

// Every kind of PNG picture decodes to the pixels Qt's own reader gives, interlaced or not, small
// or odd-sized; the ancillary chunks the reader skips change nothing.
TEST(PngPicture, EveryKindOfPictureGivesQtsPixels) {
    struct Kind {
        int colour, depth;
        bool transparency;
        bool qtReadsIt = true;
    } kinds[] = {
        {kGray, 1, false},       {kGray, 2, true},     {kGray, 4, false},       {kGray, 8, false},
        {kGray, 8, true},        {kGray, 16, false},   {kGray, 16, true},       {kRgb, 8, false},
        {kRgb, 8, true},         {kRgb, 16, false},    {kRgb, 16, true, false}, {kPalette, 1, false},
        {kPalette, 2, true},     {kPalette, 4, false}, {kPalette, 8, true},     {kGrayAlpha, 8, false},
        {kGrayAlpha, 16, false}, {kRgba, 8, false},    {kRgba, 16, false},
    };
    const QSize sizes[] = {{13, 7}, {1, 1}, {5, 3}, {2, 9}};
    for (const Kind& k : kinds)
        for (const QSize& size : sizes)
            for (bool interlaced : {false, true}) {
                const Picture p{size.width(), size.height(), k.depth, k.colour, interlaced, k.transparency};
                SCOPED_TRACE(Describe(p));
                const QByteArray png = MakePng(p);
                auto qtReads = [](const QByteArray& file) {
                    return QImage::fromData(file, "PNG").convertToFormat(QImage::Format_ARGB32_Premultiplied);
                };
                QImage qt = qtReads(png);
                if (!k.qtReadsIt) {
                    // Qt's reader gives every pixel of this kind some transparency. The picture is
                    // that of the same samples without the tRNS chunk, but for the pixels of the
                    // transparent colour: the first alone, the samples being random.
                    Picture opaque = p;
                    opaque.transparency = false;
                    qt = qtReads(MakePng(opaque));
                    qt.setPixel(0, 0, 0);
                }
                ASSERT_FALSE(qt.isNull());
                EXPECT_EQ(PngSize(png), size);
                const QImage ours = DecodePng(png, size);
                ASSERT_EQ(ours.format(), QImage::Format_ARGB32_Premultiplied);
                ASSERT_EQ(ours.size(), size);
                for (int y = 0; y < size.height(); ++y)
                    for (int x = 0; x < size.width(); ++x)
                        ASSERT_EQ(ours.pixel(x, y), qt.pixel(x, y)) << "at " << x << "," << y;
            }
}

// What is no picture of the asked size gives no size or no picture, never a partial one.
TEST(PngPicture, DamagedFilesGiveNoPicture) {
    const Picture p{16, 16, 8, kRgba, false, false};
    const QByteArray good = MakePng(p);
    const QByteArray rows = Rows(p, std::vector<uint32_t>(16 * 16 * 4, 200));
    const QByteArray ihdr = IhdrChunk(16, 16, 8, kRgba, false);
    QByteArray badCheck = good;
    badCheck[29] = static_cast<char>(badCheck[29] ^ 1);  // the header's check
    QByteArray brokenStream = Zlib(rows);
    brokenStream[0] = '\0';  // no zlib stream
    struct Case {
        const char* what;
        QByteArray png;
        bool hasSize;  // the header is sound
    } cases[] = {
        {"no PNG file", "GIF89a and then some", false},
        {"header check wrong", badCheck, false},
        {"file cut short", good.left(good.size() / 2), true},
        {"rows end too soon", PngFile(ihdr, {}, Zlib(rows.left(rows.size() / 2))), true},
        {"picture data damaged", PngFile(ihdr, {}, brokenStream), true},
        {"an unknown critical chunk", PngFile(ihdr, {PngChunk("QQQQ", "x")}, Zlib(rows)), false},
        {"palette picture without palette", PngFile(IhdrChunk(16, 16, 8, kPalette, false), {}, Zlib(rows)),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PngSize(c.png).has_value(), c.hasSize);
        EXPECT_TRUE(DecodePng(c.png, QSize(16, 16)).isNull());
    }
    EXPECT_FALSE(DecodePng(good, QSize(16, 16)).isNull());
    EXPECT_TRUE(DecodePng(good, QSize(16, 17)).isNull()) << "a picture of another size";
}

}  // namespace
