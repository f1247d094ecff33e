// Developer tool: generates the battle's data files and library bitmaps, and renders a contact
// sheet of every picture and sprite frame for review.
//
//   wordtank_battleart generate <resources folder>
//   wordtank_battleart sheet <resources folder> <sheet.png>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "tools/battleart/catalog.h"
#include "tools/battleart/contact_sheet.h"
#include "tools/battleart/data_files.h"
#include "tools/battleart/libraries.h"

namespace {

// Returns true only when the file opened and every byte was written; Truncate replaces any
// earlier, longer file.
bool WriteFile(const QString& path, const std::string& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

int Generate(const QString& root) {
    QDir().mkpath(root + "/data");
    QDir().mkpath(root + "/bitmaps");
    // Data files are written first, as data/<Name>.txt; the first failure stops the run with exit
    // code 1 and leaves the files already written in place.
    for (const auto& [name, bytes] : battleart::BuildDataFiles()) {
        const QString path = root + "/data/" + QString::fromStdString(name) + ".txt";
        if (!WriteFile(path, bytes)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const auto images = battleart::PaintAllLibraries();
    for (const auto& lib : battleart::Libraries()) {
        const QString path = root + "/bitmaps/" + QString::fromStdString(lib.file);
        // at() throws if a catalogue library has no painted image; the RGB888 conversion drops
        // alpha, so the saved BMP is 24-bit.
        const QImage bmp = images.at(lib.name).convertToFormat(QImage::Format_RGB888);
        if (!bmp.save(path, "BMP")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    std::printf("wrote the data files and %zu bitmaps under %s\n", battleart::Libraries().size(),
                qPrintable(root));
    return 0;
}

int Sheet(const QString& root, const QString& out) {
    QString error;
    const QImage sheet = battleart::RenderContactSheet(root, &error);
    if (sheet.isNull() || !sheet.save(out, "PNG")) {
        // When no error text was set, the failure came from saving, so the output path is printed
        // instead.
        std::fprintf(stderr, "contact sheet failed: %s\n", qPrintable(error.isEmpty() ? out : error));
        return 1;
    }
    std::printf("wrote %s\n", qPrintable(out));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Defaults to the offscreen platform so the tool runs without a display, while a value that is
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // args[0] is the program, so generate needs three arguments and sheet needs four; anything
    // else prints usage and returns exit code 2.
    if (args.size() == 3 && args[1] == "generate")
        return Generate(args[2]);
    if (args.size() == 4 && args[1] == "sheet")
        return Sheet(args[2], args[3]);
    std::fprintf(stderr,
                 "usage: wordtank_battleart generate <resources folder>\n"
                 "       wordtank_battleart sheet <resources folder> <sheet.png>\n");
    return 2;
}
