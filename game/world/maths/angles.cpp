/*
 * Plane geometry on whole degrees, where 0 points up the map and angles grow clockwise. GetAngle
 * gives an octant approximation of a bearing, GetDistance a rounded plane distance, and
 * PointAtAngle and RotatePoint read sine and minus-cosine from caller-supplied TrigTables instead
 * of computing them. TableIndex rounds an angle and folds it into the 361 table entries, so both
 * table readers stay inside the arrays for any angle.
 */
#include "game/world/maths/angles.h"

#include <cmath>

#include "platform/basic/vb.h"

namespace world {

namespace {

// Table index of a whole-degree angle. The tables cover 0..360; an angle outside is brought back
// into the circle rather than read past the table.
int TableIndex(double angle) {
    // 360 is kept as its own entry; 450 becomes 90 and -90 becomes -90 % 360 = -90, then 270.
    int index = static_cast<int>(vb::Round(angle));
    if (index < 0 || index > 360) {
        index %= 360;
        if (index < 0)
            index += 360;
    }
    return index;
}

}  // namespace

int GetAngle(double x1, double y1, double x2, double y2) {
    double dx = x2 - x1;
    double dy = y2 - y1;
    // A zero difference would divide by zero in the ratios below, so it counts as 1; equal points
    // then give 90 + 45 = 135.
    if (dx == 0)
        dx = 1;
    if (dy == 0)
        dy = 1;
    double angle = 0;
    // Right half: the larger of |dx| and |dy| picks the octant, e.g. (10, -20) takes the second
    // branch, 45 * 10 / 20 = 22.5, which rounds to 22.
    if (dx > 0) {
        const double e = -dy;
        if (dy > dx) {
            angle = 180 - 45 * dx / dy;
        } else if (e > dx) {
            angle = 45 * dx / e;
        } else {
            angle = 90 + 45 * dy / dx;
        }
    } else {
        // The left half mirrors the right half about 360, using u = -dx: (-10, 20) gives 360 -
        // (180 - 22.5) = 202.5, which rounds to 202.
        const double u = -dx;
        const double e = -dy;
        if (dy > u) {
            angle = 360 - (180 - 45 * u / dy);
        } else if (e > u) {
            angle = 360 - 45 * u / e;
        } else {
            angle = 360 - (90 + 45 * dy / u);
        }
    }
    return static_cast<int>(vb::Round(angle));
}

int AngleBetweenPoints(const Vector3& from, const Vector3& to) {
    return GetAngle(from.x, from.y, to.x, to.y);
}

int GetDistance(const Vector3& a, const Vector3& b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return static_cast<int>(vb::Round(std::sqrt(dx * dx + dy * dy)));
}

Vector3 PointAtAngle(const TrigTables& trig, const Vector3& origin, double angle, double zRaise,
                     double distance) {
    const int i = TableIndex(angle);
    return Vector3{static_cast<float>(origin.x + distance * trig.SinTable[i]),
                   static_cast<float>(origin.y + distance * trig.NegCosTable[i]),
                   static_cast<float>(origin.z + zRaise)};
}

Vector3 RotatePoint(const TrigTables& trig, const Vector3& point, const Vector3& origin, int angle) {
    const int i = TableIndex(angle);
    const float dx = point.x - origin.x;
    const float dy = point.y - origin.y;
    const double s = trig.SinTable[i];
    // Negating the stored minus-cosine gives the cosine back.
    const double c = -static_cast<double>(trig.NegCosTable[i]);
    // At 90, s = 1 and c is about 0, so the x and y offsets swap; at 360, c = 1 and x is mirrored,
    // so (10, 0) becomes (-10, 0).
    return Vector3{static_cast<float>(origin.x - dx * c + dy * s),
                   static_cast<float>(origin.y + dx * s - dy * c), 0.0f};
}

void WrapAngle(int& angle) {
    if (angle < 1)
        angle += 360;
    if (angle > 360)
        angle -= 360;
}

}  // namespace world
