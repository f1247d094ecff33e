#include <gtest/gtest.h>

#include "game/shell/cards/cards.h"
#include "game/shell/menus/testing/ui_fixture.h"
#include "platform/basic/vb.h"

namespace shell {
namespace {

using shell_test::UiFixture;

TEST(CenterText26, CentresInTwentySixCharacters) {
    EXPECT_EQ(CenterText26("abc"), std::string(12, ' ') + "abc" + std::string(11, ' '));
    EXPECT_EQ(CenterText26("abcd"), std::string(11, ' ') + "abcd" + std::string(11, ' '));
    EXPECT_EQ(CenterText26(std::string(30, 'x')), std::string(30, 'x'));
    EXPECT_EQ(CenterText26("   "), std::string(26, ' '));
    EXPECT_EQ(CenterText26("  ab  "), std::string(12, ' ') + "ab" + std::string(12, ' '));
    // A Chinese character counts one.
    const std::string c = CenterText26("钢翼先锋");
    EXPECT_EQ(vb::Len(c), 26u);
    EXPECT_EQ(c, std::string(11, ' ') + "钢翼先锋" + std::string(11, ' '));
    EXPECT_EQ(vb::Len(TitleCardText()), 6u * 26u);
}

TEST(StatusCard, CodesGiveTheirTexts) {
    const struct {
        const char* code;
        const char* title;
        const char* text;
    } cases[] = {
        {"LOST", "任务失败", "突击坦克英勇奋战,中弹爆炸"},
        {"lost2", "全军覆没", "虽然全军英勇奋战,但终于被潮般涌来的敌人所淹没"},
        {"  win ", "任务成功!", "我方坦克英勇无畏,胜利完成任务!"},
        {"Gate1", "第一关!", "出生入死"},
        {"GATE2", "第二关", "防守反击"},
        {"GATE3", "第三关", "单词制导激光炮"},
        {" Other ", " Other ", "given text"},
        {"", "", "given text"},
    };
    for (const auto& c : cases) {
        std::string title, body;
        StatusCardTexts(c.code, "given text", title, body);
        EXPECT_EQ(title, c.title) << c.code;
        EXPECT_EQ(body, c.text) << c.code;
    }
}

TEST(MessageWindow, BodyInPiecesOfTwentySix) {
    EXPECT_EQ(MessagePieces(""), std::vector<std::string>{""});
    EXPECT_EQ(MessagePieces(std::string(26, 'a')), std::vector<std::string>{std::string(26, 'a')});
    EXPECT_EQ(MessagePieces(std::string(27, 'a')), (std::vector<std::string>{std::string(26, 'a'), "a"}));
    EXPECT_EQ(MessagePieces(std::string(52, 'a')).size(), 2u);
    std::string chinese;
    for (int i = 0; i < 30; ++i) chinese += "字";
    auto pieces = MessagePieces(chinese);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(vb::Len(pieces[0]), 26u);
    EXPECT_EQ(vb::Len(pieces[1]), 4u);
}

TEST(MessageWindow, LayoutAroundTheScreenCentre) {
    CardState card{"abcd", std::string(30, 'x'), false};
    MessageWindowLayout l = LayOutMessageWindow(card, 400, 300, 120, 60);
    EXPECT_EQ(l.Left, 280);
    EXPECT_EQ(l.Top, 240);
    EXPECT_EQ(l.Title.X, 380);
    EXPECT_EQ(l.Title.Y, 253);
    ASSERT_EQ(l.Lines.size(), 2u);
    EXPECT_EQ(l.Lines[0].X, 295);
    EXPECT_EQ(l.Lines[0].Y, 278);
    EXPECT_EQ(l.Lines[1].Y, 290);
    EXPECT_EQ(l.Lines[1].Text, "xxxx");
}

TEST(MessageWindow, StatusWindowDrawsTheSamePixels) {
    UiFixture a, b;
    CardState card{"标题", "正文", false};
    DrawMessageWindow(a.ui, card);
    DrawStatusWindow(b.ui, card, 42);
    EXPECT_EQ(a.display.BackBuffer.Pixel(280, 240), 0x3333);
    EXPECT_TRUE(std::equal(a.display.BackBuffer.data(), a.display.BackBuffer.data() + 800 * 600,
                           b.display.BackBuffer.data()));
}

TEST(Cards, AnyButtonEndsAMessageCardAndIsUsedUp) {
    for (int button : {0, 1, 3}) {
        UiFixture f;
        CardState card;
        bool showingDuring = false;
        f.pump.step = [&](int turn) {
            showingDuring = card.ShowingMessage;
            if (turn == 3)
                f.input().MouseButtons[static_cast<size_t>(button)] = true;
        };
        ShowMessageScreen(f.ui, card, "T", "body");
        EXPECT_TRUE(showingDuring);
        EXPECT_FALSE(card.ShowingMessage);
        EXPECT_FALSE(f.input().MouseButtons[static_cast<size_t>(button)]);
        EXPECT_EQ(f.presenter.flips(), 3);
        EXPECT_EQ(card.StatusTitle, "T");
    }
}

TEST(Cards, RightClickDoesNotEndACreditPage) {
    UiFixture f;
    int pagesEnded = 0;
    f.pump.step = [&](int turn) {
        if (turn == 2 || turn == 3)
            f.input().MouseButtons[1] = true;  // right: ignored
        if (turn == 5 || turn == 8) {
            f.input().MouseButtons[0] = true;
            ++pagesEnded;
        }
    };
    ShowCredits(f.ui);
    EXPECT_EQ(pagesEnded, 2);
    EXPECT_EQ(f.pump.turns, 8);
    EXPECT_FALSE(f.input().MouseButtons[0]);
    EXPECT_FALSE(f.input().MouseButtons[1]);
}

TEST(Cards, StatusCardTakesItsCode) {
    UiFixture f;
    CardState card;
    f.pump.step = [&](int) { f.input().MouseButtons[4] = true; };
    ShowStatusScreen(f.ui, card, "ignored", "", " win");
    EXPECT_EQ(card.StatusTitle, "任务成功!");
}

TEST(Cards, LoadingScreenFlipsOnceAndTitleCardWaits) {
    UiFixture f(320, 200);
    CardState card;
    ShowLoadingScreen(f.ui, card);
    EXPECT_EQ(f.presenter.flips(), 1);
    EXPECT_EQ(card.StatusText, "正在载入...");
    EXPECT_EQ(f.pump.turns, 0);
    f.pump.step = [&](int turn) {
        if (turn == 2)
            f.input().MouseButtons[0] = true;
    };
    ShowTitleCard(f.ui, card);
    EXPECT_EQ(card.StatusTitle, "钢翼先锋0.09b");
    EXPECT_EQ(f.presenter.flips(), 3);
}

TEST(Cards, CreditPagesFollowTheirLineNumbers) {
    auto p1 = CreditPage(1);
    auto p2 = CreditPage(2);
    EXPECT_EQ(p1[5], "Programmer");
    EXPECT_EQ(p1[12], "-EXTREMELY special Thanks to-");
    EXPECT_EQ(p1[13].rfind("Incredible help: ", 0), 0u);
    EXPECT_EQ(p1[14].rfind("Beta tester: ", 0), 0u);
    EXPECT_NE(p1[4].find('"'), std::string::npos);
    EXPECT_EQ(p2[2], "Very very special thanks:");
    EXPECT_TRUE(p2[1].empty() && p2[3].empty() && p2[5].empty());
}

}  // namespace
}  // namespace shell
