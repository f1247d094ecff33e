/*
 * Keeps the box's text as UTF-32 so the caret and limits count characters, converting through
 * QString at the UTF-8 boundary. Type filters and trims input before inserting it at the caret.
 * EditKey moves the caret or removes one character, keeping the caret within the text.
 */
#include "game/shell/input/input_box.h"

#include "platform/basic/text_cells.h"

#include <QList>
#include <QString>
#include <algorithm>

namespace shell {

std::u32string Utf8ToUtf32(std::string_view utf8) {
    const QList<uint> ucs4 = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

std::string Utf32ToUtf8(std::u32string_view text) {
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

void InputBox::SetText(std::string_view utf8) {
    text_ = Utf8ToUtf32(utf8);
    caret_ = 0;
}

std::string InputBox::Text() const {
    return Utf32ToUtf8(text_);
}

void InputBox::SetSelStart(size_t position) {
    caret_ = std::min(position, text_.size());
}

void InputBox::Type(std::u32string_view text) {
    std::u32string accepted;
    for (char32_t c : text) {
        // Characters below 32 and DEL (127) are dropped, so tabs and newlines never enter the
        // one-line text.
        if (c >= 32 && c != 127)
            accepted += c;
    }
    if (maxLength_ > 0) {
        // Room is 0 when the text is already at or over the limit, which SetText or a lowered
        // limit can cause; a limit of 10 with 8 characters lets 2 more in.
        const size_t room = text_.size() >= maxLength_ ? 0 : maxLength_ - text_.size();
        accepted.resize(std::min(accepted.size(), room));
    }
    if (maxCells_ > 0) {
        // Counts the cells of the existing text, then takes typed characters in order until the
        // next one would pass maxCells_. It stops at the first that does not fit, even if later
        // ones would; with a limit of 10 and 9 cells used, a two-cell character stops the rest.
        size_t cells = 0;
        for (char32_t c : text_) cells += static_cast<size_t>(textcells::CharCells(c));
        size_t n = 0;
        while (n < accepted.size() &&
               cells + static_cast<size_t>(textcells::CharCells(accepted[n])) <= maxCells_)
            cells += static_cast<size_t>(textcells::CharCells(accepted[n++]));
        accepted.resize(n);
    }
    text_.insert(caret_, accepted);
    caret_ += accepted.size();
}

bool InputBox::EditKey(int keyCode) {
    // Each listed key returns true even when it changes nothing, such as Backspace at the start,
    // so it still counts as handled.
    switch (keyCode) {
        case 8:  // Backspace
            if (caret_ > 0) {
                // Removes the character before the caret, then steps the caret back onto the
                // removed position.
                text_.erase(caret_ - 1, 1);
                --caret_;
            }
            return true;
        case 46:  // Delete
            if (caret_ < text_.size())
                text_.erase(caret_, 1);
            return true;
        case 37:  // Left
            if (caret_ > 0)
                --caret_;
            return true;
        case 39:  // Right
            if (caret_ < text_.size())
                ++caret_;
            return true;
        case 36:  // Home
            caret_ = 0;
            return true;
        case 35:  // End
            caret_ = text_.size();
            return true;
        default:
            return false;
    }
}

}  // namespace shell
