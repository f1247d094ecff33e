#pragma once
// Where the character stands so that it covers no dialog: the place it was sent to when that
// covers nothing, else the nearest place just outside the dialogs in its way, on the side it
// was closest to, and on the screen.
#include <QPoint>
#include <QRect>

#include <vector>

namespace agent {

// The space left between the character and a dialog it was moved away from.
inline constexpr int kKeepClearGap = 4;

// figure: the character's rectangle where it was sent; dialogs: the showing dialogs' frames;
// screen: the area the character may be moved within. Returns the top-left corner to use.
QPoint KeepClear(const QRect& figure, const std::vector<QRect>& dialogs, const QRect& screen);

}  // namespace agent
