#include "platform/character/acs_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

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
    std::string error;
    EXPECT_FALSE(LoadAcs((tmp.path() + "/missing.acs").toStdString(), &error));
    EXPECT_NE(error.find("无法打开文件"), std::string::npos) << error;

    QString junk = tmp.path() + "/junk.acs";
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ACSF\x01\x02 this is not a zip archive at all");
    f.close();
    error.clear();
    EXPECT_FALSE(LoadAcs(junk.toStdString(), &error));
    EXPECT_NE(error.find("不是有效的动画角色文件"), std::string::npos) << error;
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
