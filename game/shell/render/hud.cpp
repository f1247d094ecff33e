/*
 * Builds the HUD and message texts as positioned strings, apart from any drawing. HudTexts chooses
 * the texts for the current values. FitHudTexts moves or wraps them to the screen width.
 * MessageTexts lays out the network lines and the chat prompt. All positions are pixels, and
 * widths and line steps come from textcells.
 */
#include "game/shell/render/hud.h"

#include <cstdlib>

#include "platform/basic/text_cells.h"
#include "platform/basic/vb.h"

namespace shell {

std::string FundsText(long money) {
    // The sign is added in front of the zero padding, so -5 gives digits "5", padded to "0005",
    // shown as "-0005".
    std::string digits = std::to_string(std::labs(money));
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    return std::string("军费: ") + (money < 0 ? "-" : "") + digits;
}

namespace {

std::string MissionLine(const HudValues& v) {
    // Level 0 has a line for every step: steps 1, 3 and 5 have fixed lines and any other step gets
    // a numbered hint. Level 1 has a line only at step 2, naming wave LastWave + 1 (LastWave 3
    // gives wave 4). Every path in case 0 returns, so it never falls into case 1.
    switch (v.GameLevel) {
        case 0:
            switch (v.MissionStep) {
                case 1:
                    return "任务:摧毁敌人的总部,确保我方坦克生还";
                case 3:
                    return "密电:寻找敌方的第二个总部,确保我方坦克生还!!!";
                case 5:
                    return "密电:保证第一个突击坦克的安全!!!!";
                default:
                    return "提示" + std::to_string(v.MissionStep) +
                           ":寻找敌方的第二个总部,第一个突击坦克不能牺牲";
            }
        case 1:
            if (v.MissionStep == 2)
                return "截获紧急情情报:疯狂的敌人正在准备第" + std::to_string(v.LastWave + 1) + "波攻击";
            return {};
        default:
            return {};
    }
}

}  // namespace

std::vector<HudText> HudTexts(const HudValues& v) {
    // The funds text is always first; FitHudTexts relies on that when it treats texts.front() as
    // the funds.
    std::vector<HudText> texts{{FundsText(v.Money), 1, 1}};
    if (v.GameLevel == 0 || v.GameLevel == 1) {
        if (std::string line = MissionLine(v); !line.empty())
            texts.push_back({std::move(line), 100, 1});
    } else if (v.GameLevel == 2) {
        if (!v.SelectedWordPrompt.empty())
            texts.push_back({v.SelectedWordPrompt, 200, 1});
        // A typed word of only spaces is left out, but one with text keeps its leading spaces, as
        // " ta" does.
        if (!vb::Trim(v.TypedWord).empty())
            texts.push_back({v.TypedWord, 100, 1});
        texts.push_back(
            {"歼敌数量/总数:" + std::to_string(v.WordsAnswered) + "/" + std::to_string(v.WordCount), 450,
             20});
    }
    return texts;
}

std::vector<HudText> FitHudTexts(const std::vector<HudText>& texts, int screenWidth) {
    constexpr int kMargin = 1;
    const int room = screenWidth - 2 * kMargin;
    std::vector<HudText> fitted;
    for (size_t i = 0; i < texts.size(); ++i) {
        const HudText& t = texts[i];
        const int width = textcells::Width(t.Text);
        // A text ending at or before the right margin stays put. When room is 0 or less, nothing
        // can be fitted, so every text is kept as given.
        if (t.X + width <= screenWidth - kMargin || room <= 0) {
            fitted.push_back(t);
            continue;
        }
        // The funds stand first on the top line: a text moved over them goes a line lower.
        const HudText& funds = texts.front();
        const int fundsEnd = funds.X + textcells::Width(funds.Text);
        // A later text counts as on the funds line when its Y lies within one line height of the
        // funds' Y; the funds text itself (i 0) never does.
        const bool onFundsLine = i > 0 && t.Y < funds.Y + textcells::kLineHeight;
        if (width <= room) {
            const int x = screenWidth - kMargin - width;
            // On a 320-pixel screen, the 144-pixel counter at x 450 moves to 320 - 1 - 144 = 175.
            // Its Y of 20 is already below the funds line, so it keeps that Y.
            const int y = onFundsLine && x < fundsEnd ? funds.Y + textcells::kLineHeight + 1 : t.Y;
            fitted.push_back({t.Text, x, y});
            continue;
        }
        int y = onFundsLine ? funds.Y + textcells::kLineHeight + 1 : t.Y;
        // The text is wrapped to room / kCellWidth cells per line; on a 320-pixel screen that is
        // 318 / 8 = 39 cells. The lines start at the margin, each kLineHeight + 1 pixels below the
        // one before.
        for (std::string& line : textcells::Wrap(t.Text, static_cast<size_t>(room / textcells::kCellWidth))) {
            fitted.push_back({std::move(line), kMargin, y});
            y += textcells::kLineHeight + 1;
        }
    }
    return fitted;
}

std::vector<HudText> MessageTexts(const MessageLines& lines, bool chatMode, const std::string& chatText) {
    std::vector<HudText> texts;
    // Index 0 of LineUsed is unused, so at most size - 1 lines are read, however large
    // MessageLineCount is.
    const int count = std::min<int>(lines.MessageLineCount, static_cast<int>(lines.LineUsed.size()) - 1);
    int last = 0;
    for (int i = 1; i <= count; ++i) {
        if (!lines.LineUsed[static_cast<size_t>(i)])
            continue;
        texts.push_back({lines.LineTexts[static_cast<size_t>(i)], 12, 17 + textcells::kLineHeight * (i - 1)});
        last = i;
    }
    if (chatMode)
        texts.push_back({"say: " + chatText, 12, 17 + textcells::kLineHeight * last});
    return texts;
}

}  // namespace shell
