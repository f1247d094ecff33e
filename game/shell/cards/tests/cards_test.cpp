/*
 * Checks the card texts, the window layout numbers and the drawing against UiFixture, whose
 * pump.step callback gets each event turn's number and whose presenter counts flips. In the
 * fixture the window picture reads as 0x3333, so the pixel tests tell window from text by that
 * colour on a back buffer filled with 0. Loop tests press buttons on chosen turns and count flips
 * and turns. Drawing tests compare whole back buffers with a reference built by blitting and
 * writing directly.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "game/shell/cards/cards.h"
#include "game/shell/menus/testing/ui_fixture.h"
#include "game/world/director/battle_reports.h"
#include "platform/basic/text_cells.h"
#include "platform/basic/vb.h"

namespace shell {
namespace {

using shell_test::Pixels;
using shell_test::UiFixture;

TEST(CenterText26, CentresInTwentySixCharacters) {
    // "abc" leaves 23 blanks to share, 12 in front and 11 behind; "abcd" leaves 22, split evenly.
    EXPECT_EQ(CenterText26("abc"), std::string(12, ' ') + "abc" + std::string(11, ' '));
    EXPECT_EQ(CenterText26("abcd"), std::string(11, ' ') + "abcd" + std::string(11, ' '));
    EXPECT_EQ(CenterText26(std::string(30, 'x')), std::string(30, 'x'));
    // All blanks trim to an empty text, which is then padded to 13 + 13.
    EXPECT_EQ(CenterText26("   "), std::string(26, ' '));
    EXPECT_EQ(CenterText26("  ab  "), std::string(12, ' ') + "ab" + std::string(12, ' '));
    // A Chinese character counts one.
    const std::string c = CenterText26("钢翼先锋");
    EXPECT_EQ(vb::Len(c), 26u);
    EXPECT_EQ(c, std::string(11, ' ') + "钢翼先锋" + std::string(11, ' '));
    // Six lines of exactly 26 characters each.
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
    // Codes match after trimming and in any case; an unknown code, such as " Other " or the empty
    // one, stays the title untouched and keeps the given text.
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
    // 52 characters are exactly two pieces, with no empty third one.
    EXPECT_EQ(MessagePieces(std::string(52, 'a')).size(), 2u);
    std::string chinese;
    for (int i = 0; i < 30; ++i) chinese += "字";
    auto pieces = MessagePieces(chinese);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(vb::Len(pieces[0]), 26u);
    // Thirty Chinese characters split by character count into 26 and 4, though the first piece
    // takes 52 cells.
    EXPECT_EQ(vb::Len(pieces[1]), 4u);
}

TEST(MessageWindow, LayoutAroundTheScreenCentre) {
    CardState card{"abcd", std::string(30, 'x'), false};
    MessageWindowLayout l = LayOutMessageWindow(card, 400, 300, 120, 60);
    // 400 - 120 and 300 - 60; the title's x is 400 - (32 + 8) / 2 and its y is 240 + 13; the 30
    // x's split into 26 and "xxxx", at x 280 + 15 and y 240 + 38 and 240 + 50.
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
    // The window's top-left pixel shows the picture's colour, so the window was really drawn
    // before the buffers are compared.
    EXPECT_EQ(a.display.BackBuffer.Pixel(280, 240), 0x3333);
    EXPECT_TRUE(std::equal(a.display.BackBuffer.data(), a.display.BackBuffer.data() + 800 * 600,
                           b.display.BackBuffer.data()));
}

TEST(Cards, AnyButtonEndsAMessageCardAndIsUsedUp) {
    // Buttons 0, 1 and 3 all end a message card; a press made on turn 3 ends it after three flips,
    // one per turn, and leaves the button cleared.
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
    // Right presses on turns 2 and 3 are ignored; left presses on turns 5 and 8 end the two pages,
    // so eight turns pass and every button is clear at the end.
    EXPECT_EQ(f.pump.turns, 8);
    EXPECT_FALSE(f.input().MouseButtons[0]);
    EXPECT_FALSE(f.input().MouseButtons[1]);
}

TEST(Cards, StatusCardTakesItsCode) {
    UiFixture f;
    CardState card;
    // Button 4 ends a status card too; the first text is ignored and " win" picks the WIN texts.
    f.pump.step = [&](int) { f.input().MouseButtons[4] = true; };
    ShowStatusScreen(f.ui, card, "ignored", "", " win");
    EXPECT_EQ(card.StatusTitle, "任务成功!");
}

TEST(Cards, LoadingScreenFlipsOnceAndTitleCardWaits) {
    UiFixture f(320, 200);
    CardState card;
    ShowLoadingScreen(f.ui, card);
    // The loading screen flips once and runs no event turns; the title card then flips on turns 1
    // and 2, making three flips in all.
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

// A card that stays on screen is drawn once and then only flipped; whatever it is drawn from that
// changes while it waits must still show on the next frame, as if the card were drawn every turn.
TEST(Cards, AWaitingCardShowsEveryChangeOfWhatItIsDrawnFrom) {
    const struct {
        const char* what;
        std::function<void(UiFixture&, CardState&)> change;
        // Whether the final picture differs from a plain card; a stray write or a new back buffer
        // is covered when the card is drawn again.
        bool changesTheCard;  // else the card drawn again covers the change
    } kCases[] = {
        {"a stray write on the back buffer",
         [](UiFixture& f, CardState&) { f.display.BackBuffer.SetPixel(5, 5, 0xFFFF); }, false},
        {"the message window's picture",
         [](UiFixture& f, CardState&) { f.display.LibrarySurfaces[1].SetPixel(10, 140, 0x7777); }, true},
        {"the program background's tile",
         [](UiFixture& f, CardState&) { f.display.LibrarySurfaces[1].SetPixel(3, 3, 0x7777); }, true},
        {"the card's text", [](UiFixture&, CardState& card) { card.StatusText = "另一段正文"; }, true},
        {"the card's title", [](UiFixture&, CardState& card) { card.StatusTitle = "新标题"; }, true},
        {"a new back buffer",
         [](UiFixture& f, CardState&) { f.display.BackBuffer = surface::Surface(800, 600); }, false},
    };
    const auto drawnOnce = [](UiFixture& f, CardState& card) {
        // The button is down on the first turn, so the card is drawn and flipped once.
        f.pump.step = [&](int) { f.input().MouseButtons[0] = true; };
        ShowMessageScreen(f.ui, card, card.StatusTitle, card.StatusText);
    };
    UiFixture plain;
    CardState plainCard{"标题", "正文", false};
    drawnOnce(plain, plainCard);
    for (const auto& c : kCases) {
        UiFixture f;
        CardState card;
        f.pump.step = [&](int turn) {
            if (turn == 3)
                c.change(f, card);
            if (turn == 4)
                f.input().MouseButtons[0] = true;
        };
        ShowMessageScreen(f.ui, card, "标题", "正文");
        // The same change made before a card drawn once.
        UiFixture expected;
        CardState expectedCard{"标题", "正文", false};
        // The reference makes the change before a card drawn once, so the waiting card must end up
        // as if it had been drawn on every turn.
        c.change(expected, expectedCard);
        drawnOnce(expected, expectedCard);
        EXPECT_EQ(f.presenter.flips(), 4) << c.what;
        EXPECT_EQ(Pixels(expected.display.BackBuffer) != Pixels(plain.display.BackBuffer), c.changesTheCard)
            << c.what;
        EXPECT_TRUE(Pixels(f.display.BackBuffer) == Pixels(expected.display.BackBuffer)) << c.what;
    }
}

TEST(Cards, ACreditPageShowsAStrayWriteOnTheBackBufferRedrawn) {
    UiFixture f, plain;
    plain.pump.step = [&](int) { plain.input().MouseButtons[0] = true; };
    ShowCredits(plain.ui);
    f.pump.step = [&](int turn) {
        // The first page goes at once; the second is flipped twice, written on, then flipped once more.
        if (turn == 3)
            f.display.BackBuffer.SetPixel(400, 300, 0xFFFF);
        // Page 1 ends on turn 1; page 2 flips on turns 2 and 3, is written on during turn 3 and
        // ends on turn 4, four flips in all. The stray pixel must be drawn over again.
        if (turn == 1 || turn == 4)
            f.input().MouseButtons[0] = true;
    };
    ShowCredits(f.ui);
    EXPECT_EQ(f.presenter.flips(), 4);
    EXPECT_TRUE(std::equal(f.display.BackBuffer.data(), f.display.BackBuffer.data() + 800 * 600,
                           plain.display.BackBuffer.data()));
}

TEST(Cards, CreditPagesFollowTheirLineNumbers) {
    auto p1 = CreditPage(1);
    auto p2 = CreditPage(2);
    // Lines are checked by their index, which is their row in ShowCredits.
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

namespace shell {
namespace {

// The rectangle around every pixel that differs from the window picture's colour within the
// window, and whether any pixel outside the window was touched ({left, top, right, bottom}).
struct TextExtent {
    // Starts inverted, so the first pixel found sets every edge.
    std::array<int, 4> box{100000, 100000, -1, -1};
    bool outside = false;
};

TextExtent DrawnTextExtent(UiFixture& f, const CardState& card) {
    // The buffer is filled with 0 so that any nonzero pixel outside the 240 x 120 window at the
    // screen's centre counts as touched.
    f.display.BackBuffer.Fill(0);
    DrawMessageWindow(f.ui, card);
    const int left = f.display.HalfScreenWidth - 120, top = f.display.HalfScreenHeight - 60;
    TextExtent e;
    for (int y = 0; y < f.display.ScreenHeight; ++y)
        for (int x = 0; x < f.display.ScreenWidth; ++x) {
            const uint16_t p = f.display.BackBuffer.Pixel(x, y);
            const bool inWindow = x >= left && x < left + 240 && y >= top && y < top + 120;
            if (!inWindow) {
                e.outside = e.outside || p != 0;
                continue;
            }
            // Pixels of the picture's own colour are frame, not text.
            if (p == 0x3333)
                continue;
            e.box = {std::min(e.box[0], x - left), std::min(e.box[1], y - top), std::max(e.box[2], x - left),
                     std::max(e.box[3], y - top)};
        }
    return e;
}

}  // namespace

TEST(MessageWindow, EveryCardTextStaysInsideTheWindowInEveryMode) {
    std::vector<CardState> cards;
    for (const char* code : {"LOST", "LOST2", "WIN", "GATE1", "GATE2", "GATE3"}) {
        CardState c;
        StatusCardTexts(code, "", c.StatusTitle, c.StatusText);
        cards.push_back(c);
    }
    cards.push_back({"钢翼先锋0.09b", TitleCardText(), false});
    cards.push_back({"钢翼先锋0.09b",
                     "你还不会使用激光炮,记住坦克上的字是代表坦克的方位,你要将它翻泽为英文输入电脑,如果正确,"
                     "激光炮就可以找到坦克的位置并发出激光摧毁它",
                     false});
    // A report made of lines padded to 26 characters.
    std::string report;
    for (const char* line :
         {"经过1分40秒的战斗,", "你打退了来犯的敌人", "摧毁敌担克7辆,", "祝贺你取得了胜利!"})
        report += line + std::string(26 - vb::Len(line), ' ');
    cards.push_back({"钢翼先锋0.09b", report + "总部为你记二等功一次", false});
    for (auto [w, h] : {std::pair{320, 200}, {640, 480}, {800, 600}}) {
        UiFixture f(w, h);
        for (const CardState& card : cards) {
            const TextExtent e = DrawnTextExtent(f, card);
            EXPECT_FALSE(e.outside) << w << " " << card.StatusTitle;
            // Inside the frame: 15 pixels in from the sides, clear of the bottom edge.
            EXPECT_GE(e.box[0], 14) << w << " " << card.StatusText;
            EXPECT_LE(e.box[2], 240 - 14) << w << " " << card.StatusText;
            EXPECT_LE(e.box[3], 120 - 4) << w << " " << card.StatusText;
        }
    }
}

namespace {

constexpr std::pair<int, int> kScreenModes[] = {{320, 200}, {640, 400}, {640, 480}, {800, 600}};

// A victory report's card for every honour band, the appointment included (a learner of the
// lowest post); 601 words and more give nine and ten lines.
std::vector<CardState> VictoryReportCards() {
    std::vector<CardState> cards;
    // One report per tank count, from 1 up to 100000, with the other MakeVictoryReport arguments
    // held fixed.
    for (int tanks : {1, 6, 11, 21, 31, 101, 301, 601, 1501, 3001, 100000})
        cards.push_back(
            {world::ReportTitle("0.09b"), world::MakeVictoryReport(0, 100, tanks, 0).text, false});
    return cards;
}

struct Box {
    int left = 100000, top = 100000, right = -1, bottom = -1;
    void Add(int x, int y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
};

}  // namespace

// A card whose lines are more than the window picture holds stretches the window to hold them all,
// on the screen in every mode: its text stays inside the window's frame.
TEST(MessageWindow, AVictoryReportOfAnyLengthStaysInsideItsWindowInEveryMode) {
    for (auto [w, h] : kScreenModes) {
        UiFixture f(w, h);
        for (const CardState& card : VictoryReportCards()) {
            SCOPED_TRACE(::testing::Message()
                         << w << "x" << h << ", " << MessageWindowLines(card.StatusText).size()
                         << " lines: " << card.StatusText);
            f.display.BackBuffer.Fill(0);
            DrawMessageWindow(f.ui, card);
            Box window, text;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const uint16_t p = f.display.BackBuffer.Pixel(x, y);
                    if (p == 0x3333)
                        window.Add(x, y);
                    else if (p != 0)
                        text.Add(x, y);
                }
            }
            // The picture's colour marks the window and any other nonzero pixel marks text; the
            // stretched window keeps the picture's 240-pixel width.
            EXPECT_EQ(window.right - window.left + 1, 240);
            EXPECT_GE(window.bottom - window.top + 1, 120);
            EXPECT_EQ(window.left + window.right + 1, w) << "centred across";
            // Top is h / 2 - 60 - AddedRows / 2, so for even h the sum top + bottom + 1 comes to h
            // + AddedRows % 2, at most one pixel off centre.
            EXPECT_LE(std::abs(window.top + window.bottom + 1 - h), 1) << "centred down";
            EXPECT_GE(text.left, window.left + 14);
            EXPECT_LE(text.right, window.right - 14);
            EXPECT_GE(text.top, window.top);
            EXPECT_LE(text.bottom, window.bottom - 4) << "the last line lies inside the frame";
        }
    }
}

// A card the picture holds is drawn as it always was: the picture where it stands and the lines
// from 38 pixels below its top, 12 pixels apart.
TEST(MessageWindow, ACardThatFitsThePictureKeepsItsPixels) {
    std::vector<CardState> cards = VictoryReportCards();
    cards.push_back({"钢翼先锋0.09b", TitleCardText(), false});
    cards.push_back({"", "", false});
    int fitting = 0;
    for (auto [w, h] : kScreenModes) {
        UiFixture drawn(w, h), expected(w, h);
        for (const CardState& card : cards) {
            const std::vector<std::string> lines = MessageWindowLines(card.StatusText);
            // Only cards of six lines or fewer fit the picture unstretched; the others are skipped
            // here.
            if (lines.size() > 6)
                continue;
            ++fitting;
            drawn.display.BackBuffer.Fill(0);
            DrawMessageWindow(drawn.ui, card);
            expected.display.BackBuffer.Fill(0);
            // The reference blits the whole 240 x 120 picture from library surface 1 and writes
            // the lines from 38 pixels down, 12 apart, using the 8-pixel cell for the title.
            const int left = w / 2 - 120, top = h / 2 - 60;
            const PicDef& pic =
                expected.graphics.PicDefs[static_cast<size_t>(expected.picIds[kPicMessageWindow])];
            expected.display.BackBuffer.BltFast(left, top, expected.display.LibrarySurfaces[1],
                                                surface::Rect{pic.X, pic.Y, pic.X + 240, pic.Y + 120},
                                                surface::BlitMode::Opaque);
            expected.drawing->WriteText(card.StatusTitle,
                                        w / 2 - (textcells::Width(card.StatusTitle) + 8) / 2, top + 13);
            for (size_t i = 0; i < lines.size(); ++i)
                expected.drawing->WriteText(lines[i], left + 15, top + 38 + 12 * static_cast<int>(i));
            EXPECT_TRUE(std::equal(drawn.display.BackBuffer.data(), drawn.display.BackBuffer.data() + w * h,
                                   expected.display.BackBuffer.data()))
                << w << "x" << h << " " << card.StatusText;
        }
    }
    // At least 32 fitting draws across the four modes, so the skip cannot hollow out the test.
    EXPECT_GE(fitting, 4 * 8);
}

TEST(MessageWindow, LinesFitTwentySixCellsAndKeepTheirCentring) {
    const std::vector<std::string> title = MessageWindowLines(TitleCardText());
    ASSERT_EQ(title.size(), 6u);
    for (const std::string& line : title) EXPECT_LE(textcells::Cells(line), 26u) << line;
    // The first title line goes over 26 cells, so it is trimmed and centred again with fewer
    // blanks; the all-blank second line fits and is kept.
    EXPECT_EQ(title[0], "  ★★★钢翼先锋★★★★  ");
    EXPECT_EQ(title[1], std::string(26, ' '));
    // ASCII pieces keep their blanks; a padded Chinese line loses them.
    EXPECT_EQ(MessageWindowLines(std::string(27, 'a')),
              (std::vector<std::string>{std::string(26, 'a'), "a"}));
    // The padded Chinese piece is trimmed but not centred, since it did not begin with a blank;
    // "x" is the next piece.
    EXPECT_EQ(MessageWindowLines("你打退了来犯的敌人" + std::string(17, ' ') + "x"),
              (std::vector<std::string>{"你打退了来犯的敌人", "x"}));
    EXPECT_EQ(MessageWindowLines(""), std::vector<std::string>{""});
}

TEST(MessageWindow, TitleIsCentredByItsDrawnWidth) {
    const CardState card{"钢翼先锋", "", false};
    MessageWindowLayout l = LayOutMessageWindow(card, 400, 300, 120, 60);
    // Four Chinese characters are 64 pixels wide; adding the 8-pixel cell and halving gives 36, so
    // x is 364.
    EXPECT_EQ(l.Title.X, 400 - (64 + 8) / 2);
}

}  // namespace shell
