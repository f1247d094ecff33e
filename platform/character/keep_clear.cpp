/*
 * Finds where the figure's rectangle should stand so that no dialog frame overlaps it. Candidate x
 * and y values come from the figure's own corner and from places just beside each dialog's edges,
 * gap included, and every pairing of a candidate x with a candidate y is tried. The nearest
 * pairing that lies fully on the screen and overlaps nothing wins. Failing that, each pairing is
 * clamped onto the screen and the one with the least covered area wins, with ties going to the
 * nearer one.
 */
#include "platform/character/keep_clear.h"

#include <algorithm>
#include <limits>

namespace agent {
namespace {

bool Covers(const QRect& figure, const std::vector<QRect>& dialogs) {
    return std::any_of(dialogs.begin(), dialogs.end(), [&](const QRect& d) { return d.intersects(figure); });
}

// A disjoint dialog yields an empty intersection and adds nothing; where dialogs overlap each
// other, that area counts once per dialog.
qint64 CoveredArea(const QRect& figure, const std::vector<QRect>& dialogs) {
    qint64 area = 0;
    for (const QRect& d : dialogs) {
        const QRect i = d.intersected(figure);
        area += static_cast<qint64>(i.width()) * i.height();
    }
    return area;
}

}  // namespace

QPoint KeepClear(const QRect& figure, const std::vector<QRect>& dialogs, const QRect& screen) {
    if (!Covers(figure, dialogs))
        return figure.topLeft();

    // Every corner the figure could take beside a dialog's edge, keeping the other coordinate
    // where it was sent or beside another dialog's edge.
    std::vector<int> xs{figure.left()}, ys{figure.top()};
    for (const QRect& d : dialogs) {
        // With a dialog's left edge at 300 and a figure 128 wide, x is 168, so the figure's right
        // edge at 295 ends four pixels before the dialog.
        xs.push_back(d.left() - kKeepClearGap - figure.width());
        xs.push_back(d.right() + 1 + kKeepClearGap);
        ys.push_back(d.top() - kKeepClearGap - figure.height());
        ys.push_back(d.bottom() + 1 + kKeepClearGap);
    }
    auto distance = [&](int x, int y) {
        // Squared distance, computed in 64 bits so large coordinates cannot overflow.
        const qint64 dx = x - figure.left(), dy = y - figure.top();
        return dx * dx + dy * dy;
    };

    QPoint best = figure.topLeft();
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (int x : xs) {
        for (int y : ys) {
            const QRect r(QPoint(x, y), figure.size());
            if (!screen.contains(r) || Covers(r, dialogs))
                continue;
            if (const qint64 d = distance(x, y); d < bestDistance) {
                bestDistance = d;
                best = r.topLeft();
            }
        }
    }
    // bestDistance keeps its initial value only when no pairing passed both tests.
    if (bestDistance != std::numeric_limits<qint64>::max())
        return best;

    // No free place on the screen: the place on the screen that covers the least.
    qint64 leastCovered = std::numeric_limits<qint64>::max();
    for (int x : xs) {
        for (int y : ys) {
            QRect r(QPoint(x, y), figure.size());
            // The max keeps the clamp valid when the figure is larger than the screen, leaving it
            // at the screen's left or top.
            r.moveLeft(
                std::clamp(r.left(), screen.left(), std::max(screen.left(), screen.right() + 1 - r.width())));
            r.moveTop(
                std::clamp(r.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - r.height())));
            const qint64 covered = CoveredArea(r, dialogs);
            if (covered < leastCovered ||
                (covered == leastCovered && distance(r.left(), r.top()) < distance(best.x(), best.y()))) {
                leastCovered = covered;
                best = r.topLeft();
            }
        }
    }
    return best;
}

}  // namespace agent
