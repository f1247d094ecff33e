#pragma once
// The game window's hidden text box: its text (the chat line), caret and length limit. It takes
// every typed character, like a one-line text box that always has the keyboard focus.
#include <cstddef>
#include <string>
#include <string_view>

namespace shell {

class InputBox {
public:
    // Replaces the text; the caret goes to the start.
    void SetText(std::string_view utf8);
    std::string Text() const;
    size_t Length() const { return text_.size(); }

    // The caret, in characters from the start (held to the text).
    size_t SelStart() const { return caret_; }
    void SetSelStart(size_t position);

    // Characters the box takes by typing; 0 for no limit. Existing text is not cut.
    size_t MaxLength() const { return maxLength_; }
    void SetMaxLength(size_t length) { maxLength_ = length; }

    // Cells of the battle's text grid the box takes by typing (a Chinese character takes two),
    // so that its text stays as wide as the box drawn for it; 0 for no limit.
    size_t MaxCells() const { return maxCells_; }
    void SetMaxCells(size_t cells) { maxCells_ = cells; }

    // Inserts typed text at the caret, as much of it as the limits allow.
    void Type(std::u32string_view text);
    // Editing keys of a one-line box: Backspace, Delete, Left, Right, Home, End (Windows codes).
    // False for any other key.
    bool EditKey(int keyCode);

private:
    std::u32string text_;
    size_t caret_ = 0;
    size_t maxLength_ = 0;
    size_t maxCells_ = 0;
};

std::u32string Utf8ToUtf32(std::string_view utf8);
std::string Utf32ToUtf8(std::u32string_view text);

}  // namespace shell
