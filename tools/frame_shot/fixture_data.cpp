/*
 * Writes a tiny set of battle graphics data into data/ and bitmaps/ under a folder: one bitmap
 * holding two tank frames and a grass tile, and three text files that declare that bitmap as the
 * library "Tanks", cut two pictures from it and build one sprite from the tank picture.
 * WriteFixtureData creates both folders, saves the bitmap, then writes the three files in turn.
 * The && chain stops at the first step that fails. The picture rectangles match what FixtureTanks
 * paints: Grass at x 60, 16 x 16, and Tank at 0,0, 30 x 30.
 */
#include "tools/frame_shot/fixture_data.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <vector>

namespace frame_shot {
namespace {

// Each line is written with a CRLF ending. The result reports only whether the file could be
// opened.
bool WriteLines(const QString& path, const std::vector<const char*>& lines) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (const char* line : lines) {
        f.write(line);
        f.write("\r\n");
    }
    return true;
}

// Width 76 is the two 30-pixel frames (columns 0 to 59) plus the 16-pixel tile starting at column
// 60.
QImage FixtureTanks() {
    // Two 30 x 30 tank frames side by side on black, and a 16 x 16 grass tile.
    QImage img(76, 30, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    for (int frame = 0; frame < 2; ++frame) {
        p.setBrush(frame ? QColor(200, 60, 40) : QColor(90, 110, 60));
        p.setPen(Qt::NoPen);
        // The hull is offset by the frame's 30-pixel step, so frame 1 spans columns 35 to 54.
        p.drawRoundedRect(frame * 30 + 5, 8, 20, 16, 3, 3);
        p.setBrush(QColor(160, 160, 150));
        p.drawRect(frame * 30 + 14, 2, 3, 12);
    }
    p.fillRect(60, 0, 16, 16, QColor(60, 130, 50));
    p.fillRect(64, 4, 2, 2, QColor(80, 160, 60));
    p.fillRect(70, 10, 2, 2, QColor(50, 110, 40));
    return img;
}

}  // namespace

bool WriteFixtureData(const std::string& folder) {
    const QString root = QString::fromStdString(folder);
    // The paths are joined with a bare +, so folder must already end in "/".
    if (!QDir().mkpath(root + "data") || !QDir().mkpath(root + "bitmaps"))
        return false;
    if (!FixtureTanks().save(root + "bitmaps/Tanks.bmp", "BMP"))
        return false;
    return WriteLines(root + "data/GraphicLibs.txt",
                      {"ZEP FORMAT VERSION: 1.0", "[GRAPHICSLIBRARYDEF]", "LibraryName: Tanks",
                       "File: Tanks.bmp", "[ENDGRAPHICSLIBRARYDEF]", "[ENDOFFILE]"}) &&
           WriteLines(root + "data/PictureDefs.txt",
                      {"ZEP FORMAT VERSION: 1.0", "[PICDEF]", "PicName: Grass", "GraphicsLib: Tanks", "X: 60",
                       "Y: 0", "Width: 16", "Height: 16", "[ENDPICDEF]", "[PICDEF]", "PicName: Tank",
                       "GraphicsLib: Tanks", "X: 0", "Y: 0", "Width: 30", "Height: 30", "[ENDPICDEF]",
                       "[ENDOFFILE]"}) &&
           WriteLines(root + "data/Sprites.txt",
                      {"ZEP FORMAT VERSION: 1.0", "[SPRITEDEF]", "SpriteName: Tank", "-FRAMEGROUP-",
                       "GroupName: Normal", "Repeats: False", "-FRAME-", "FrameName: N", "Duration: 0",
                       "PicName: Tank", "-ENDFRAME-", "-ENDFRAMEGROUP-", "[ENDSPRITEDEF]", "[ENDOFFILE]"});
}

}  // namespace frame_shot
