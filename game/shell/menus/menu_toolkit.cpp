/*
 * Builds, places, hit-tests, draws and runs menus. MakeControl lays controls out on the 320 x 200
 * design canvas, and PrepareMenu moves a copy of the window onto the screen. RunMenu then loops:
 * it pumps events, copies typed text into the focused text box and sends one mouse press to one
 * control through ControlAt and ControlClicked. It redraws only when DrawnScreen reports a change
 * and flips every turn. The view's keyboard input box is shared: RunMenu empties it on entry, sets
 * its limits when a text box takes focus and sets them back to 0 on exit.
 */
#include "game/shell/menus/menu_toolkit.h"

#include "game/shell/menus/drawn_screen.h"
#include "platform/basic/vb.h"

namespace shell {
namespace {

// Every coordinate passes through vb::Int; with the positive values in the tests, a half such as
// 57 / 2 = 28.5 becomes 28.
int32_t IntOf(double v) {
    return static_cast<int32_t>(vb::Int(v));
}

// A number value is written in decimal, so a picture index can also serve as a caption.
std::string ValueText(const MenuValue& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    return std::to_string(std::get<int>(value));
}

int ValueNumber(const MenuValue& value) {
    if (const auto* number = std::get_if<int>(&value))
        return *number;
    return static_cast<int>(vb::ValInt(std::get<std::string>(value)));
}

}  // namespace

MenuControl MakeControl(int kind, double x, double y, double width, double height, const MenuValue& value) {
    MenuControl c;
    switch (kind) {
        case kPictureControl:
            // Each half is truncated on its own, so an odd width loses a pixel: width 57 at x 160
            // gives 132 to 188, 56 wide.
            c.Left = IntOf(x) - IntOf(width / 2);
            c.Right = IntOf(x) + IntOf(width / 2);
            c.Top = IntOf(y) - IntOf(height / 2);
            c.Bottom = IntOf(y) + IntOf(height / 2);
            c.Picture = ValueNumber(value);
            break;
        case kButtonControl:
        case kLabelControl:
            c.Left = IntOf(x);
            c.Top = IntOf(y);
            // Right and Bottom come from the sums: x 90 with width 140 gives 90 to 230.
            c.Right = IntOf(x + width);
            c.Bottom = IntOf(y + height);
            c.Text = ValueText(value);
            break;
        case kTextBoxControl:
            // Width and height count characters of 8 pixels and lines of 12: 15 characters at x
            // 160 give 100 to 220, and one line at y 100 gives 94 to 106.
            c.Left = IntOf(x) - IntOf(width * 8 / 2);
            c.Right = IntOf(x) + IntOf(width * 8 / 2);
            c.Top = IntOf(y) - IntOf(height * 12 / 2);
            c.Bottom = IntOf(y) + IntOf(height * 12 / 2);
            c.Text = ValueText(value);
            break;
        default:
            // An unknown kind returns a default control, whose Kind is kNoControl, which DrawMenu
            // and PressedButton pass over.
            return MenuControl{};
    }
    c.Kind = static_cast<int16_t>(kind);
    return c;
}

MenuControl CentreRect(MenuControl c, const DisplayState& d) {
    // Design point (160, 100) lands on the screen's centre: on 640 x 480, a Left of 90 becomes 90
    // - 160 + 320 = 250.
    c.Left = c.Left - 160 + d.HalfScreenWidth;
    c.Right = c.Right - 160 + d.HalfScreenWidth;
    c.Top = c.Top - 100 + d.HalfScreenHeight;
    c.Bottom = c.Bottom - 100 + d.HalfScreenHeight;
    return c;
}

MenuWindow PrepareMenu(const MenuWindow& window, const DisplayState& display) {
    // The shift is applied to a copy, so the caller's window keeps canvas coordinates. A window
    // prepared twice would be shifted twice.
    MenuWindow prepared = window;
    for (int i = 1; i <= prepared.Count && i <= kMaxMenuControls; ++i)
        prepared.Controls[static_cast<size_t>(i)] =
            CentreRect(prepared.Controls[static_cast<size_t>(i)], display);
    return prepared;
}

bool PointNearRect(double x, double y, const MenuControl& r) {
    // Edges are included with 5 pixels of slack: for a rectangle spanning 100 to 140, x 95 and 145
    // hit and x 94 does not.
    return x >= r.Left - 5 && x <= r.Right + 5 && y >= r.Top - 5 && y <= r.Bottom + 5;
}

MenuControl DrawnArea(const MenuControl& c) {
    MenuControl area = c;
    // Only a text box grows, by the outline margin; other kinds cover exactly their rectangle.
    if (c.Kind == kTextBoxControl) {
        area.Left -= kTextBoxMargin;
        area.Top -= kTextBoxMargin;
        area.Right += kTextBoxMargin;
        area.Bottom += kTextBoxMargin;
    }
    return area;
}

// Two passes, so that a press inside one control is never taken by the 5-pixel slack of another.
// Where controls overlap, the lower index wins. Empty slots are skipped only in the first pass.
int ControlAt(const MenuWindow& w, double x, double y) {
    const int count = std::min<int>(w.Count, kMaxMenuControls);
    for (int i = 1; i <= count; ++i) {
        const MenuControl a = DrawnArea(w.Controls[static_cast<size_t>(i)]);
        if (w.Controls[static_cast<size_t>(i)].Kind != kNoControl && x >= a.Left && x <= a.Right &&
            y >= a.Top && y <= a.Bottom)
            return i;
    }
    for (int i = 1; i <= count; ++i) {
        if (PointNearRect(x, y, w.Controls[static_cast<size_t>(i)]))
            return i;
    }
    return 0;
}

bool ControlClicked(InputState& input, MenuControl& control) {
    // Position is checked before the button, so a press elsewhere is left for another control.
    // Clearing the left button uses the press up, and each accepted press flips Pressed, so a
    // second click unpresses.
    if (!PointNearRect(input.MousePos.X, input.MousePos.Y, control))
        return false;
    if (!input.MouseButtons[0])
        return false;
    input.MouseButtons[0] = false;
    control.Pressed = !control.Pressed;
    return true;
}

bool ReadTextBoxControl(ViewFormModel& view, MenuControl& control) {
    control.Text = view.KeyboardInputBox().Text();
    // The text is copied on every turn, so the control follows the input box. The result reads the
    // Return key's state, so it stays true for as long as the key is down.
    return view.input().KeyStates[vk::kReturn];
}

void DrawMenu(const UiContext& ui, const MenuWindow& w) {
    Drawing& draw = *ui.drawing;
    const DisplayState& d = *ui.display;
    // The interface background and the version title come first; controls follow in index order,
    // so a later control paints over an earlier one.
    draw.DrawPicCentred(ui.Pic(kPicInterfaceBackground));
    draw.WriteText("钢翼先锋 v" + *ui.gameVersion, d.HalfScreenWidth - 160, d.HalfScreenHeight - 100);
    const PicDef* button = PictureOrNull(*ui.graphics, ui.Pic(kPicButtonLarge));
    for (int i = 1; i <= w.Count && i <= kMaxMenuControls; ++i) {
        const MenuControl& c = w.Controls[static_cast<size_t>(i)];
        switch (c.Kind) {
            case kPictureControl:
                if (const PicDef* p = PictureOrNull(*ui.graphics, c.Picture))
                    draw.DrawPic(c.Left + p->HalfWidth, c.Top + p->HalfHeight, c.Picture, 1);
                break;
            case kButtonControl:
                if (button)
                    draw.DrawPic(c.Left + button->HalfWidth, c.Top + button->HalfHeight,
                                 ui.Pic(kPicButtonLarge), 2);
                // Left + 70 is the middle of a 140-wide button as the main menu makes them.
                // Without the large button picture, only the caption is drawn.
                draw.DrawTextCentredAt(c.Text, c.Left + 70, c.Top + 6);
                break;
            case kLabelControl:
                draw.DrawTextCentredAt(c.Text, c.Left + (c.Right - c.Left) / 2.0,
                                       c.Top + (c.Bottom - c.Top) / 2.0);
                break;
            case kTextBoxControl: {
                // One line of text at the rectangle's corner, the outline clear of it all round.
                draw.WriteText(c.Text, c.Left, c.Top);
                // The outline is drawn round DrawnArea, not the rectangle, so it stays
                // kTextBoxMargin pixels clear of the text drawn at the corner.
                const MenuControl box = DrawnArea(c);
                draw.GetBackBufferDC();
                draw.DrawBox(box.Left, box.Top, box.Right, box.Bottom, 255, 255, 255, 255, 255, 255, 1);
                draw.ReleaseBackBufferDC();
                break;
            }
            default:
                break;
        }
    }
}

MenuControlList RunMenu(const UiContext& ui, const MenuWindow& window) {
    ViewFormModel& view = *ui.view;
    InputState& input = ui.input();
    view.KeyboardInputBox().SetText("");
    MenuWindow w = PrepareMenu(window, *ui.display);
    // Clears keys so that a key still down from the previous screen, such as Esc or Enter, does
    // not end the menu or the text entry on the first turn.
    ClearKeys(input);
    if (!w.SoundName.empty()) {
        // Music starts only when a sound of that name is found, always at volume 100.
        if (std::optional<int> sound = ui.sound->FindSoundByName(w.SoundName))
            ui.sound->PlayMusicSound(*sound, 100);
    }
    // A fresh DrawnScreen holds nothing, so the first turn of every run always draws the menu.
    DrawnScreen<MenuWindow> drawn;
    for (bool done = false; !done;) {
        ui.DoEvents();
        // When Enter is down, focus drops to 0, so later typing reaches no control until a text
        // box is clicked again.
        if (w.FocusedControl != 0 &&
            ReadTextBoxControl(view, w.Controls[static_cast<size_t>(w.FocusedControl)]))
            w.FocusedControl = 0;
        // One press reaches one control: the one under the mouse, else the first one it is near.
        if (const int i = input.MouseButtons[0] ? ControlAt(w, input.MousePos.X, input.MousePos.Y) : 0;
            i != 0 && ControlClicked(input, w.Controls[static_cast<size_t>(i)])) {
            MenuControl& c = w.Controls[static_cast<size_t>(i)];
            if (c.Kind == kTextBoxControl) {
                w.FocusedControl = static_cast<int16_t>(i);
                InputBox& box = view.KeyboardInputBox();
                // The box starts from the control's text with the caret at its end, so typing
                // appends: "ab" followed by "cdefgh" in a 6-character box gives "abcdef".
                box.SetText(c.Text);
                box.SetSelStart(box.Length());
                const auto width =
                    static_cast<size_t>(std::max<int64_t>(0, vb::Round((c.Right - c.Left) / 8.0)));
                box.SetMaxLength(width);
                box.SetMaxCells(width);
            } else if (c.Kind == kButtonControl) {
                // A button ends the loop before drawing, so the frame of the click is never
                // flipped.
                done = true;
            }
        }
        if (done)
            break;
        // The menu is drawn again only when something it is drawn from changed (a typed text, a
        // click, the back buffer or a picture); it is flipped every turn.
        if (!drawn.Holds(ui, w)) {
            DrawProgramBackground(ui);
            DrawMenu(ui, w);
            // Remember runs after drawing, so the snapshot includes the versions the drawing
            // itself moved on; the next turn then compares equal unless something else wrote.
            drawn.Remember(ui, w);
        }
        ui.drawing->FlipScreen();
        // Esc is checked after the flip, so the frame of that turn is shown before the menu ends.
        if (input.KeyStates[vk::kEscape])
            break;
    }
    ui.sound->StopAllSounds();
    MenuControlList result;
    result.Count = w.Count;
    result.Controls = w.Controls;
    // The limits go back to 0 so the next user of the input box does not inherit this text box's
    // width.
    view.KeyboardInputBox().SetMaxLength(0);
    view.KeyboardInputBox().SetMaxCells(0);
    return result;
}

void ClearKeys(InputState& input) {
    input.KeyStates.fill(false);
}

void FocusInputBox(ViewFormModel& view) {
    view.FocusInputBox();
}

void ClearMouseButtons(InputState& input) {
    input.MouseButtons.fill(false);
    input.PrevMouseButtons.fill(false);
}

}  // namespace shell
