#pragma once
// Help pages past what a help page needs, made at run time: deep nesting, many elements, long
// words, big pictures (blank, so their files are small whatever their size).
#include <QImage>

#include <filesystem>
#include <string>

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

}  // namespace trainer::testing
