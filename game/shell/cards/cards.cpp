/*
 * Builds the full-screen cards and the fixed texts they show: status codes mapped to a title and
 * body, a title card of six lines each centred in 26 characters, and two credit pages. Message and
 * status cards store their texts in the CardState and run RunCard, which draws the background, the
 * interface picture and the message window, flips every turn, and returns when any mouse button is
 * down, clearing that button. The credits loop the same way but end a page only on button 0. The
 * loading screen and the progress view draw and flip once without waiting.
 */
#include "game/shell/cards/cards.h"

#include "game/shell/menus/drawn_screen.h"
#include "game/shell/menus/menu_toolkit.h"
#include "platform/basic/vb.h"

namespace shell {
namespace {

const char kQuote = '"';

// Wraps a nickname in double quotes for the credit lines.
std::string Quoted(const char* nickname) {
    return std::string(1, kQuote) + nickname + std::string(1, kQuote);
}

// A card is drawn from its texts.
using DrawnCard = DrawnScreen<std::vector<std::string>>;

// Order matters: the program background first, the interface picture centred over it, then the
// window on top; drawing the window earlier would leave it covered.
void DrawCardPicture(const UiContext& ui, const CardState& card, bool statusWindow) {
    DrawProgramBackground(ui);
    ui.drawing->DrawPicCentred(ui.Pic(kPicInterfaceBackground));
    if (statusWindow)
        DrawStatusWindow(ui, card, 0);
    else
        DrawMessageWindow(ui, card);
}

// Draws and flips exactly once, with no wait; ShowStatusProgress relies on this to show progress
// between steps of other work.
void DrawCard(const UiContext& ui, const CardState& card, bool statusWindow) {
    DrawCardPicture(ui, card, statusWindow);
    ui.drawing->FlipScreen();
}

// Waits, redrawing the card each turn, until a mouse button is pressed; uses the press up.
void RunCard(const UiContext& ui, CardState& card, bool statusWindow) {
    // Set for the whole wait so that code running inside DoEvents can see a card is up; cleared
    // only once the loop ends.
    card.ShowingMessage = true;
    InputState& input = ui.input();
    DrawnCard drawn;
    for (;;) {
        ui.DoEvents();
        // The card is drawn again only when something it is drawn from changed; it is flipped
        // every turn.
        const std::vector<std::string> texts{card.StatusTitle, card.StatusText, statusWindow ? "1" : "0"};
        // When Holds fails for these texts, the whole card is drawn again and remembered;
        // otherwise the frame already on the back buffer is only flipped.
        if (!drawn.Holds(ui, texts)) {
            DrawCardPicture(ui, card, statusWindow);
            drawn.Remember(ui, texts);
        }
        ui.drawing->FlipScreen();
        int pressed = -1;
        // The lowest-numbered pressed button wins; buttons at kMouseButtonCount and above are
        // never looked at.
        for (int i = 0; i < kMouseButtonCount && pressed < 0; ++i) {
            if (input.MouseButtons[static_cast<size_t>(i)])
                pressed = i;
        }
        if (pressed >= 0) {
            // Clearing the press keeps it from ending the next screen that waits on the same
            // button.
            input.MouseButtons[static_cast<size_t>(pressed)] = false;
            break;
        }
    }
    card.ShowingMessage = false;
}

}  // namespace

std::string CenterText26(std::string_view text) {
    std::string t = vb::Trim(text);
    // vb::Len counts characters, not bytes, so a Chinese character counts one. Example: "abc"
    // gives n 3 and pad 23, so 12 blanks go in front and 11 behind.
    const size_t n = vb::Len(t);
    if (n >= 26)
        return t;
    const size_t pad = 26 - n;
    return std::string((pad + 1) / 2, ' ') + t + std::string(pad / 2, ' ');
}

void StatusCardTexts(std::string_view code, std::string_view text, std::string& title, std::string& body) {
    static const struct {
        const char* code;
        const char* title;
        const char* text;
    } kCards[] = {
        {"LOST", "任务失败", "突击坦克英勇奋战,中弹爆炸"},
        {"LOST2", "全军覆没", "虽然全军英勇奋战,但终于被潮般涌来的敌人所淹没"},
        {"WIN", "任务成功!", "我方坦克英勇无畏,胜利完成任务!"},
        {"GATE1", "第一关!", "出生入死"},
        {"GATE2", "第二关", "防守反击"},
        {"GATE3", "第三关", "单词制导激光炮"},
    };
    // The code is trimmed and upper-cased for the match only; an unknown code becomes the title
    // exactly as given, blanks included, and an empty code gives an empty title.
    const std::string key = vb::UCase(vb::Trim(code));
    for (const auto& c : kCards) {
        if (key == c.code) {
            title = c.title;
            body = c.text;
            return;
        }
    }
    title = std::string(code);
    body = std::string(text);
}

std::string TitleCardText() {
    const char* lines[] = {
        "   ★★★钢翼先锋★★★★    ",   "",
        "☆☆ 游戏设计: 陈林 ☆☆",     "美术: 周彦  高明",
        "☆ wordtank.example.org ☆", "lanxi@wordtank.example.org",
    };
    std::string text;
    // Each line fills one 26-character piece of the message window, so the window shows them one
    // per row.
    for (const char* line : lines) text += CenterText26(line);
    return text;
}

std::vector<std::string> CreditPage(int page) {
    // Fifteen entries so that line numbers 1 to 14 index directly; entry 0 is never drawn. Any
    // page other than 1 gets the second page.
    std::vector<std::string> lines(15);
    if (page == 1) {
        lines[2] = "-Lanxi Engine Team-";
        lines[4] = "Lin " + Quoted("Mako") + " Chen";
        lines[5] = "Programmer";
        lines[6] = "3D Graphics";
        lines[8] = "Yan " + Quoted("Tide") + " Zhou";
        lines[9] = "Game Design";
        lines[10] = "Storyline";
        lines[12] = "-EXTREMELY special Thanks to-";
        lines[13] = "Incredible help: Shu Wang";
        lines[14] = "Beta tester: Qiao Li";
    } else {
        lines[2] = "Very very special thanks:";
        lines[4] = "Ming " + Quoted("Ferry") + " Gao";
        lines[6] = "for the maps that taught us terrain,";
        lines[8] = "and for every late-night build.";
        lines[7] = "for testing each tank by hand,";
        lines[10] = "Hai Sun";
        lines[11] = "for bringing the graphics library";
        lines[12] = "to our programming tools";
        lines[14] = "-Lanxi Engine Team-";
    }
    return lines;
}

void ShowLoadingScreen(const UiContext& ui, CardState& card) {
    // Unlike the other cards this draws no program background, overwrites the card's texts and
    // returns after a single flip.
    ui.drawing->DrawPicCentred(ui.Pic(kPicInterfaceBackground));
    card.StatusTitle = "钢翼先锋";
    card.StatusText = "正在载入...";
    DrawMessageWindow(ui, card);
    ui.drawing->FlipScreen();
}

void ShowTitleCard(const UiContext& ui, CardState& card) {
    // The title is the game name followed by the version text the UiContext points to.
    ShowMessageScreen(ui, card, "钢翼先锋" + *ui.gameVersion, TitleCardText());
}

void ShowCredits(const UiContext& ui) {
    InputState& input = ui.input();
    const DisplayState& d = *ui.display;
    // Each page gets a fresh DrawnCard, so the new lines are always drawn at least once.
    for (int page = 1; page <= 2; ++page) {
        const std::vector<std::string> lines = CreditPage(page);
        // Button 0 is still down from ending the previous page; without clearing it here the
        // second page would end on its first turn.
        ClearMouseButtons(input);
        DrawnCard drawn;
        do {
            if (!drawn.Holds(ui, lines)) {
                DrawProgramBackground(ui);
                ui.drawing->DrawPicCentred(ui.Pic(kPicInterfaceBackground));
                for (size_t n = 1; n < lines.size(); ++n) {
                    if (!lines[n].empty())
                        ui.drawing->DrawTextCentred(lines[n],
                                                    d.HalfScreenHeight - 97 + 12 * static_cast<int>(n));
                }
                drawn.Remember(ui, lines);
            }
            ui.drawing->FlipScreen();
            // The do-while draws and flips at least one frame before any press is looked at; only
            // button 0 ends the page.
            ui.DoEvents();
        } while (!input.MouseButtons[0]);
    }
    // Leaves no button down for the screen that follows, right-button presses made during the
    // credits included.
    ClearMouseButtons(input);
}

void ShowMessageScreen(const UiContext& ui, CardState& card, std::string_view title, std::string_view text) {
    card.StatusTitle = std::string(title);
    card.StatusText = std::string(text);
    RunCard(ui, card, false);
}

// The second argument is not used; the code chooses the texts through StatusCardTexts.
void ShowStatusScreen(const UiContext& ui, CardState& card, std::string_view, std::string_view text,
                      std::string_view code) {
    StatusCardTexts(code, text, card.StatusTitle, card.StatusText);
    RunCard(ui, card, true);
}

std::string WaveProgressLine(int done, int total) {
    return "正在生成单词读音 " + std::to_string(done) + "/" + std::to_string(total);
}

std::string WithProgressLine(std::string_view text, std::string_view line) {
    // The window cuts its text into pieces of 26 characters, one a line: the text is filled up to
    // its last piece's end, one blank piece follows, then the line.
    std::string padded(text);
    const size_t length = vb::Len(padded);
    // Pads to the end of the current 26-character piece, then adds one whole blank piece. Example:
    // a text of 30 characters gets 22 + 26 = 48 blanks, so the line starts the fourth piece; a
    // text of 26 characters gets 26 blanks and the line starts the third.
    padded.append((26 - length % 26) % 26 + 26, ' ');
    return padded + std::string(line);
}

void ShowStatusProgress(const UiContext& ui, const CardState& card, std::string_view line) {
    // Works on a copy so the card's own StatusText keeps no progress line.
    CardState withLine = card;
    withLine.StatusText = WithProgressLine(card.StatusText, line);
    DrawCard(ui, withLine, true);
}

}  // namespace shell
