#include "platform/character/acs_file.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/testing/sound_files.h"
#include "platform/character/tests/test_character.h"
#include "platform/image/testing/test_png.h"
#include "platform/testing/fifo.h"
#include "platform/testing/test_paths.h"

using agent::LoadAcs;
using agent::PackAcs;

TEST(AcsFile, PackedFolderLoadsBackWithItsAnimations) {
    QTemporaryDir tmp;
    std::string folder = agent::testing::WriteCharacterFolder(tmp.path() + "/src");
    std::string out = (tmp.path() + "/T.acs").toStdString();
    std::string error;
    ASSERT_TRUE(PackAcs(folder, out, &error)) << error;

    auto c = LoadAcs(out, &error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->name, "Tester");
    EXPECT_EQ(c->width, 32);
    EXPECT_EQ(c->speaking, "Speak");
    EXPECT_EQ(c->images.size(), 4u);  // each PNG is stored and decoded once
    ASSERT_EQ(c->AnimationNames().size(), 5u);
    const agent::AcsAnimation* wave = c->Find("wAvE");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->frames.size(), 3u);
    EXPECT_EQ(wave->frames[0].image, wave->frames[2].image);
    EXPECT_TRUE(c->Find("Speak")->loop);
    EXPECT_EQ(c->Find("Nothing"), nullptr);
}

TEST(AcsFile, UnreadableFilesGiveAClearReason) {
    QTemporaryDir tmp;
    auto write = [&tmp](const char* name, const QByteArray& bytes) {
        QFile f(tmp.path() + "/" + name);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName().toStdString();
    };
    // A zip archive of one entry, stored: enough for the loader to get past the archive itself.
    auto zipOf = [&tmp](const char* name, const char* entry, const QByteArray& content) {
        QTemporaryDir src;
        QFile f(src.path() + "/" + entry);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        f.close();
        std::string out = (tmp.path() + "/" + name).toStdString();
        int code = 0;
        zip_t* z = zip_open(out.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        zip_file_add(z, entry, zip_source_file(z, f.fileName().toUtf8().constData(), 0, -1), 0);
        zip_close(z);
        return out;
    };
    struct Case {
        std::string file;
        const char* reason;  // the Chinese words the message must hold
    } cases[] = {
        {(tmp.path() + "/missing.acs").toStdString(), "无法打开文件 (文件不存在)"},
        {write("junk.acs", "ACSF\x01\x02 this is not a zip archive at all"),
         "不是有效的动画角色文件 (不是压缩包格式)"},
        {zipOf("empty.acs", "readme.txt", "hello"), "不是有效的动画角色文件"},
        {zipOf("broken.acs", "manifest.json", "{ \"name\": "), "清单格式错误"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(LoadAcs(c.file, &error)) << c.file;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // The reason is the learner's to read: no English beyond the name of the missing entry.
        std::string words = error;
        if (size_t at = words.find("manifest.json"); at != std::string::npos)
            words.erase(at, 13);
        EXPECT_EQ(std::count_if(words.begin(), words.end(),
                                [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); }),
                  0)
            << error;
    }
}

TEST(AcsFile, PackerRefusesABrokenManifest) {
    QTemporaryDir tmp;
    std::string folder = agent::testing::WriteCharacterFolder(tmp.path() + "/src");
    std::string out = (tmp.path() + "/T.acs").toStdString();
    std::string error;

    QFile::remove(tmp.path() + "/src/f2.png");  // named by the manifest
    EXPECT_FALSE(PackAcs(folder, out, &error));
    EXPECT_NE(error.find("f2.png"), std::string::npos) << error;

    QFile m(tmp.path() + "/src/manifest.json");
    ASSERT_TRUE(m.open(QIODevice::WriteOnly | QIODevice::Truncate));
    m.write("{ \"name\": \"X\", \"width\": 32 ");
    m.close();
    EXPECT_FALSE(PackAcs(folder, out, &error));
    EXPECT_NE(error.find("清单"), std::string::npos) << error;
}

TEST(AcsFile, FramesOfTheWrongSizeAreRefused) {
    QTemporaryDir tmp;
    std::string folder = agent::testing::WriteCharacterFolder(tmp.path() + "/src");
    QImage big(40, 40, QImage::Format_ARGB32);
    big.fill(Qt::black);
    big.save(tmp.path() + "/src/f1.png", "PNG");
    std::string error;
    EXPECT_FALSE(PackAcs(folder, (tmp.path() + "/T.acs").toStdString(), &error));
    EXPECT_NE(error.find("尺寸"), std::string::npos) << error;
}

// A character comes in with no frame decoded; each frame is decoded when first asked for, once,
// with the pixels Qt's own PNG reader gives. Checked on every frame of every shipped character.
TEST(AcsFile, FramesAreDecodedWhenFirstShownWithTheSamePixels) {
    for (const char* file : {"XM.acs", "MERLIN.acs", "ORBAT.acs"}) {
        const std::string path = testpaths::DataDir() + "/acs/" + file;
        int code = 0;
        zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &code);
        ASSERT_NE(zip, nullptr) << path;
        auto entry = [zip](const std::string& name) -> std::optional<QByteArray> {
            zip_stat_t st;
            zip_stat_init(&st);
            if (zip_stat(zip, name.c_str(), 0, &st) != 0)
                return std::nullopt;
            QByteArray bytes(static_cast<qsizetype>(st.size), Qt::Uninitialized);
            zip_file_t* f = zip_fopen(zip, name.c_str(), 0);
            const zip_int64_t got = zip_fread(f, bytes.data(), st.size);
            zip_fclose(f);
            return got == static_cast<zip_int64_t>(st.size) ? std::optional(bytes) : std::nullopt;
        };
        // The images in the order the loader first asks for them: its image indices.
        std::vector<QByteArray> pngs;
        std::vector<std::string> names;
        auto recording = [&](const std::string& name) {
            std::optional<QByteArray> bytes = entry(name);
            if (bytes && std::find(names.begin(), names.end(), name) == names.end()) {
                names.push_back(name);
                pngs.push_back(*bytes);
            }
            return bytes;
        };
        std::string error;
        const std::optional<agent::AcsCharacter> c =
            agent::ParseAcs(*entry("manifest.json"), recording, &error);
        zip_discard(zip);
        ASSERT_TRUE(c) << file << ": " << error;
        ASSERT_EQ(c->images.size(), pngs.size()) << file;
        for (size_t i = 0; i < c->images.size(); ++i)
            EXPECT_FALSE(c->images.IsDecoded(i)) << file << " " << i;
        for (size_t i = 0; i < c->images.size(); ++i) {
            const QImage eager =
                QImage::fromData(pngs[i], "PNG").convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const QImage& lazy = c->images[i];
            EXPECT_TRUE(c->images.IsDecoded(i));
            EXPECT_EQ(lazy.format(), eager.format());
            EXPECT_TRUE(lazy == eager) << file << " " << names[i];
            EXPECT_EQ(&c->images[i], &lazy) << "decoded once, at one address";
        }
    }
}

// A frame whose header is sound but whose picture data is not loads, and shows as a transparent
// picture of the character's size; bytes that are no PNG at all are refused at once.
TEST(AcsFile, AFrameThatCannotBeDecodedShowsTransparent) {
    QTemporaryDir tmp;
    agent::testing::WriteCharacterFolder(tmp.path() + "/src");
    auto read = [&](const std::string& name) -> std::optional<QByteArray> {
        QFile f(tmp.path() + "/src/" + QString::fromStdString(name));
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        QByteArray bytes = f.readAll();
        if (name == "f2.png") {
            // The header stands; the picture data does not.
            const qsizetype data = bytes.indexOf("IDAT") + 4;
            for (qsizetype i = data; i < data + 8 && i < bytes.size(); ++i) bytes[i] = '\xff';
        }
        return bytes;
    };
    std::string error;
    auto c = agent::ParseAcs(*read("manifest.json"), read, &error);
    ASSERT_TRUE(c) << error;
    const QImage& broken = c->images[2];
    EXPECT_EQ(broken.size(), QSize(32, 32));
    EXPECT_EQ(broken.pixel(16, 16), 0u);
    EXPECT_NE(c->images[3].pixel(16, 16), 0u);

    auto notPng = [&](const std::string& name) -> std::optional<QByteArray> {
        return name == "f1.png" ? std::optional<QByteArray>("not a picture") : read(name);
    };
    EXPECT_FALSE(agent::ParseAcs(*read("manifest.json"), notPng, &error));
    EXPECT_NE(error.find("无法读取画面 f1.png"), std::string::npos) << error;
}

namespace {

// A red square as a PNG file.
QByteArray RedPng(int side) {
    QImage img(side, side, QImage::Format_ARGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return png;
}

// A character file of one animation of frames images, each named apart but all holding the same
// PNG of the given size (so a small file stands for a large character), or the file reshape makes
// of it, stored as an archive.
std::string WriteLargeCharacter(const QString& dir, const char* name, int side, int frames,
                                const QByteArray& extraManifest = {},
                                const std::function<QByteArray(QByteArray)>& reshape = {}) {
    const QByteArray png = reshape ? reshape(RedPng(side)) : RedPng(side);
    QByteArray manifest = "{\"name\": \"Big\", \"width\": " + QByteArray::number(side) +
                          ", \"height\": " + QByteArray::number(side) + extraManifest +
                          ", \"animations\": [{\"name\": \"RestPose\", \"frames\": [";
    for (int i = 0; i < frames; ++i)
        manifest += (i ? "," : "") + QByteArray("{\"image\": \"f") + QByteArray::number(i) + ".png\"}";
    manifest += "]}]}";
    const std::string out = (dir + "/" + name).toStdString();
    int code = 0;
    zip_t* z = zip_open(out.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    auto add = [z](const std::string& entry, const QByteArray& bytes) {
        zip_source_t* src =
            zip_source_buffer(z, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        zip_file_add(z, entry.c_str(), src, 0);
    };
    add("manifest.json", manifest);
    for (int i = 0; i < frames; ++i) add(QString("f%1.png").arg(i).toStdString(), png);
    zip_close(z);
    return out;
}

}  // namespace

// A character is bounded by what it takes once decoded, found before any image is decoded: a
// 100 KB file of 300 frames of 1024 x 1024 would take more than a gigabyte. The reason is the
// learner's to read, in Chinese. A file that is no regular file is never waited on.
TEST(AcsFile, ACharacterTooLargeOnceDecodedIsRefusedBeforeDecoding) {
    QTemporaryDir tmp;
    const QByteArray padding = ", \"note\": \"" + QByteArray(agent::kMostManifestBytes, 'x') + "\"";
    const std::string fifo = (tmp.path() + "/fifo.acs").toStdString();
    ASSERT_TRUE(platform_testing::MakeFifo(fifo));
    struct Case {
        std::string file;
        const char* reason;
    } cases[] = {
        {WriteLargeCharacter(tmp.path(), "many.acs", 1024, 300), "动画角色过大：300 幅 1024×1024 的画面"},
        {WriteLargeCharacter(tmp.path(), "wide.acs", 2048, 1), "画面尺寸 2048×2048 超过了 1024×1024 的上限"},
        {WriteLargeCharacter(tmp.path(), "long.acs", 32, 1, padding), "动画角色过大：清单超过了"},
        {fifo, "无法打开文件 (文件无法读取)"},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<agent::AcsCharacter> character;
        EXPECT_TRUE(
            platform_testing::ReturnsWithoutWaitingOn({fifo}, [&] { character = LoadAcs(c.file, &error); }));
        EXPECT_FALSE(character) << c.file;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(std::count_if(error.begin(), error.end(),
                                [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); }),
                  0)
            << error;
    }
    // Sixteen such frames stay within the bound.
    std::string error;
    EXPECT_TRUE(LoadAcs(WriteLargeCharacter(tmp.path(), "sixteen.acs", 1024, 16), &error)) << error;
}

// Frames may carry bytes the picture does not need: past the PNG file's end (a few kilobytes in the
// archive for 32 MiB of padding a frame), or in chunks of its own. A frame keeps only its PNG file,
// read no further than its end, and the PNG files of a character are bounded together as its
// pixels are.
TEST(AcsFile, AFrameKeepsOnlyItsPngFileAndTheFilesAreBounded) {
    constexpr int64_t kMiB = int64_t{1} << 20;
    QTemporaryDir tmp;
    const qsizetype pngBytes = RedPng(128).size();
    auto padded = [](QByteArray png) { return png + QByteArray(32 * kMiB, '\0'); };
    // A private chunk of 7 MiB before the file's last.
    auto bulky = [](QByteArray png) {
        const QByteArray body = "prVt" + QByteArray(7 * kMiB, '\0');
        uint32_t crc = 0xFFFFFFFF;  // the chunk's check: CRC-32 of its type and data
        for (char byte : body) {
            crc ^= static_cast<unsigned char>(byte);
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
        }
        crc = ~crc;
        const char check[] = {static_cast<char>(crc >> 24), static_cast<char>(crc >> 16),
                              static_cast<char>(crc >> 8), static_cast<char>(crc)};
        return png.insert(png.size() - 12, QByteArray("\x00\x70\x00\x00", 4) + body + QByteArray(check, 4));
    };
    struct Case {
        std::string file;
        int64_t rawBytes;    // what the character keeps; -1: refused
        const char* reason;  // why it is refused
    } cases[] = {
        {WriteLargeCharacter(tmp.path(), "padded.acs", 128, 8, {}, padded), 8 * pngBytes, ""},
        {WriteLargeCharacter(tmp.path(), "bulky.acs", 128, 8, {}, bulky), 8 * (pngBytes + 7 * kMiB + 12), ""},
        {WriteLargeCharacter(tmp.path(), "bulkier.acs", 128, 10, {}, bulky), -1,
         "动画角色过大：画面文件超过了 67108864 字节的上限"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const int64_t peakBefore = audio::testing::PeakMemoryMiB();
        const auto start = std::chrono::steady_clock::now();
        std::string error;
        const std::optional<agent::AcsCharacter> character = LoadAcs(c.file, &error);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        if (c.rawBytes < 0) {
            EXPECT_FALSE(character);
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(character) << error;
        EXPECT_EQ(character->images.RawBytes(), c.rawBytes);
        EXPECT_LT(audio::testing::PeakMemoryMiB() - peakBefore, c.rawBytes / kMiB + 16);
        EXPECT_EQ(character->images[7].pixel(64, 64), QColor(Qt::red).rgba());
    }
}

// A frame's file may hold far more than its picture for a few kilobytes of archive: picture data
// whose stream goes on for gigabytes of zeros past the picture's rows, in one chunk or many, or
// compressed text chunks before the picture data that inflate to gigabytes. Such a character loads
// and shows the frame's picture at once: the frame costs what its picture holds.
TEST(AcsFile, AFrameCostsWhatItsPictureHolds) {
    using namespace agent::testing;
    using namespace image::testing;
    constexpr int kSide = 64;
    QByteArray rows;  // a square of four colours, unfiltered
    for (int y = 0; y < kSide; ++y) {
        rows += '\0';
        for (int x = 0; x < kSide; ++x) {
            const char pixel[] = {static_cast<char>(x < kSide / 2 ? 255 : 0),
                                  static_cast<char>(y < kSide / 2 ? 255 : 0), static_cast<char>(x * 4),
                                  static_cast<char>(255 - y)};
            rows.append(pixel, 4);
        }
    }
    const QByteArray header = IhdrChunk(kSide, kSide, 8, 6, false);
    const QImage picture = QImage::fromData(PngFile(header, {}, Zlib(rows)), "PNG")
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(picture.isNull());
    const QByteArray runningOn = ZlibRunningOn(rows, 4096);          // 4 GiB of zeros past the rows
    const std::vector<QByteArray> texts(400, ZtxtChunk(7'900'000));  // 3 GB of text
    QTemporaryDir tmp;
    struct Case {
        const char* what;
        QByteArray png;
    } cases[] = {
        {"stream running on", PngFile(header, {}, runningOn)},
        {"stream running on over many chunks", PngFile(header, {}, runningOn, 500)},
        {"text chunks inflating", PngFile(header, texts, Zlib(rows))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file =
            WriteLargeCharacter(tmp.path(), "crafted.acs", kSide, 1, {}, [&](QByteArray) { return c.png; });
        const auto start = std::chrono::steady_clock::now();
        std::string error;
        const std::optional<agent::AcsCharacter> character = LoadAcs(file, &error);
        ASSERT_TRUE(character) << error;
        const QImage& shown = character->images[0];
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_TRUE(shown == picture);
    }
}
