#pragma once
// The message window: a framed box in the middle of the screen with a title and a body text cut
// into pieces of 26 characters, each piece fitted into the 26 cells of a line.
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/menus/ui_context.h"

namespace shell {

// The title and body of the card being shown, and whether a message or status card is up.
struct CardState {
    std::string StatusTitle;
    std::string StatusText;
    bool ShowingMessage = false;
};

struct TextPlacement {
    std::string Text;
    int X = 0;
    int Y = 0;
};

// Where the window and its texts go on the screen.
struct MessageWindowLayout {
    int Left = 0;  // the window's top-left corner
    int Top = 0;
    // Rows the window is taller than its picture: 0 while the lines fit in the picture (six lines
    // in the carried one); more lines stretch it, as far as the screen's height allows.
    int AddedRows = 0;
    TextPlacement Title;
    std::vector<TextPlacement> Lines;
};

// The body in pieces of 26 characters (counted as characters, not bytes); an empty text gives
// one empty piece.
std::vector<std::string> MessagePieces(std::string_view text);

// The body's lines: each piece of 26 characters on a line of its own when it fits in 26 cells
// (a Chinese character takes two). A piece that does not fit loses its padding blanks (and is
// centred again when it was centred, that is, when it began with blanks); when it still does not
// fit, it is wrapped over as many lines of 26 cells as it needs.
std::vector<std::string> MessageWindowLines(std::string_view text);

// The layout for a window picture of the given half size (120 x 60 when the picture is missing),
// centred on the screen's centre; a window stretched for its lines stays centred and on the
// screen.
MessageWindowLayout LayOutMessageWindow(const CardState& card, int halfScreenWidth, int halfScreenHeight,
                                        int pictureHalfWidth, int pictureHalfHeight);

// Draws the window onto the back buffer (no flip).
void DrawMessageWindow(const UiContext& ui, const CardState& card);
// The same window; the argument is not used.
void DrawStatusWindow(const UiContext& ui, const CardState& card, int unused = 0);

}  // namespace shell
