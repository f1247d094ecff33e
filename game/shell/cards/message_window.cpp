/*
 * Turns a card's body into lines and places the message window around the screen's centre, then
 * draws it. MessagePieces cuts the text into 26-character pieces, and MessageWindowLines fits each
 * piece into 26 display cells. LayOutMessageWindow is pure arithmetic: it works out how many rows
 * the picture must be stretched by and where the title and lines go. DrawMessageWindow takes that
 * layout, blits the window picture from its library surface, either whole or in three bands when
 * stretched, and writes the texts onto the back buffer.
 */
#include "game/shell/cards/message_window.h"

#include <algorithm>

#include "platform/basic/text_cells.h"
#include "platform/basic/vb.h"

namespace shell {

std::vector<std::string> MessagePieces(std::string_view text) {
    const size_t length = vb::Len(text);
    std::vector<std::string> pieces;
    // Positions are 1-based for vb::Mid. Example with 27 characters: piece 1..26, then s = 27 and
    // e = 27 give "a", and e == length stops. With 52 characters the loop stops after 27..52, with
    // no empty piece after it.
    size_t s = 1;
    size_t e = std::min<size_t>(26, length);
    for (;;) {
        // Only an empty text makes e (0) fall below s (1); it yields the single empty piece.
        pieces.push_back(e >= s ? vb::Mid(text, s, e - s + 1) : std::string());
        if (e == length)
            break;
        s += 26;
        if (s > length)
            break;
        e = std::min(e + 26, length);
    }
    return pieces;
}

std::vector<std::string> MessageWindowLines(std::string_view text) {
    constexpr size_t kLineCells = 26;
    std::vector<std::string> lines;
    for (std::string& piece : MessagePieces(text)) {
        // Cells count a Chinese character as two, so a 26-character piece can take up to 52 cells.
        if (textcells::Cells(piece) <= kLineCells) {
            lines.push_back(std::move(piece));
            continue;
        }
        const std::string trimmed = vb::Trim(piece);
        if (textcells::Cells(trimmed) <= kLineCells) {
            // Example: nine Chinese characters plus 17 blanks make 26 characters but 35 cells;
            // trimmed they take 18 cells and fit. Only a piece that began with a blank is centred
            // again.
            lines.push_back(piece.starts_with(' ') ? textcells::Centre(trimmed, kLineCells) : trimmed);
            continue;
        }
        for (std::string& line : textcells::Wrap(trimmed, kLineCells)) lines.push_back(std::move(line));
    }
    return lines;
}

namespace {

// The body's first line lies this far below the window's top edge; below the last line the window
// keeps as much room as the carried picture has under its sixth.
constexpr int kFirstLineTop = 38;
constexpr int kRoomBelowLines = 10;

// The rows of the picture's lower edge (frame and rivets) that a stretched window moves down; the
// row just above them is repeated to fill the rows added.
int PictureBottomRows(int pictureHeight) {
    // For a 120-row picture the bottom 20 rows form the lower band.
    return pictureHeight / 6;
}

}  // namespace

MessageWindowLayout LayOutMessageWindow(const CardState& card, int halfScreenWidth, int halfScreenHeight,
                                        int pictureHalfWidth, int pictureHalfHeight) {
    std::vector<std::string> lines = MessageWindowLines(card.StatusText);
    MessageWindowLayout layout;
    const int pictureHeight = 2 * pictureHalfHeight;
    // Title gap, lines and bottom room: with a 12-pixel line height, six lines need 38 + 72 + 10 =
    // 120, which is the picture's own height, so AddedRows stays 0; a seventh line adds 12 rows.
    const int needed =
        kFirstLineTop + textcells::kLineHeight * static_cast<int>(lines.size()) + kRoomBelowLines;
    // The clamp's upper bound is the screen height, or the picture's when the picture is taller,
    // so a window never stretches past the screen.
    const int tallest = std::max(pictureHeight, 2 * halfScreenHeight);
    layout.AddedRows = std::clamp(needed, pictureHeight, tallest) - pictureHeight;
    layout.Left = halfScreenWidth - pictureHalfWidth;
    layout.Top = halfScreenHeight - pictureHalfHeight;
    if (layout.AddedRows > 0)
        layout.Top = std::max(0, layout.Top - layout.AddedRows / 2);
    // Centred by its drawn width, with half a cell to spare.
    const int titleWidth = textcells::Width(card.StatusTitle) + textcells::kCellWidth;
    // Example: a title 32 pixels wide plus an 8-pixel cell gives 40, so on a half width of 400 it
    // starts at x 380.
    layout.Title = TextPlacement{card.StatusTitle, halfScreenWidth - titleWidth / 2, layout.Top + 13};
    int line = 0;
    for (std::string& text : lines) {
        layout.Lines.push_back(TextPlacement{std::move(text), layout.Left + 15,
                                             layout.Top + kFirstLineTop + textcells::kLineHeight * line});
        ++line;
    }
    return layout;
}

void DrawMessageWindow(const UiContext& ui, const CardState& card) {
    const int pic = ui.Pic(kPicMessageWindow);
    const PicDef* p = PictureOrNull(*ui.graphics, pic);
    const MessageWindowLayout layout =
        LayOutMessageWindow(card, ui.display->HalfScreenWidth, ui.display->HalfScreenHeight,
                            p ? p->HalfWidth : 120, p ? p->HalfHeight : 60);
    if (p && p->LibraryIndex >= 1 && p->LibraryIndex <= kMaxLibraries) {
        surface::Surface& back = ui.display->BackBuffer;
        const surface::Surface& library = ui.display->LibrarySurfaces[static_cast<size_t>(p->LibraryIndex)];
        auto rows = [&](int first, int end) {
            return surface::Rect{p->X, p->Y + first, p->X + p->Width, p->Y + end};
        };
        if (layout.AddedRows == 0 || p->Height < 2) {
            // The picture is copied whole when it needs no stretching or is too short to split
            // into bands.
            back.BltFast(layout.Left, layout.Top, library, rows(0, p->Height), surface::BlitMode::Opaque);
        } else {
            const int upper = p->Height - PictureBottomRows(p->Height);
            back.BltFast(layout.Left, layout.Top, library, rows(0, upper), surface::BlitMode::Opaque);
            // The row just above the lower band is copied once for each added row; for a 120-row
            // picture that is row 99, and the band of rows 100 to 119 lands below the copies.
            for (int r = 0; r < layout.AddedRows; ++r)
                back.BltFast(layout.Left, layout.Top + upper + r, library, rows(upper - 1, upper),
                             surface::BlitMode::Opaque);
            back.BltFast(layout.Left, layout.Top + upper + layout.AddedRows, library, rows(upper, p->Height),
                         surface::BlitMode::Opaque);
        }
    }
    ui.drawing->WriteText(layout.Title.Text, layout.Title.X, layout.Title.Y);
    for (const TextPlacement& line : layout.Lines) ui.drawing->WriteText(line.Text, line.X, line.Y);
}

// Draws exactly what DrawMessageWindow draws, whatever the integer.
void DrawStatusWindow(const UiContext& ui, const CardState& card, int) {
    DrawMessageWindow(ui, card);
}

}  // namespace shell
