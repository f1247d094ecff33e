#include "game/shell/cards/message_window.h"

#include "platform/basic/text_cells.h"
#include "platform/basic/vb.h"

namespace shell {

std::vector<std::string> MessagePieces(std::string_view text) {
    const size_t length = vb::Len(text);
    std::vector<std::string> pieces;
    size_t s = 1;
    size_t e = std::min<size_t>(26, length);
    for (;;) {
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
        if (textcells::Cells(piece) <= kLineCells) {
            lines.push_back(std::move(piece));
            continue;
        }
        const std::string trimmed = vb::Trim(piece);
        if (textcells::Cells(trimmed) <= kLineCells) {
            lines.push_back(piece.starts_with(' ') ? textcells::Centre(trimmed, kLineCells) : trimmed);
            continue;
        }
        for (std::string& line : textcells::Wrap(trimmed, kLineCells)) lines.push_back(std::move(line));
    }
    return lines;
}

MessageWindowLayout LayOutMessageWindow(const CardState& card, int halfScreenWidth, int halfScreenHeight,
                                        int pictureHalfWidth, int pictureHalfHeight) {
    MessageWindowLayout layout;
    layout.Left = halfScreenWidth - pictureHalfWidth;
    layout.Top = halfScreenHeight - pictureHalfHeight;
    // Centred by its drawn width, with half a cell to spare.
    const int titleWidth = textcells::Width(card.StatusTitle) + textcells::kCellWidth;
    layout.Title = TextPlacement{card.StatusTitle, halfScreenWidth - titleWidth / 2, layout.Top + 13};
    int line = 0;
    for (std::string& text : MessageWindowLines(card.StatusText)) {
        layout.Lines.push_back(TextPlacement{std::move(text), layout.Left + 15,
                                             layout.Top + 38 + textcells::kLineHeight * line});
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
        ui.display->BackBuffer.BltFast(
            layout.Left, layout.Top, ui.display->LibrarySurfaces[static_cast<size_t>(p->LibraryIndex)],
            surface::Rect{p->X, p->Y, p->X + p->Width, p->Y + p->Height}, surface::BlitMode::Opaque);
    }
    ui.drawing->WriteText(layout.Title.Text, layout.Title.X, layout.Title.Y);
    for (const TextPlacement& line : layout.Lines) ui.drawing->WriteText(line.Text, line.X, line.Y);
}

void DrawStatusWindow(const UiContext& ui, const CardState& card, int) {
    DrawMessageWindow(ui, card);
}

}  // namespace shell
