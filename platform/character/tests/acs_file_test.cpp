#include "platform/character/acs_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <cctype>

#include "platform/character/tests/test_character.h"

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
