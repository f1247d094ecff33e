#pragma once
// Writes small data files and bitmaps into a temporary folder and points the data root at it.
#include <QImage>
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "game/shell/data_files/data_files.h"
#include "platform/codepage/codepage.h"
#include "platform/testing/temp_folder.h"

namespace shell_test {

class DataFolder {
public:
    DataFolder() {
        std::filesystem::create_directories(folder_.File("data"));
        std::filesystem::create_directories(folder_.File("bitmaps"));
        shell::DataResourceRoot() = folder_.Path();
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
        folder_.Write("data/" + name + ".txt", text);
    }
    void Bitmap(const std::string& file, const QImage& image) {
        image.save(QString::fromStdString(folder_.File("bitmaps/" + file)), "BMP");
    }

private:
    platform_testing::TempFolder folder_;
};

}  // namespace shell_test
