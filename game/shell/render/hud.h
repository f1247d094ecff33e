#pragma once
// The texts over the game view: the funds, the mission line of the current level and step, and
// in the word battle the selected tank's prompt, the word being typed and the kill counter;
// then the network message lines and the chat line being typed.
#include <string>
#include <vector>

#include "game/shell/game_loop/game_links.h"

namespace shell {

struct HudValues {
    long Money = 0;
    int GameLevel = 0;
    int MissionStep = 0;
    int LastWave = 0;
    std::string SelectedWordPrompt;
    std::string TypedWord;
    long WordsAnswered = 0;
    long WordCount = 0;
};

struct HudText {
    std::string Text;
    int X = 0;
    int Y = 0;
    friend bool operator==(const HudText&, const HudText&) = default;
};

// Funds with at least four digits ("军费: 0075").
std::string FundsText(long money);

// The HUD texts in drawing order.
std::vector<HudText> HudTexts(const HudValues& v);

// The texts kept on a screen `screenWidth` pixels wide: one that would run past the right edge
// moves left to end at it, on the line under the funds when it would cover them; one wider than
// the screen is wrapped into lines under its place. Texts that fit stay where they are.
std::vector<HudText> FitHudTexts(const std::vector<HudText>& texts, int screenWidth);

// The message lines in use, each 12 pixels under the one before it, then the chat line (when
// one is being typed) on the line under the last one drawn.
std::vector<HudText> MessageTexts(const MessageLines& lines, bool chatMode, const std::string& chatText);

}  // namespace shell
