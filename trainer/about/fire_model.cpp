/*
 * Simulates the flame on two grids of (GridWidth + 1) by (GridHeight + 1) cells, stored column by
 * column. Load must run before Capture, and Capture before any Step. Capture marks text pixels as
 * fixed yellow sources in both grids. Each Step computes new red and green into next_ from fire_,
 * copies them back and paints every cell, shifted up by half a label height.
 */
#include "trainer/about/fire_model.h"

#include "platform/basic/vb.h"

namespace trainer {

void FireModel::Load(double labelWidth, double labelHeight) {
    gridWidth_ = static_cast<int16_t>(vb::Round(labelWidth));
    // One and a half label heights: for example, 125 gives 187.5, which becomes 188.
    gridHeight_ = static_cast<int16_t>(vb::Round(labelHeight / 2 + labelHeight));
    // The extra row and column make indices 0 to GridWidth and 0 to GridHeight valid. Column 0 is
    // never captured.
    const size_t cells = static_cast<size_t>(gridWidth_ + 1) * static_cast<size_t>(gridHeight_ + 1);
    fire_.assign(cells, FireCell{});
    next_.assign(cells, FireCell{});
}

void FireModel::Capture(int labelWidth, int labelHeight, const std::function<bool(int x, int y)>& litAt) {
    for (int x = 1; x <= gridWidth_; ++x) {
        for (int y = 1; y <= gridHeight_; ++y) {
            // Row r = GridHeight - y holds label row labelHeight - y. For a 125-pixel label on 188
            // rows, label rows 0 to 124 land on rows 63 to 187, and rows 0 to 62 stay dark.
            const int ly = labelHeight - y;
            const bool inside = x < labelWidth && ly >= 0 && ly < labelHeight;
            const int r = gridHeight_ - y;
            FireCell& cell = fire_[Index(x, r)];
            cell = (inside && litAt(x, ly)) ? FireCell{255, 255, 0, -1} : FireCell{};
            // next_ receives the source too, so Step's Lit check there skips it and the text never
            // cools.
            next_[Index(x, r)] = cell;
        }
    }
}

void FireModel::Step(const std::function<double()>& random, int labelHeight,
                     const std::function<void(int x, int y, FireColour colour)>& paint) {
    // Only inner cells are computed, because each one reads all four neighbours.
    for (int x = 1; x <= gridWidth_ - 1; ++x) {
        for (int y = 1; y <= gridHeight_ - 1; ++y) {
            const int sR = fire_[Index(x + 1, y)].R + fire_[Index(x - 1, y)].R + fire_[Index(x, y + 1)].R +
                           fire_[Index(x, y - 1)].R;
            const int sG = fire_[Index(x + 1, y)].G + fire_[Index(x - 1, y)].G + fire_[Index(x, y + 1)].G +
                           fire_[Index(x, y - 1)].G;
            // The average of the four neighbours goes to the cell one row up, which is how heat
            // rises.
            FireCell& above = next_[Index(x, y - 1)];
            if (above.Lit != 0)
                continue;
            // n is an integer from 0 to 30. For example, with n = 0 a neighbour of one 255 source
            // gets red round(63.75) = 64 and green round(55.75) = 56.
            const double n = static_cast<double>(vb::Round(random() * 30));
            const int64_t r = vb::Round(sR / 4.0 - n);
            const int64_t g = vb::Round(sG / 4.0 - (n + 8));
            above.R = static_cast<int16_t>(r < 0 ? 0 : r);
            above.G = static_cast<int16_t>(g < 0 ? 0 : g);
        }
    }
    const int lift = labelHeight / 2;
    for (int x = 1; x <= gridWidth_; ++x) {
        for (int y = 1; y <= gridHeight_; ++y) {
            FireCell& cell = fire_[Index(x, y)];
            const FireCell& next = next_[Index(x, y)];
            // Only red and green are copied, so the blue and Lit fields in fire_ stay as Capture
            // set them.
            cell.R = next.R;
            cell.G = next.G;
            // Column x shows the cell to its left, so column 1 shows column 0, which nothing
            // lights.
            const FireCell& shown = fire_[Index(x - 1, y)];
            paint(x, y - lift, FireColour{shown.R, shown.G, shown.B});
        }
    }
}

}  // namespace trainer
