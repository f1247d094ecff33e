/*
 * Keeps the pane's geometry and scroll state in twips without any widgets, so it can be driven and
 * checked directly. FollowBars sets the content's corner to the negatives of the bar values, so a
 * value v shows the content from v twips on. SetInitialRange gives the bars their range after
 * filling without moving the content. p re-lays the bars beside the frame and sets signed maxima.
 * fs records the content size at its first call, scales from it, calls p and rescales the values.
 * Keys and drag drops end in SetVValue or SetHValue.
 */
#include "trainer/scrollpane/scroll_pane_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/basic/vb.h"

namespace pane {
namespace {

// NaN is the only value unequal to itself and maps to 0. Clamping before and after rounding keeps
// the cast in range: 3e9 becomes 2147483647.
int32_t ToInt32(double value) {
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    if (!(value == value))
        return 0;  // NaN
    return static_cast<int32_t>(
        std::clamp(static_cast<double>(vb::Round(std::clamp(value, lo, hi))), lo, hi));
}

}  // namespace

// The bars keep their defaults until a range is set: value 0, maximum 0, visible, small change
// 240.
ScrollPaneModel::ScrollPaneModel(Rect frame, Rect content, Rect vbar, Rect hbar)
    : frame_(frame), content_(content) {
    v_.Left = vbar.Left;
    v_.Top = vbar.Top;
    v_.Length = vbar.Height;
    h_.Left = hbar.Left;
    h_.Top = hbar.Top;
    h_.Length = hbar.Width;
}

// Signed result: content 5244 in a frame of 5280 gives −36.
int32_t ScrollPaneModel::Overflow(double contentSize, double frameSize) {
    return ToInt32(contentSize - frameSize);
}

void ScrollPaneModel::SetContentHeight(double height) {
    content_.Height = height;
}
void ScrollPaneModel::SetContentWidth(double width) {
    content_.Width = width;
}

void ScrollPaneModel::SetInitialRange() {
    // Unlike p, this floors the maxima at 0. Content of 105244 in a frame of 5280 gives 99964,
    // while the default 5244 gives 0 and a hidden bar.
    v_.Max = std::max(0, Overflow(content_.Height, frame_.Height));
    h_.Max = std::max(0, Overflow(content_.Width, frame_.Width));
    v_.Value = std::clamp(v_.Value, 0, v_.Max);
    h_.Value = std::clamp(h_.Value, 0, h_.Max);
    // A bar with nothing to scroll stays out of the learner's way.
    v_.Visible = v_.Max > 0;
    h_.Visible = h_.Max > 0;
}

// The range allows a negative maximum. The content moves only when the value had to be pulled back
// inside.
void ScrollPaneModel::ClampValue(ScrollBarState& bar) {
    const int32_t lo = std::min(0, bar.Max);
    const int32_t hi = std::max(0, bar.Max);
    if (bar.Value < lo || bar.Value > hi) {
        bar.Value = bar.Value < lo ? lo : hi;
        FollowBars();
    }
}

void ScrollPaneModel::FollowBars() {
    content_.Top = -static_cast<double>(v_.Value);
    content_.Left = -static_cast<double>(h_.Value);
}

void ScrollPaneModel::p() {
    // The vertical bar goes at the frame's right edge, 168 + 7116 = 7284, and the horizontal bar
    // goes under the frame.
    content_.Left = 0;
    content_.Top = 0;
    h_.Top = frame_.Top + frame_.Height;
    h_.Left = frame_.Left;
    h_.Length = frame_.Width;
    v_.Top = frame_.Top;
    v_.Left = frame_.Left + frame_.Width;
    v_.Length = frame_.Height;
    h_.Max = Overflow(content_.Width, frame_.Width);
    v_.Max = Overflow(content_.Height, frame_.Height);
    ClampValue(h_);
    ClampValue(v_);
    // The comparisons are strict, so content exactly the frame's size shows no bar.
    v_.Visible = content_.Height > frame_.Height;
    h_.Visible = content_.Width > frame_.Width;
}

void ScrollPaneModel::TakeNaturalSize() {
    // Only the first zoom records the base, so each level is a fraction of the same size: 5244 at
    // 125 % is 6555 and at 100 % is 5244 again.
    if (hasNatural_)
        return;
    hasNatural_ = true;
    naturalWidth_ = content_.Width;
    naturalHeight_ = content_.Height;
}

void ScrollPaneModel::fs(double level) {
    TakeNaturalSize();
    const double factor = level / 100.0;
    // The product passes through float, so it keeps only single precision.
    content_.Width = static_cast<float>(factor * naturalWidth_);
    content_.Height = static_cast<float>(factor * naturalHeight_);
    p();
    auto scale = [factor](ScrollBarState& bar) {
        if (!bar.Visible)
            return;
        // The value is multiplied by the level's factor and capped at the maximum: 1000 at 150 %
        // becomes 1500.
        const double product = factor * bar.Value;
        bar.Value = product > bar.Max ? bar.Max : ToInt32(product);
    };
    scale(v_);
    scale(h_);
    FollowBars();
}

void ScrollPaneModel::SetVValue(int32_t value) {
    v_.Value = value;
    FollowBars();
}

void ScrollPaneModel::SetHValue(int32_t value) {
    h_.Value = value;
    FollowBars();
}

bool ScrollPaneModel::KeyDown(int keyCode) {
    // Sums are taken in 64 bits so a value near the limit never wraps.
    auto down = [](const ScrollBarState& bar) {
        // Down stops at 0 and up stops at the maximum, so 100 minus 240 gives 0.
        return static_cast<int32_t>(std::max<int64_t>(0, int64_t{bar.Value} - bar.SmallChange));
    };
    auto up = [](const ScrollBarState& bar) {
        return static_cast<int32_t>(std::min<int64_t>(bar.Max, int64_t{bar.Value} + bar.SmallChange));
    };
    switch (keyCode) {
        case kKeyLeft:
            SetHValue(down(h_));
            return true;
        case kKeyRight:
            // Right and down move only when the content overflows, while left and up always apply.
            if (content_.Width > frame_.Width)
                SetHValue(up(h_));
            return true;
        case kKeyUp:
            SetVValue(down(v_));
            return true;
        case kKeyDown:
            if (content_.Height > frame_.Height)
                SetVValue(up(v_));
            return true;
        case kKeyPadPlus:
            // Each press moves 25 points, 100 → 125 → 150. At either limit the key does nothing
            // but still counts as handled.
            if (zoom_ < 150) {
                zoom_ += 25;
                fs(zoom_);
            }
            return true;
        case kKeyPadMinus:
            if (zoom_ > 50) {
                zoom_ -= 25;
                fs(zoom_);
            }
            return true;
        default:
            return false;
    }
}

void ScrollPaneModel::MouseDown(double x, double y) {
    pressX_ = x;
    pressY_ = y;
}

void ScrollPaneModel::DropOnContent(double x, double y) {
    auto drag = [](const ScrollBarState& bar, double delta) {
        // Pressing at y 300 and dropping at 100 adds 200 to the value, clamped to 0..Max, so
        // dragging up scrolls down.
        double value = bar.Value + delta;
        if (value <= 0)
            value = 0;
        if (value >= bar.Max)
            value = bar.Max;
        return ToInt32(value);
    };
    // Only an axis whose content overflows the frame moves.
    if (content_.Height > frame_.Height)
        SetVValue(drag(v_, pressY_ - y));
    if (content_.Width > frame_.Width)
        SetHValue(drag(h_, pressX_ - x));
}

}  // namespace pane
