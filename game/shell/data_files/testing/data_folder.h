#pragma once
// Writes small data files and bitmaps into a temporary folder and points the data root at it.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "game/shell/data_files/data_files.h"
#include "platform/codepage/codepage.h"

namespace shell_test {

class DataFolder {
public:
    DataFolder() {
        QDir(dir_.path()).mkpath("data");
        QDir(dir_.path()).mkpath("bitmaps");
        shell::DataResourceRoot() = dir_.path().toStdString() + "/";
    }
    ~DataFolder() { shell::DataResourceRoot() = ":/"; }

    // Writes data/<name>.txt: the lines in GBK with CR LF, then the tail bytes.
    void Data(const std::string& name, const std::vector<std::string>& lines,
              const std::string& tail = "\r\n") {
        std::string text;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i)
                text += "\r\n";
            text += codepage::Utf8ToGbkLossy(lines[i]);
        }
        text += tail;
        QFile f(dir_.filePath(QString::fromStdString("data/" + name + ".txt")));
        f.open(QIODevice::WriteOnly);
        f.write(text.data(), static_cast<qint64>(text.size()));
    }
    void Bitmap(const std::string& file, const QImage& image) {
        image.save(dir_.filePath(QString::fromStdString("bitmaps/" + file)), "BMP");
    }

private:
    QTemporaryDir dir_;
};

}  // namespace shell_test
