#pragma once
// Menus and dialogs drawn on the back buffer: up to thirty controls (pictures, buttons, labels,
// text boxes) laid out on a 320 x 200 design canvas that is centred on the screen, run by a
// modal loop that hit-tests the mouse and feeds typed text into the focused text box.
#include <array>
#include <cstdint>
#include <string>
#include <variant>

#include "game/shell/menus/ui_context.h"

namespace shell {

inline constexpr int kMaxMenuControls = 30;

enum MenuKind : int16_t {
    kNoControl = 0,
    kPictureControl = 1,
    kButtonControl = 2,
    kLabelControl = 3,
    kTextBoxControl = 4
};

struct MenuControl {
    // Design-canvas pixels as made; screen pixels once the menu is prepared.
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    std::string Text;      // property 1: caption, label text or text-box contents
    int Picture = 0;       // property 2: the picture of a picture control
    bool Pressed = false;  // property 3: toggled by each click
    int16_t Kind = kNoControl;

    bool operator==(const MenuControl&) const = default;
};

struct MenuControlList {
    int16_t Count = 0;
    std::array<MenuControl, kMaxMenuControls + 1> Controls{};  // used from 1; 0 never
};

struct MenuWindow {
    std::string SoundName;  // started when the menu opens; empty for none
    int16_t Count = 0;
    std::array<MenuControl, kMaxMenuControls + 1> Controls{};
    int16_t FocusedControl = 0;  // the text box that takes typed text; 0 none

    bool operator==(const MenuWindow&) const = default;
};

// The value of a new control: a text (caption, label, text box) or a picture index.
using MenuValue = std::variant<std::string, int>;

// A control of the given kind: pictures and text boxes are placed by their centre (a text box
// measured in characters of 8 pixels and lines of 12), buttons and labels by their top-left
// corner. Any other kind gives an empty control.
MenuControl MakeControl(int kind, double x, double y, double width, double height, const MenuValue& value);

// A design-canvas rectangle moved to the screen: (160, 100) lands on the screen's centre.
MenuControl CentreRect(MenuControl control, const DisplayState& display);
MenuWindow PrepareMenu(const MenuWindow& window, const DisplayState& display);

// The rectangle widened by 5 pixels on every side, edges included.
bool PointNearRect(double x, double y, const MenuControl& rect);

// A text box's outline lies this many pixels outside its rectangle, so that a line of text
// drawn at the rectangle's top-left corner stays clear of it.
inline constexpr int kTextBoxMargin = 2;

// The area a control covers on the screen, edges included: its rectangle, and for a text box
// the outline drawn around it.
MenuControl DrawnArea(const MenuControl& control);

// The control a press at (x, y) reaches in a prepared window: the first, in index order, whose
// drawn area holds the point; failing that, the first whose rectangle it is near. 0 for none.
int ControlAt(const MenuWindow& prepared, double x, double y);

// True when the left button is down on the control: the press is used up and the control's
// pressed flag toggled. RunMenu asks only the control that ControlAt picks.
bool ControlClicked(InputState& input, MenuControl& control);

// Copies the input box's text into the control; true while Enter is down.
bool ReadTextBoxControl(ViewFormModel& view, MenuControl& control);

void DrawMenu(const UiContext& ui, const MenuWindow& prepared);

// Runs the menu until a button is clicked or Esc is pressed and returns its controls as they
// then stand. The caller's window is not changed.
MenuControlList RunMenu(const UiContext& ui, const MenuWindow& window);

void ClearKeys(InputState& input);
void FocusInputBox(ViewFormModel& view);
void ClearMouseButtons(InputState& input);

}  // namespace shell
