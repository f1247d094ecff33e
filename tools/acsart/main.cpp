// acsart: draws the shipped characters and packs them into character files.
//   acsart <out folder> [contact.png]
// Writes XM.acs (a girl), MERLIN.acs (a magician) and ORBAT.acs (a robot) into the folder, and
// optionally a contact sheet with every frame of every animation.
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include "platform/character/acs_file.h"
#include "tools/acsart/figure.h"

namespace {

using acsart::Kind;
using acsart::Pose;
using acsart::Prop;

// One frame of an animation: the pose to paint and how many milliseconds it is shown.
struct Frame {
    Pose pose;
    int ms;
};
// The name and loop flag go into the manifest unchanged.
struct Animation {
    const char* name;
    bool loop;
    std::vector<Frame> frames;
};

constexpr double kPi = 3.14159265358979;

// A gesture: the pose eases from rest to its peak, holds (with the hold function varying it), and
// eases back.
std::vector<Frame> Gesture(const Pose& peak, int holdFrames, const std::function<void(Pose&, int)>& hold,
                           int ms = 110) {
    std::vector<Frame> out;
    Pose rest;
    // Only the arm angles move from rest towards the peak, and tilt grows from 0. All other
    // fields, such as mouth, look and bob, take the peak value at once. For example, Explain's
    // armR of 70 gives about 29.7 at t 0.35 and 51.4 at t 0.7.
    auto mix = [&](double t) {
        Pose p = peak;
        p.armL = rest.armL + (peak.armL - rest.armL) * t;
        p.armR = rest.armR + (peak.armR - rest.armR) * t;
        p.tilt = peak.tilt * t;
        if (t < 1)
            p.prop = t > 0.5 ? peak.prop : Prop::None;
        return p;
    };
    for (double t : {0.35, 0.7}) out.push_back({mix(t), ms});
    for (int i = 0; i < holdFrames; ++i) {
        Pose p = peak;
        // An empty hold function leaves every hold frame at the plain peak pose.
        if (hold)
            hold(p, i);
        out.push_back({p, ms});
    }
    for (double t : {0.7, 0.35}) out.push_back({mix(t), ms});
    // Each gesture has holdFrames + 5 frames and ends on the rest pose. For example, 6 hold frames
    // give 11 frames.
    out.push_back({rest, ms});
    return out;
}

// Every kind gets the same twelve animations in the same order. Only Speak's arm angle depends on
// the kind; the rest of the look comes from PaintFigure.
std::vector<Animation> Animations(Kind kind) {
    std::vector<Animation> list;
    list.push_back({"RestPose", false, {{Pose{}, 200}}});

    Animation show{"Show", false, {}};
    // For i from 1 to 6, the scale grows from 0.375 to 1 and the opacity from about 0.417 to 1,
    // while the sparkle goes round once. A full rest-pose frame closes the animation.
    for (int i = 1; i <= 6; ++i) {
        Pose p;
        p.scale = 0.25 + 0.75 * i / 6.0;
        p.opacity = 0.3 + 0.7 * i / 6.0;
        p.prop = Prop::Sparkle;
        p.propPhase = i / 6.0;
        p.armR = 8 + 20 * i / 6.0;
        show.frames.push_back({p, 70});
    }
    show.frames.push_back({Pose{}, 100});
    list.push_back(show);

    Animation hide{"Hide", false, {}};
    // Counting down from 5, the scale falls from 0.85 to 0.1 and the opacity from about 0.858 to
    // 0.15. There is no full-size first frame.
    for (int i = 5; i >= 0; --i) {
        Pose p;
        p.scale = 0.1 + 0.9 * i / 6.0;
        p.opacity = 0.15 + 0.85 * i / 6.0;
        hide.frames.push_back({p, 70});
    }
    list.push_back(hide);

    Pose explain;
    explain.armR = 70;
    explain.armL = 20;
    // On odd hold frames the mouth opens wider and the right arm rises 8 more degrees.
    list.push_back({"Explain", false, Gesture(explain, 6, [](Pose& p, int i) {
                        p.mouth = i % 2 ? 0.8 : 0.3;
                        p.armR = 70 + (i % 2 ? 8 : 0);
                    })});

    Pose announce;
    announce.armL = 130;
    announce.armR = 130;
    announce.mouth = 1;
    announce.prop = Prop::Shout;
    list.push_back({"Announce", false, Gesture(announce, 6, [](Pose& p, int i) {
                        // The phase reaches 5/3 by the last hold frame; the pulse uses a sine, so
                        // phases above 1 simply repeat the cycle. A bob of -3 lifts the figure on
                        // odd frames.
                        p.propPhase = i / 3.0;
                        p.bob = i % 2 ? -3 : 0;
                    })});

    Pose suggest;
    suggest.armR = 155;
    suggest.tilt = -6;
    suggest.prop = Prop::Bulb;
    suggest.lookY = -1;
    suggest.lookX = 0.6;
    list.push_back({"Suggest", false, Gesture(suggest, 6, [](Pose& p, int i) { p.propPhase = i / 6.0; })});

    Pose read;
    read.armL = -28;
    read.armR = -28;
    read.prop = Prop::Book;
    read.lookY = 1;
    list.push_back({"Read", false,
                    Gesture(
                        read, 10,
                        [](Pose& p, int i) {
                            // Over 10 frames, lookX sweeps -0.8, -0.4, 0, 0.4, 0.8 twice (i % 5),
                            // and the head tilts to 3 degrees for the first five frames and to -3
                            // for the rest.
                            p.lookX = -0.8 + 1.6 * (i % 5) / 4.0;
                            p.tilt = i < 5 ? 3 : -3;
                        },
                        140)});

    // The only looping animation; the manifest names it as the speaking one. An open mouth of 0.0
    // is drawn as the smile arc and 0.2 as a small ellipse.
    Animation speak{"Speak", true, {}};
    for (double m : {0.0, 0.55, 1.0, 0.4, 0.8, 0.2}) {
        Pose p;
        p.mouth = m;
        p.armR = kind == Kind::Magician ? 20 : 12;
        speak.frames.push_back({p, 100});
    }
    list.push_back(speak);

    Animation blink{"Blink", false, {}};
    Pose closed;
    closed.blink = true;
    blink.frames = {{Pose{}, 300}, {closed, 90}, {Pose{}, 250}, {closed, 90}, {Pose{}, 200}};
    list.push_back(blink);

    Animation look{"LookAround", false, {}};
    for (double x : {-0.5, -1.0, -1.0, -0.3, 0.5, 1.0, 1.0, 0.3, 0.0}) {
        Pose p;
        p.lookX = x;
        // The head tilts 6 degrees per unit of lookX, in the same direction as the gaze.
        p.tilt = x * 6;
        look.frames.push_back({p, 150});
    }
    list.push_back(look);

    Pose wave;
    wave.armR = 120;
    wave.mouth = 0.5;
    list.push_back({"Wave", false, Gesture(wave, 6, [](Pose& p, int i) { p.armR = i % 2 ? 150 : 115; })});

    Pose think;
    think.armL = -40;
    think.armR = 25;
    think.lookY = -1;
    think.lookX = -0.8;
    think.tilt = 8;
    list.push_back({"Think", false,
                    Gesture(
                        think, 5, [](Pose& p, int i) { p.blink = i == 3; }, 160)});
    return list;
}

// Paints every frame and encodes it as PNG. Frames whose PNG bytes hash the same share one file,
// for example the rest pose that closes each gesture. The files, plus manifest.json, go into a
// temporary folder, which PackAcs packs into outDir/file. The temporary folder is deleted when
// `tmp` goes out of scope after packing.
bool Build(Kind kind, const char* name, const char* file, const QString& outDir, QImage* contactRow) {
    QTemporaryDir tmp;
    std::map<QByteArray, QString> stored;  // PNG bytes hash -> file name
    QJsonArray anims;
    std::vector<QImage> all;
    for (const Animation& a : Animations(kind)) {
        QJsonArray frames;
        for (const Frame& f : a.frames) {
            QImage img = acsart::PaintFigure(kind, f.pose);
            all.push_back(img);
            QByteArray png;
            {
                QBuffer buf(&png);
                buf.open(QIODevice::WriteOnly);
                img.save(&buf, "PNG");
            }
            QByteArray key = QCryptographicHash::hash(png, QCryptographicHash::Sha1);
            auto it = stored.find(key);
            if (it == stored.end()) {
                // The name comes from the count before insertion, padded to three digits, so the
                // first image is f000.png and the second f001.png.
                QString fname = QString("f%1.png").arg(stored.size(), 3, 10, QChar('0'));
                QFile out(tmp.path() + "/" + fname);
                out.open(QIODevice::WriteOnly);
                out.write(png);
                it = stored.emplace(key, fname).first;
            }
            frames.append(QJsonObject{{"image", it->second}, {"duration", f.ms}});
        }
        anims.append(QJsonObject{{"name", a.name}, {"loop", a.loop}, {"frames", frames}});
    }
    // The frame size is the painter's kSize, 128 pixels, and "Speak" is declared as the animation
    // used while talking.
    QJsonObject root{
        {"format", 1},         {"name", name},       {"width", acsart::kSize}, {"height", acsart::kSize},
        {"speaking", "Speak"}, {"animations", anims}};
    QFile m(tmp.path() + "/manifest.json");
    m.open(QIODevice::WriteOnly);
    m.write(QJsonDocument(root).toJson());
    m.close();

    std::string error;
    std::string target = (outDir + "/" + file).toStdString();
    // On failure the error goes to stderr, and main then stops with exit code 1 before building
    // the remaining characters.
    if (!agent::PackAcs(tmp.path().toStdString(), target, &error)) {
        std::fprintf(stderr, "acsart: %s\n", error.c_str());
        return false;
    }
    std::printf("%s: %zu frames, %zu images\n", target.c_str(), all.size(), stored.size());

    if (contactRow) {
        const int perRow = 16, cell = acsart::kSize;
        // Each kind has 103 frames (1 + 7 + 6 + 11 + 11 + 11 + 15 + 6 + 5 + 9 + 11 + 10). That
        // rounds up to 7 rows of 16 cells, a 2048-by-896 row image.
        int rows = static_cast<int>((all.size() + perRow - 1) / perRow);
        *contactRow = QImage(perRow * cell, rows * cell, QImage::Format_ARGB32);
        contactRow->fill(QColor(236, 240, 232));
        QPainter p(contactRow);
        for (size_t i = 0; i < all.size(); ++i)
            p.drawImage(static_cast<int>(i % perRow) * cell, static_cast<int>(i / perRow) * cell, all[i]);
    }
    return true;
}

}  // namespace

// Exit code 2 means a missing folder argument, 1 means a failed build, and 0 means all three
// characters were written. mkpath also creates any missing parent folders.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: acsart <out folder> [contact.png]\n");
        return 2;
    }
    QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    struct Item {
        Kind kind;
        const char* name;
        const char* file;
    };
    const Item items[] = {{Kind::Girl, "XM", "XM.acs"},
                          {Kind::Magician, "Merlin", "MERLIN.acs"},
                          {Kind::Robot, "Orbat", "ORBAT.acs"}};
    std::vector<QImage> rows;
    for (const Item& it : items) {
        QImage row;
        // A contact row is rendered only when a second argument is given; otherwise the row stays
        // a null image.
        if (!Build(it.kind, it.name, it.file, out, argc > 2 ? &row : nullptr))
            return 1;
        rows.push_back(row);
    }
    if (argc > 2) {
        // Rows are stacked with an 8-pixel gap under each, and the sheet is as wide as the widest
        // row. For example, three 2048-by-896 rows make a 2048-by-2712 sheet.
        int h = 0, w = 0;
        for (const QImage& r : rows) {
            h += r.height() + 8;
            w = std::max(w, r.width());
        }
        QImage sheet(w, h, QImage::Format_ARGB32);
        sheet.fill(Qt::white);
        QPainter p(&sheet);
        int y = 0;
        for (const QImage& r : rows) {
            p.drawImage(0, y, r);
            y += r.height() + 8;
        }
        p.end();
        // QImage::save picks the image format from the file name's suffix.
        sheet.save(QString::fromLocal8Bit(argv[2]));
    }
    return 0;
}
