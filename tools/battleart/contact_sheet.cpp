#include "tools/battleart/contact_sheet.h"

#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <map>
#include <vector>

#include "platform/text/line_reader.h"

namespace battleart {
namespace {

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

QString ValueOf(const std::string& line) {
    const auto blank = line.find(' ');
    return QString::fromStdString(blank == std::string::npos ? line : line.substr(blank + 1));
}

QString KeyOf(const std::string& line) {
    return QString::fromStdString(line.substr(0, line.find(' ')));
}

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
            if ((out.pixel(x, y) & 0xFFFFFF) == 0) {
                out.setPixel(x, y, ((x / 4 + y / 4) % 2) ? qRgb(92, 150, 70) : qRgb(108, 166, 84));
            }
        }
    }
    return out;
}

class SheetLayout {
public:
    explicit SheetLayout(int width) : width_(width) {}

    void Heading(const QString& text) {
        NewRow();
        y_ += 10;
        headings_.push_back({text, y_});
        y_ += 26;
    }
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

}  // namespace

QImage RenderContactSheet(const QString& dir, QString* error) {
    std::vector<std::string> libs, pics, sprites;
    if (!ReadLines(dir + "/data/GraphicLibs.txt", libs) || !ReadLines(dir + "/data/PictureDefs.txt", pics) ||
        !ReadLines(dir + "/data/Sprites.txt", sprites)) {
        *error = "cannot read the data files under " + dir;
        return {};
    }
    std::map<QString, QImage> libraries;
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
    auto scaleFor = [](const SheetPicture& p) {
        return p.width * p.height > 9000 ? 1 : p.width <= 20 ? 3 : 2;
    };

    SheetLayout layout(1700);
    layout.Heading(QString("Pictures (%1)").arg(pictureOrder.size()));
    for (const auto& name : pictureOrder) {
        const auto& p = pictures[name];
        layout.Add({QString("%1 %2x%3").arg(name).arg(p.width).arg(p.height), cut(p, 0)}, scaleFor(p));
    }
    layout.Heading(QString("Sprites (%1): every frame; strips show every column").arg(spriteList.size()));
    int number = 0;
    for (const auto& s : spriteList) {
        ++number;
        if (s.frames.empty())
            continue;
        int frameNo = 0;
        QString lastGroup, lastPicture;
        for (const auto& f : s.frames) {
            frameNo = f.group == lastGroup ? frameNo + 1 : 1;
            const bool repeat = f.group == lastGroup && f.picture == lastPicture;
            lastGroup = f.group;
            lastPicture = f.picture;
            if (repeat)
                continue;  // e.g. the explosion lists one strip nine times
            auto it = pictures.find(f.picture);
            if (it == pictures.end())
                continue;
            const auto& p = it->second;
            const int libraryWidth = libraries[p.library].width();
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
