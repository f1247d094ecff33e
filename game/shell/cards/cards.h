#pragma once
// The full screens shown outside the game view: the loading screen, the title card, the two
// credit pages, and the message and status cards. Every card but the loading screen redraws the
// screen each turn until a mouse button is pressed.
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/cards/message_window.h"

namespace shell {

// The text trimmed and centred in 26 characters, an odd blank in front; a text of 26
// characters or more comes back trimmed.
std::string CenterText26(std::string_view text);

// The title and text of a status code (compared trimmed and upper-cased); an unknown code is
// itself the title, with the given text.
void StatusCardTexts(std::string_view code, std::string_view text, std::string& title, std::string& body);

// The title card's text: six lines of 26 characters, run together.
std::string TitleCardText();

// A credit page's lines, by line number (1 to 14; empty where nothing is written).
std::vector<std::string> CreditPage(int page);

void ShowLoadingScreen(const UiContext& ui, CardState& card);
void ShowTitleCard(const UiContext& ui, CardState& card);
void ShowCredits(const UiContext& ui);
void ShowMessageScreen(const UiContext& ui, CardState& card, std::string_view title, std::string_view text);
void ShowStatusScreen(const UiContext& ui, CardState& card, std::string_view first, std::string_view text,
                      std::string_view code);

// The progress line of the words still to be spoken into wave files.
std::string WaveProgressLine(int done, int total);
// The card's text with one more line, a blank line below it.
std::string WithProgressLine(std::string_view text, std::string_view line);
// Draws the status card as it stands, with the progress line under its text, and flips once.
void ShowStatusProgress(const UiContext& ui, const CardState& card, std::string_view line);

}  // namespace shell
