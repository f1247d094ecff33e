#pragma once
// The zoomable scroll pane without widgets: a fixed frame through which a larger content area is
// seen, two scroll bars, the arrow and keypad keys, zoom by 25 % steps between 50 % and 150 %,
// and drag scrolling. All sizes are twips; scroll values and maxima are 32-bit, so long lists
// (a result of several hundred words) never overflow them.
#include <cstdint>

namespace pane {

struct Rect {
    double Left = 0, Top = 0, Width = 0, Height = 0;
};

struct ScrollBarState {
    int32_t Value = 0;
    int32_t Max = 0;  // may be negative when the content is smaller than the frame
    bool Visible = true;
    int32_t SmallChange = 240;
    double Left = 0, Top = 0, Length = 0;
};

// Keys the pane handles (platform virtual key codes).
enum PaneKey : int {
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyPadPlus = 107,
    kKeyPadMinus = 109,
};

class ScrollPaneModel {
public:
    // Frame, content and bars as the window lays them out.
    ScrollPaneModel(Rect frame, Rect content, Rect vbar, Rect hbar);

    const Rect& Frame() const { return frame_; }
    const Rect& Content() const { return content_; }
    const ScrollBarState& VBar() const { return v_; }
    const ScrollBarState& HBar() const { return h_; }
    double ZoomLevel() const { return zoom_; }

    // The window grows the content while it fills it (before the first zoom).
    void SetContentHeight(double height);
    void SetContentWidth(double width);

    // Gives the bars the range of the content as filled, before the first layout, and shows only
    // a bar that has something to scroll; the content stays where the window put it.
    void SetInitialRange();

    // `p`: content to the frame's corner, bars beside the frame, maxima = overflow, values
    // clamped, visibility by overflow.
    void p();
    // `fs`: zoom to `level` percent of the natural size, lay out, scale the scroll values.
    void fs(double level);

    // A bar's value changed (by the user or the pane): the content follows.
    void SetVValue(int32_t value);
    void SetHValue(int32_t value);

    // Key down in the content; true when the key was one of the pane's.
    bool KeyDown(int keyCode);

    // Drag scrolling: press at (x, y), drop on the content at (x, y), content coordinates.
    void MouseDown(double x, double y);
    void DropOnContent(double x, double y);

    // Vertical and horizontal overflow, rounded half to even (clamped to the 32-bit range).
    static int32_t Overflow(double contentSize, double frameSize);

private:
    void ClampValue(ScrollBarState& bar);
    void FollowBars();
    void TakeNaturalSize();

    Rect frame_;
    Rect content_;
    ScrollBarState v_;
    ScrollBarState h_;
    double zoom_ = 100;
    bool hasNatural_ = false;
    double naturalWidth_ = 0, naturalHeight_ = 0;
    double pressX_ = 0, pressY_ = 0;
};

}  // namespace pane
