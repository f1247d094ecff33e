#pragma once
// The Qt side of the software surfaces: decoding pictures into RGB565 and drawing text.
#include <QFont>
#include <QHash>
#include <QImage>
#include <QStaticText>
#include <string_view>

#include "platform/surface/surface.h"

namespace surface {

// An RGB565 copy of any image Qt can hold; each channel is cut to its top bits, so every
// colour that becomes 0 is black (and transparent in colour-keyed blits). Alpha is ignored.
Surface FromImage(const QImage& image);

// A QImage (Format_RGB16) that draws straight into the surface's pixels. Valid while the
// surface keeps its size.
QImage WrapAsImage(Surface& s);

// Draws UTF-8 text with its top-left corner at (x, y) in the given colour (red + 256 x green
// + 65536 x blue) and font, on a transparent background. Pixels outside the surface are cut.
void DrawText(Surface& s, int x, int y, std::string_view utf8, const QFont& font, uint32_t color);

// Text drawing that keeps its image wrapper (and with it Qt's paint engine) from one call to the
// next while the surface keeps its pixels: for surfaces written on every frame.
class TextCanvas {
public:
    void DrawText(Surface& s, int x, int y, std::string_view utf8, const QFont& font, uint32_t color);

private:
    QImage image_;
    const uint16_t* bits_ = nullptr;
    // Laid-out texts of recent calls (texts repeat from frame to frame).
    QHash<QString, QStaticText> layouts_;
    QFont layoutFont_;
};

}  // namespace surface
