#include "game/shell/cards/message_window.h"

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

MessageWindowLayout LayOutMessageWindow(const CardState& card, int halfScreenWidth, int halfScreenHeight,
                                        int pictureHalfWidth, int pictureHalfHeight) {
    MessageWindowLayout layout;
    layout.Left = halfScreenWidth - pictureHalfWidth;
    layout.Top = halfScreenHeight - pictureHalfHeight;
    const int titleLength = static_cast<int>(vb::Len(card.StatusTitle));
    layout.Title =
        TextPlacement{card.StatusTitle, halfScreenWidth - (titleLength + 1) * 8 / 2, layout.Top + 13};
    int line = 0;
    for (std::string& piece : MessagePieces(card.StatusText)) {
        layout.Lines.push_back(
            TextPlacement{std::move(piece), layout.Left + 15, layout.Top + 38 + 12 * line});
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
