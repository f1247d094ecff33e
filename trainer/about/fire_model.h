#pragma once
// The about box's burning text: every pixel of the captured text is a fixed yellow heat source;
// each frame the heat rises one row and cools, green faster than red, so the flame turns from
// yellow through orange and red to black. Plain C++: the window captures and paints.
#include <cstdint>
#include <functional>
#include <vector>

namespace trainer {

struct FireCell {
    int16_t R = 0;
    int16_t G = 0;
    int16_t B = 0;
    int16_t Lit = 0;  // -1: a pixel of the text, never changes
};

struct FireColour {
    int R, G, B;
};

class FireModel {
public:
    // Sizes and clears both grids for a label of this size in pixels: GridWidth is its width,
    // GridHeight one and a half times its height (halves rounded to even).
    void Load(double labelWidth, double labelHeight);

    // Reads the text: litAt(x, y) tells whether the label's pixel at (x, y) is not black, for
    // points inside the label; points outside it count as unlit. The captured area runs from the
    // label's bottom edge up to half a label height above its top.
    void Capture(int labelWidth, int labelHeight, const std::function<bool(int x, int y)>& litAt);

    // One frame. random() gives uniform numbers in [0, 1). paint(x, y, colour) is called for each
    // pixel of the frame, in label coordinates (y may be negative: above the label).
    void Step(const std::function<double()>& random, int labelHeight,
              const std::function<void(int x, int y, FireColour colour)>& paint);

    int16_t GridWidth() const { return gridWidth_; }
    int16_t GridHeight() const { return gridHeight_; }
    const FireCell& Fire(int x, int y) const { return fire_[Index(x, y)]; }
    const FireCell& NextFire(int x, int y) const { return next_[Index(x, y)]; }

private:
    size_t Index(int x, int y) const {
        return static_cast<size_t>(x) * static_cast<size_t>(gridHeight_ + 1) + static_cast<size_t>(y);
    }

    int16_t gridWidth_ = 0;
    int16_t gridHeight_ = 0;
    std::vector<FireCell> fire_;  // the frame on screen
    std::vector<FireCell> next_;  // the frame being computed
};

}  // namespace trainer
