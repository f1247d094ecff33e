#pragma once
// Paints the shipped characters: a girl, a magician and a robot, in any pose.
#include <QImage>

namespace acsart {

enum class Kind { Girl, Magician, Robot };
enum class Prop { None, Book, Bulb, Shout, Sparkle };

struct Pose {
    double armL = 8;  // degrees from hanging down; positive swings the hand outwards
    double armR = 8;
    double mouth = 0;  // 0 a closed smile, 1 wide open
    bool blink = false;
    double lookX = 0;  // pupils, -1 left to 1 right
    double lookY = 0;  // pupils, -1 up to 1 down
    double tilt = 0;   // head tilt in degrees
    double bob = 0;    // the whole figure moves down by this many pixels
    double scale = 1;  // about the feet, for appearing and leaving
    double opacity = 1;
    Prop prop = Prop::None;
    double propPhase = 0;  // 0..1, how far the prop's own motion has gone
};

constexpr int kSize = 128;

QImage PaintFigure(Kind kind, const Pose& pose);

}  // namespace acsart
