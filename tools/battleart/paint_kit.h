#pragma once
// Small helpers shared by the library painters.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <cstdint>
#include <string>

#include "tools/battleart/catalog.h"

namespace battleart {

// A transparent canvas the painters draw on with antialiasing.
QImage NewCanvas(int width, int height);

// Turns a painted canvas into library pixels: what is mostly transparent becomes the black
// colour key, and any visible pixel that a 16-bit display would turn into black is lifted.
void FinishLibrary(QImage& canvas);

// True when a visible pixel would vanish as the colour key on a 16-bit (RGB 565) display.
inline bool IsNearBlack(QRgb c) {
    return qRed(c) < 8 && qGreen(c) < 4 && qBlue(c) < 8;
}

QRect CellRect(const Picture& picture, int column = 0);
QRect CellRect(const std::string& pictureName, int column = 0);

// Deterministic generator, the same on every machine.
class Dice {
public:
    explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
        if (state_ == 0)
            state_ = 1;
        for (int i = 0; i < 8; ++i) Next();
    }
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }

private:
    uint32_t state_;
};

QColor Shade(const QColor& c, int delta);

// Side colours of the tanks: light, middle and dark tones.
struct Tones {
    QColor light, mid, dark;
};
Tones BlueSide();
Tones RedSide();
Tones OliveSide();

// A painter with antialiasing, clipped to a rectangle and with its origin moved there.
class CellPainter : public QPainter {
public:
    CellPainter(QImage& image, const QRect& cell);
};

}  // namespace battleart
