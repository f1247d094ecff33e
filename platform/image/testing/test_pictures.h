#pragma once
// Picture files made for the tests whose reading by Qt's own readers takes seconds or gigabytes
// for a few kilobytes of file, and a GIF, JPEG or ICO file around a picture.
#include <QByteArray>

#include <cstdint>
#include <vector>

namespace image::testing {

inline QByteArray Segment(unsigned char marker, const QByteArray& payload) {
    const int length = static_cast<int>(payload.size()) + 2;
    return QByteArray("\xff", 1) + static_cast<char>(marker) + static_cast<char>(length >> 8) +
           static_cast<char>(length & 0xff) + payload;
}

// A progressive JPEG file of a grey picture of width x height, its coefficients read in a first
// scan of the DC terms and then acScans scans of the AC terms, each scan ten bytes long: its data
// is left out, which libjpeg takes as zeros, and a zero is a run of empty blocks. Each scan goes
// over every block of the picture.
inline QByteArray ScansJpeg(int width, int height, int acScans) {
    QByteArray jpeg("\xff\xd8", 2);
    jpeg += Segment(0xdb, QByteArray(1, '\0') + QByteArray(64, '\1'));  // a table of ones
    QByteArray frame("\x08", 1);
    frame += static_cast<char>(height >> 8);
    frame += static_cast<char>(height & 0xff);
    frame += static_cast<char>(width >> 8);
    frame += static_cast<char>(width & 0xff);
    frame += QByteArray("\x01\x01\x11\x00", 4);  // one component, sampled 1 x 1, table 0
    jpeg += Segment(0xc2, frame);
    // Huffman tables of one code of one bit: DC differences of none; AC runs of 16384 or more
    // empty blocks.
    const QByteArray oneCode = QByteArray("\x01", 1) + QByteArray(15, '\0');
    jpeg += Segment(0xc4, QByteArray("\x00", 1) + oneCode + QByteArray("\x00", 1));
    jpeg += Segment(0xc4, QByteArray("\x10", 1) + oneCode + QByteArray("\xe0", 1));
    jpeg += Segment(0xda, QByteArray("\x01\x01\x00\x00\x00\x00", 6));  // DC, first
    const QByteArray ac = Segment(0xda, QByteArray("\x01\x01\x00\x01\x3f\x00", 6));
    for (int i = 0; i < acScans; ++i) jpeg += ac;
    return jpeg + QByteArray("\xff\xd9", 2);
}

// A GIF file of one grey frame of side x side whose compressed data goes on past its pixels: it
// builds a string of 3839 pixels, then gives that string `repeats` times, each time in a 12-bit
// code.
inline QByteArray LongCodesGif(int side, int repeats) {
    std::vector<int> codes{256, 0};
    for (int code = 258; code < 4096; ++code) codes.push_back(code);
    codes.insert(codes.end(), static_cast<size_t>(repeats), 4095);
    QByteArray data;
    uint32_t held = 0;
    int bits = 0, size = 9, next = 258;
    bool first = true;
    for (int code : codes) {
        held |= static_cast<uint32_t>(code) << bits;
        for (bits += size; bits >= 8; bits -= 8, held >>= 8) data += static_cast<char>(held & 0xff);
        if (code == 256 || first) {
            first = code == 256;
            continue;
        }
        if (next < 4096 && ++next == (1 << size) && size < 12)
            ++size;
    }
    if (bits > 0)
        data += static_cast<char>(held & 0xff);
    QByteArray gif("GIF89a", 6);
    const char screen[] = {static_cast<char>(side & 0xff),
                           static_cast<char>(side >> 8),
                           static_cast<char>(side & 0xff),
                           static_cast<char>(side >> 8),
                           '\xf7',
                           0,
                           0};
    gif.append(screen, 7);
    for (int i = 0; i < 256; ++i) gif += QByteArray(3, static_cast<char>(i));  // greys
    const char image[] = {',', 0, 0, 0, 0, screen[0], screen[1], screen[2], screen[3], 0, 8};
    gif.append(image, 11);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        gif += static_cast<char>(block.size());
        gif += block;
    }
    return gif + QByteArray("\x00;", 2);
}

// An ICO file of one picture of 16 x 16, given as a PNG file.
inline QByteArray IcoHolding(const QByteArray& png) {
    auto little = [](uint32_t v, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
        return out;
    };
    return little(0, 2) + little(1, 2) + little(1, 2) + QByteArray("\x10\x10\x00\x00", 4) + little(1, 2) +
           little(32, 2) + little(static_cast<uint32_t>(png.size()), 4) + little(22, 4) + png;
}

}  // namespace image::testing
