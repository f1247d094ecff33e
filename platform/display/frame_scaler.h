#pragma once
// Puts an RGB565 frame into a 32-bit window picture in one pass: each pixel converted through a
// lookup table and scaled by nearest neighbour, with black around it. The result is the picture
// QPainter gives when it fills the area black and draws the frame into the rectangle without
// smoothing, pixel for pixel.
#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>

namespace display {

// Where a frame lies in an area: scaled to fill it with its proportions kept, centred.
QRect FitFrame(QSize frame, QSize area);

// The 32-bit pixel (0xFFRRGGBB) of an RGB565 pixel: each channel's bits repeated to fill 8 bits.
uint32_t Rgb565ToRgb32(uint16_t pixel);

// True for the window pictures ScaleFrameInto can write: 32 bits a pixel, blue in the low byte,
// opaque alpha (or none) in the high byte.
bool CanScaleInto(QImage::Format format);

// Draws frame (Format_RGB16) scaled into frameRect of target's top-left area of the given size,
// and fills the rest of that area black. target must have a format CanScaleInto accepts and be
// at least area large; the area may be smaller than target. Pixels outside the area stay.
void ScaleFrameInto(const QImage& frame, QImage& target, QSize area, QRect frameRect);

}  // namespace display
