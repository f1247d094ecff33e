/*
 * Renders one contact-sheet image from a written battle data folder. It reads GraphicLibs.txt,
 * PictureDefs.txt and Sprites.txt under data, loads each library bitmap from bitmaps, and rebuilds
 * pictures and sprite frames from those lines rather than from the catalogue. RenderContactSheet
 * feeds SheetLayout, which flows labelled, scaled items into rows under headings: a composed
 * battlefield, a menu mock-up, every picture and every distinct sprite frame. Black is the colour
 * key throughout: cut-outs are shown over a green checker, and preview layers have black made
 * transparent.
 */
#include "tools/battleart/contact_sheet.h"

#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <map>
#include <vector>

#include "platform/text/line_reader.h"

namespace battleart {
namespace {

// Fields come from the six lines after a [PICDEF] marker; a field that is not a number becomes 0
// through toInt.
struct SheetPicture {
    QString name, library;
    int x = 0, y = 0, width = 0, height = 0;
};

struct SheetFrame {
    QString group, picture;
};

struct SheetSprite {
    QString name;
    std::vector<SheetFrame> frames;
};

struct Item {
    QString label;
    QImage image;
};

// Text after the first blank, so "Name Tanks" gives Tanks and "a b c" gives "b c"; a line with no
// blank is returned whole.
QString ValueOf(const std::string& line) {
    const auto blank = line.find(' ');
    return QString::fromStdString(blank == std::string::npos ? line : line.substr(blank + 1));
}

QString KeyOf(const std::string& line) {
    return QString::fromStdString(line.substr(0, line.find(' ')));
}

// Appends to lines and succeeds only on reaching [ENDOFFILE], which is not stored; an unopened
// file or one without the marker gives false, possibly after some lines were already appended.
bool ReadLines(const QString& path, std::vector<std::string>& lines) {
    auto reader = text::LineReader::FromFile(path.toStdString());
    if (!reader)
        return false;
    std::string line;
    while (reader->ReadLine(line)) {
        if (line == "[ENDOFFILE]")
            return true;
        lines.push_back(line);
    }
    return false;
}

// Black is the colour key: show it as a grass-coloured checker so cut-outs read as in the game.
QImage OnChecker(const QImage& src) {
    QImage out = src.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            // RGB32 reads back with alpha 0xFF, hence the mask when testing for black. Black
            // pixels take 4 x 4 checker cells: at (5, 2) the cell sum is 1 + 0, odd, so the darker
            // green.
            if ((out.pixel(x, y) & 0xFFFFFF) == 0) {
                out.setPixel(x, y, ((x / 4 + y / 4) % 2) ? qRgb(92, 150, 70) : qRgb(108, 166, 84));
            }
        }
    }
    return out;
}

// Flows items left to right in rows across a fixed width: x_ and y_ are the top-left of the next
// cell, rowHeight_ the tallest cell in the current row. Items and headings are only recorded until
// Render paints them.
class SheetLayout {
public:
    explicit SheetLayout(int width) : width_(width) {}

    // A heading always starts a fresh row, sits 10 pixels below it and takes 26 pixels; at the top
    // of the sheet it is recorded at y 10 and moves y_ to 36.
    void Heading(const QString& text) {
        NewRow();
        y_ += 10;
        headings_.push_back({text, y_});
        y_ += 26;
    }
    // A cell is the wider of the scaled image and the label, plus 16, and the image height plus
    // 30. The 1x battlefield takes 336 and leaves x_ at 346, so the 976-pixel 3x copy still fits
    // within 1700 on the same row. A cell wider than the whole sheet is still placed at the row
    // start and is cut off at the right edge.
    void Add(const Item& item, int scale) {
        const QImage big = item.image.scaled(item.image.size() * scale);
        QFont font("DejaVu Sans");
        font.setPixelSize(11);
        const int labelWidth = QFontMetrics(font).horizontalAdvance(item.label);
        const int w = std::max(big.width(), labelWidth) + 16, h = big.height() + 30;
        if (x_ + w > width_)
            NewRow();
        placed_.push_back({item.label, big, QPoint(x_, y_)});
        x_ += w;
        rowHeight_ = std::max(rowHeight_, h);
    }
    // Closes the last row first so y_ includes its height, then sizes the sheet to y_ plus a
    // 10-pixel margin.
    QImage Render() {
        NewRow();
        QImage sheet(width_, y_ + 10, QImage::Format_RGB32);
        sheet.fill(qRgb(38, 40, 46));
        QPainter p(&sheet);
        QFont font("DejaVu Sans");
        font.setPixelSize(11);
        p.setFont(font);
        for (const auto& [text, y] : headings_) {
            QFont big = font;
            big.setPixelSize(18);
            big.setBold(true);
            p.setFont(big);
            p.setPen(QColor(240, 200, 80));
            p.drawText(QPoint(10, y + 20), text);
            p.setFont(font);
        }
        for (const auto& item : placed_) {
            p.drawImage(item.at + QPoint(6, 4), item.image);
            p.setPen(QColor(230, 230, 230));
            p.drawText(QRect(item.at.x() + 2, item.at.y() + item.image.height() + 6, 600, 14), Qt::AlignLeft,
                       item.label);
        }
        return sheet;
    }

private:
    struct Placed {
        QString label;
        QImage image;
        QPoint at;
    };
    // x_ above 10 means the row holds something; an empty row adds no height, so a heading right
    // after another heading leaves no extra gap.
    void NewRow() {
        if (x_ > 10)
            y_ += rowHeight_;
        x_ = 10;
        rowHeight_ = 0;
    }
    int width_;
    int x_ = 10, y_ = 0, rowHeight_ = 0;
    std::vector<Placed> placed_;
    std::vector<std::pair<QString, int>> headings_;
};

// A small battlefield put together from the pictures, the way the game layers them: grass
// tiles, a pond with its shore pieces, buildings, scenery and tanks of both sides with their
// turrets, anchored where the object definitions anchor them.
QImage ScenePreview(const std::map<QString, SheetPicture>& pictures, std::map<QString, QImage>& libraries) {
    // Column k cuts the cell k picture widths right of the picture's own rectangle. pictures.at
    // throws std::out_of_range for a name missing from PictureDefs.txt.
    auto pic = [&](const QString& name, int column) {
        const SheetPicture& p = pictures.at(name);
        return libraries[p.library].copy(p.x + column * p.width, p.y, p.width, p.height);
    };
    // Black becomes fully transparent so the tiles beneath show through; images drawn without this
    // cover their whole rectangle.
    auto keyed = [](QImage image) {
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if ((image.pixel(x, y) & 0xFFFFFF) == 0)
                    image.setPixel(x, y, 0);
            }
        }
        return image;
    };
    // 20 x 14 tiles of 16 pixels fill the 320 x 224 image; the bottom 40 rows are later covered by
    // the control panel strip.
    QImage scene(320, 224, QImage::Format_RGB32);
    QPainter p(&scene);
    const int tilesX = 20, tilesY = 14;
    auto water = [](int tx, int ty) { return tx >= 13 && tx <= 16 && ty >= 2 && ty <= 4; };
    const char* dirs[8] = {"W", "N", "E", "S", "NW", "NE", "SE", "SW"};
    // Each offset points at the neighbour whose water earns that direction's overlay, in the same
    // order as ShoreDirections: W is the tile to the left.
    const int dx[8] = {-1, 0, 1, 0, -1, 1, 1, -1}, dy[8] = {0, -1, 0, 1, -1, -1, 1, 1};
    for (int ty = 0; ty < tilesY; ++ty) {
        for (int tx = 0; tx < tilesX; ++tx) {
            const QPoint at(tx * 16, ty * 16);
            if (water(tx, ty)) {
                // Frames are staggered by (tx + ty) % 3, so tile (13, 2) shows frame 1 and (14, 2)
                // frame 2.
                p.drawImage(at, pic(QString("SummerWaterFrame%1").arg(1 + (tx + ty) % 3), 0));
                continue;
            }
            // Grass is scattered by (7tx + 3ty) % 3: tile (2, 1) gives 17 % 3 = 2, so
            // SummerGrass3.
            p.drawImage(at, pic(QString("SummerGrass%1").arg(1 + (tx * 7 + ty * 3) % 3), 0));
            // Overlays layer up: tile (12, 3), just west of the pond, has water to its E, NE and
            // SE and gets all three frame-1 overlays.
            for (int d = 0; d < 8; ++d) {
                if (water(tx + dx[d], ty + dy[d])) {
                    p.drawImage(at, keyed(pic(QString("SummerWaterOverlay%1%2").arg(dirs[d]).arg(1), 0)));
                }
            }
        }
    }
    struct Put {
        const char* picture;
        int column, x, y, anchorX, anchorY;
    };
    // Each object is drawn so its anchor lands on (x, y): BaseIdle1 placed at (60, 60) with anchor
    // (35, 35) starts at (25, 25). The column picks one cell of a multi-column picture.
    const Put puts[] = {
        {"BaseIdle1", 0, 60, 60, 35, 35},
        {"UnitBuilderIdle", 0, 130, 56, 30, 40},
        {"PAOFrame1", 0, 60, 180, 30, 40},
        {"PalmTree", 0, 200, 110, 30, 60},
        {"PalmTree", 0, 290, 150, 30, 60},
        {"Boulder", 0, 240, 180, 16, 16},
        {"Boulder", 0, 20, 120, 16, 16},
        {"BaseBuilderBody", 3, 180, 40, 25, 25},
        {"HeavyTankBodyBlue", 2, 120, 120, 15, 15},
        {"HeavyTankTurret", 3, 120, 120, 15, 15},
        {"HeavyTankBodyBlue", 0, 150, 150, 15, 15},
        {"HeavyTankTurretFiring", 1, 150, 150, 15, 15},
        {"HeavyTankBodyRed", 10, 250, 80, 15, 15},
        {"HeavyTankTurret", 11, 250, 80, 15, 15},
        {"HeavyTankBodyRed", 8, 280, 110, 15, 15},
        {"HeavyTankTurret", 9, 280, 110, 15, 15},
        {"HeavyTankBody", 6, 210, 200, 15, 15},
        {"HeavyTankTurret", 6, 210, 200, 15, 15},
        {"ShellHeavy", 0, 190, 120, 1, 1},
        {"ExplosionLarge", 4, 235, 95, 10, 10},
    };
    for (const auto& put : puts) {
        p.drawImage(QPoint(put.x - put.anchorX, put.y - put.anchorY), keyed(pic(put.picture, put.column)));
    }
    p.setPen(QColor(193, 209, 3));
    QFont font("WenQuanYi Micro Hei");
    font.setPixelSize(12);
    p.setFont(font);
    p.drawText(QPoint(236, 63), QString::fromUtf8("能力"));
    // The control panel strip under the view.
    for (int x = 0; x < 320; x += 40) p.drawImage(QPoint(x, 184), pic("ControlPanelBackground", 0));
    // Build pictures sit 30 pixels apart; the keyed ready and disabled pictures are laid over the
    // second and third to show both states.
    p.drawImage(QPoint(5, 189), pic("HeavyTankBuildPic", 0));
    p.drawImage(QPoint(35, 189), pic("EDFBuildStationBuildPic", 0));
    p.drawImage(QPoint(35, 189), keyed(pic("BuildReadyPic", 0)));
    p.drawImage(QPoint(65, 189), pic("EDF_BaseBuildPic", 0));
    p.drawImage(QPoint(65, 189), keyed(pic("BuildDisabledPic", 0)));
    p.drawImage(QPoint(270, 199), pic("RadarButton", 0));
    p.drawImage(QPoint(280, 144), pic("RadarBackground", 0));
    return scene;
}

// The main menu as the menu code lays it out on its 320 x 200 canvas, over the tiled program
// background, and the message window with a title and two lines of text.
QImage MenuPreview(const std::map<QString, SheetPicture>& pictures, std::map<QString, QImage>& libraries) {
    auto pic = [&](const QString& name) {
        const SheetPicture& p = pictures.at(name);
        return libraries[p.library].copy(p.x, p.y, p.width, p.height);
    };
    QImage screen(640, 240, QImage::Format_RGB32);
    QPainter p(&screen);
    const QImage tile = pic("ProgramBackground");
    for (int y = 0; y < screen.height(); y += tile.height()) {
        for (int x = 0; x < screen.width(); x += tile.width()) p.drawImage(x, y, tile);
    }
    QFont font("WenQuanYi Micro Hei");
    font.setPixelSize(12);
    p.setFont(font);
    const QColor text(193, 209, 3);
    const QPoint origin(10, 20);
    p.drawImage(origin, pic("InterfaceBackground"));
    p.setPen(text);
    p.drawText(QRect(origin, QSize(200, 14)), QString::fromUtf8("钢翼先锋 v0.09b"));
    QImage logo = pic("QMOLogoRed").convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < logo.height(); ++y) {
        for (int x = 0; x < logo.width(); ++x) {
            if ((logo.pixel(x, y) & 0xFFFFFF) == 0)
                logo.setPixel(x, y, 0);
        }
    }
    // Centred on point (160, 24) of the menu canvas: a 160 x 30 logo lands at (80, 9).
    p.drawImage(origin + QPoint(160 - logo.width() / 2, 24 - logo.height() / 2), logo);
    const char* rows[] = {"单人游戏", "开始新游戏", "保存进度",   "调入进度",   "",
                          "联网对战", "连接服务器", "设为服务器", "关于本游戏", "退出游戏"};
    const QImage button = pic("INTERFACE_BUTTONLARGE");
    // Rows are 15 pixels apart; the empty entry leaves a gap, and entries 0 and 5 are headings
    // drawn left-aligned without a button.
    for (int k = 0; k < 10; ++k) {
        const QString caption = QString::fromUtf8(rows[k]);
        if (caption.isEmpty())
            continue;
        // Row positions count from below the logo: with a 30-pixel logo, entry 3 sits at origin
        // plus (90, 85).
        const QPoint at = origin + QPoint(90, logo.height() + 10 + 15 * k);
        const bool label = k == 0 || k == 5;
        if (!label)
            p.drawImage(at, button);
        p.drawText(QRect(at + QPoint(0, -1), QSize(140, 14)), label ? Qt::AlignLeft : Qt::AlignHCenter,
                   caption);
    }
    const QPoint window(350, 60);
    p.drawImage(window, pic("MessageWindowPic"));
    p.drawText(window + QPoint(100, 25), QString::fromUtf8("第一关!"));
    p.drawText(window + QPoint(15, 50), QString::fromUtf8("出生入死"));
    p.drawText(window + QPoint(15, 62), QString::fromUtf8("正在载入..."));
    return screen;
}

}  // namespace

// Returns a null image and writes *error when a data file cannot be read or lacks its end marker,
// or when a bitmap will not load; error must then be non-null.
QImage RenderContactSheet(const QString& dir, QString* error) {
    std::vector<std::string> libs, pics, sprites;
    if (!ReadLines(dir + "/data/GraphicLibs.txt", libs) || !ReadLines(dir + "/data/PictureDefs.txt", pics) ||
        !ReadLines(dir + "/data/Sprites.txt", sprites)) {
        *error = "cannot read the data files under " + dir;
        return {};
    }
    std::map<QString, QImage> libraries;
    // A [GRAPHICSLIBRARYDEF] marker is followed by the library name and then its file name; a
    // marker within the last two lines is ignored.
    for (size_t i = 0; i + 2 < libs.size(); ++i) {
        if (libs[i] != "[GRAPHICSLIBRARYDEF]")
            continue;
        const QString file = dir + "/bitmaps/" + ValueOf(libs[i + 2]);
        QImage image(file);
        if (image.isNull()) {
            *error = "cannot read " + file;
            return {};
        }
        libraries[ValueOf(libs[i + 1])] = image;
    }
    std::map<QString, SheetPicture> pictures;
    std::vector<QString> pictureOrder;
    // A repeated picture name keeps its last values in the map but appears in pictureOrder each
    // time it occurs.
    for (size_t i = 0; i + 6 < pics.size(); ++i) {
        if (pics[i] != "[PICDEF]")
            continue;
        SheetPicture p{ValueOf(pics[i + 1]),         ValueOf(pics[i + 2]),
                       ValueOf(pics[i + 3]).toInt(), ValueOf(pics[i + 4]).toInt(),
                       ValueOf(pics[i + 5]).toInt(), ValueOf(pics[i + 6]).toInt()};
        pictures[p.name] = p;
        pictureOrder.push_back(p.name);
    }
    std::vector<SheetSprite> spriteList;
    QString group;
    // Sprite lines are matched on their first word. A frame's picture is the third line after
    // -FRAME-, and its group is whichever -FRAMEGROUP- was read last, even one from an earlier
    // sprite; frames seen before any [SPRITEDEF] are dropped.
    for (size_t i = 0; i < sprites.size(); ++i) {
        const QString key = KeyOf(sprites[i]);
        if (key == "[SPRITEDEF]" && i + 1 < sprites.size()) {
            spriteList.push_back({ValueOf(sprites[i + 1]), {}});
        } else if (key == "-FRAMEGROUP-" && i + 1 < sprites.size()) {
            group = ValueOf(sprites[i + 1]);
        } else if (key == "-FRAME-" && i + 3 < sprites.size() && !spriteList.empty()) {
            spriteList.back().frames.push_back({group, ValueOf(sprites[i + 3])});
        }
    }

    auto cut = [&](const SheetPicture& p, int column) {
        return OnChecker(libraries[p.library].copy(p.x + column * p.width, p.y, p.width, p.height));
    };
    // Large pictures stay at 1x and narrow ones triple: 240 x 120 is 28800 pixels, so 1x; a 4 x 4
    // shell is 3x; a 30 x 30 tank is 2x.
    auto scaleFor = [](const SheetPicture& p) {
        return p.width * p.height > 9000 ? 1 : p.width <= 20 ? 3 : 2;
    };

    SheetLayout layout(1700);
    layout.Heading("Scene preview (1x and 3x)");
    const QImage scene = ScenePreview(pictures, libraries);
    layout.Add({"battlefield at 1x", scene}, 1);
    layout.Add({"battlefield at 3x", scene}, 3);
    layout.Heading("Menu and message window preview (2x)");
    layout.Add({"main menu and message window", MenuPreview(pictures, libraries)}, 2);
    layout.Heading(QString("Pictures (%1)").arg(pictureOrder.size()));
    for (const auto& name : pictureOrder) {
        const auto& p = pictures[name];
        layout.Add({QString("%1 %2x%3").arg(name).arg(p.width).arg(p.height), cut(p, 0)}, scaleFor(p));
    }
    layout.Heading(QString("Sprites (%1): every frame; strips show every column").arg(spriteList.size()));
    int number = 0;
    // The counter rises for every sprite, empty ones included, so the labels carry the 1-based
    // sprite numbers, e.g. #11 HeavyTankSpriteBlue Normal/1.
    for (const auto& s : spriteList) {
        ++number;
        if (s.frames.empty())
            continue;
        int frameNo = 0;
        QString lastGroup, lastPicture;
        for (const auto& f : s.frames) {
            frameNo = f.group == lastGroup ? frameNo + 1 : 1;
            // frameNo restarts at 1 when the group changes. Only a repeat of the directly
            // preceding frame in the same group is skipped; the same picture later in the group is
            // shown again.
            const bool repeat = f.group == lastGroup && f.picture == lastPicture;
            lastGroup = f.group;
            lastPicture = f.picture;
            if (repeat)
                continue;  // e.g. the explosion lists one strip nine times
            auto it = pictures.find(f.picture);
            // A frame naming a picture absent from PictureDefs.txt is left out silently.
            if (it == pictures.end())
                continue;
            const auto& p = it->second;
            const int libraryWidth = libraries[p.library].width();
            // A picture that starts at x 0 and fits at least eight times across its library is
            // shown as a strip across the whole library: 30 pixels in a 480-pixel library gives 16
            // columns, while 16 in 48 gives one cell.
            const int columns = (p.x == 0 && libraryWidth / p.width >= 8) ? libraryWidth / p.width : 1;
            QImage strip(p.width * columns, p.height, QImage::Format_RGB32);
            QPainter sp(&strip);
            for (int c = 0; c < columns; ++c) sp.drawImage(c * p.width, 0, cut(p, c));
            sp.end();
            layout.Add({QString("#%1 %2 %3/%4").arg(number).arg(s.name, f.group).arg(frameNo), strip},
                       columns > 1 ? 2 : scaleFor(p));
        }
    }
    return layout.Render();
}

}  // namespace battleart
