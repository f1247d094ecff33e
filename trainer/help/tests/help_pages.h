#pragma once
// Help pages past what a help page needs, made at run time: deep nesting, many elements, long
// words, big pictures (blank, so their files are small whatever their size).
#include <QByteArray>
#include <QImage>

#include <filesystem>
#include <string>

#include "platform/image/testing/test_gif.h"
#include "platform/image/testing/test_pictures.h"
#include "platform/image/testing/test_png.h"
#include "platform/testing/temp_folder.h"

namespace trainer::testing {

inline std::string Repeat(const std::string& text, int times) {
    std::string out;
    out.reserve(text.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

inline std::string Page(const std::string& body, const std::string& head = "") {
    return "<html><head><title>t</title>" + head + "</head><body>" + body + "</body></html>";
}

// Tables inside one another, each opened with open, the innermost holding more cells.
inline std::string NestedTables(int depth, const std::string& open = "<table>", int moreCells = 0) {
    return Page(Repeat(open + "<tr><td>", depth) + "x" + Repeat("<td>x", moreCells) +
                Repeat("</td></tr></table>", depth));
}

inline std::string NestedLists(int depth) {
    return Page(Repeat("<ul><li>", depth) + "x" + Repeat("</li></ul>", depth));
}

// Writes count blank pictures of side x side pixels, named big0.png, big1.png ..., into the
// folder and gives their img elements.
inline std::string BlankPictures(const platform_testing::TempFolder& folder, int count, int side) {
    QImage blank(side, side, QImage::Format_Mono);
    blank.fill(0);
    const std::string first = folder.File("big0.png");
    blank.save(QString::fromStdString(first), "PNG");
    std::string elements;
    for (int i = 0; i < count; ++i) {
        const std::string name = "big" + std::to_string(i) + ".png";
        if (i > 0)
            std::filesystem::copy_file(first, folder.File(name),
                                       std::filesystem::copy_options::overwrite_existing);
        elements += "<img src=\"" + name + "\">";
    }
    return elements;
}

// Writes the file into the folder as name and gives a page that shows it times times, each at an
// address of its own.
inline std::string PicturePage(const platform_testing::TempFolder& folder, const std::string& name,
                               const QByteArray& file, int times = 1) {
    folder.Write(name, file.toStdString());
    std::string pictures;
    for (int i = 0; i < times; ++i) pictures += "<img src=\"" + name + "?" + std::to_string(i) + "\">";
    return Page("<p>x</p>" + pictures);
}

// Picture files of a few megabytes at most that Qt's own readers take many seconds over, each
// of a small picture.
namespace crafted {

// The rows of a picture of 16 x 16 in RGBA, each led by its filter type.
inline QByteArray PngRows() {
    QByteArray rows;
    for (int y = 0; y < 16; ++y) rows += '\0' + QByteArray(64, static_cast<char>(y * 16));
    return rows;
}

// Text chunks before the picture data whose text inflates to 7.8 GB, in 7.6 MB of file.
inline QByteArray PngOfInflatingText() {
    using namespace image::testing;
    return PngFile(IhdrChunk(16, 16, 8, 6, false), std::vector<QByteArray>(990, ZtxtChunk(7'900'000)),
                   Zlib(PngRows()));
}

// Picture data going on for 7 GiB of zeros past the picture's rows, in 7 MB of file.
inline QByteArray PngRunningOn() {
    using namespace image::testing;
    return PngFile(IhdrChunk(16, 16, 8, 6, false), {}, ZlibRunningOn(PngRows(), 7 * 1024));
}

// 40,000 scans of a picture of 2000 x 2000, in 400 KB.
inline QByteArray JpegOfManyScans() {
    return image::testing::ScansJpeg(2000, 2000, 40000);
}

// A frame of 16 x 16 whose data goes on for a million codes of 3839 pixels each, in 1.5 MB.
inline QByteArray GifRunningOn() {
    return image::testing::LongCodesGif(16, 1'000'000);
}

// A screen of 5600 x 5600 around a frame of one pixel: Qt's reader gives its size as the frame's,
// and decodes it to a picture of the whole screen.
inline QByteArray GifOfABigScreen() {
    return image::testing::WriteGif({5600, 5600, 2, 0, {{0, 0, 1, 1}}});
}

inline QByteArray IcoOfInflatingText() {
    return image::testing::IcoHolding(PngOfInflatingText());
}

}  // namespace crafted

}  // namespace trainer::testing
