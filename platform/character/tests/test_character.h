/*
 * Writes a small character to a folder: four square PNG frames and a manifest.json that builds
 * five animations from them, with the manifest's width and height set to size. Each frame is
 * transparent with a solid square of one colour inset by 4 pixels. The function returns the folder
 * path for the loader under test.
 */
#pragma once
// Builds a small character folder (manifest and coloured PNG frames) for the tests.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <string>

namespace agent::testing {

// Animations: RestPose (1 frame), Show (2x100 ms), Hide (2x100 ms), Wave (3x100 ms),
// Speak (loop, 2x100 ms).
inline std::string WriteCharacterFolder(const QString& dir, int size = 32) {
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    QDir().mkpath(dir);
    const char* colours[] = {"red", "green", "blue", "yellow"};
    for (int i = 0; i < 4; ++i) {
        QImage img(size, size, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        // With the default size of 32, the square covers pixels 4 to 27 and leaves a 4-pixel
        // transparent border. A size of 8 or less leaves the frame fully transparent.
        for (int y = 4; y < size - 4; ++y)
            for (int x = 4; x < size - 4; ++x) img.setPixelColor(x, y, QColor(colours[i]));
        img.save(dir + QString("/f%1.png").arg(i), "PNG");
    }
    const char* manifest = R"({
  "format": 1, "name": "Tester", "width": SIZE, "height": SIZE, "speaking": "Speak",
  "animations": [
    {"name": "RestPose", "frames": [{"image": "f0.png", "duration": 100}]},
    {"name": "Show", "frames": [{"image": "f1.png", "duration": 100}, {"image": "f0.png", "duration": 100}]},
    {"name": "Hide", "frames": [{"image": "f0.png", "duration": 100}, {"image": "f1.png", "duration": 100}]},
    {"name": "Wave", "frames": [{"image": "f2.png", "duration": 100}, {"image": "f3.png", "duration": 100},
                                {"image": "f2.png", "duration": 100}]},
    {"name": "Speak", "loop": true, "frames": [{"image": "f3.png", "duration": 100}, {"image": "f0.png", "duration": 100}]}
  ]})";
    // Every "SIZE" token is replaced, so width and height both follow the argument; 32 gives
    // "width": 32, "height": 32.
    QString m = QString::fromUtf8(manifest).replace("SIZE", QString::number(size));
    QFile f(dir + "/manifest.json");
    f.open(QIODevice::WriteOnly);
    f.write(m.toUtf8());
    // Returns the folder path, not the manifest's path.
    return dir.toStdString();
}

}  // namespace agent::testing
