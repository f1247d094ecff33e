#pragma once
// Directions and distances on the map. Angles are whole degrees: 0 (and 360) towards the top of
// the map, 90 to the right, growing clockwise on screen. The point at angle a and distance d from
// (x, y) is (x + d * Sin(a), y - d * Cos(a)).
#include "game/world/maths/trig_tables.h"
#include "game/world/maths/vector3.h"

namespace world {

// Bearing from (x1, y1) towards (x2, y2): an octant approximation, linear in the ratio of the
// smaller to the larger difference. A zero difference counts as 1, so equal points give 135.
int GetAngle(double x1, double y1, double x2, double y2);
int AngleBetweenPoints(const Vector3& from, const Vector3& to);

// Distance in the x-y plane, rounded to the nearest whole number (halves to even).
int GetDistance(const Vector3& a, const Vector3& b);

// The point at `angle` (rounded to a whole degree) and `distance` from origin, raised by zRaise.
Vector3 PointAtAngle(const TrigTables& trig, const Vector3& origin, double angle, double zRaise,
                     double distance);

// Turns the offset of point from origin by angle, the way the weapon code expects: for 90 the two
// offsets swap, and an offset straight below the origin lands where PointAtAngle puts it. z is 0.
Vector3 RotatePoint(const TrigTables& trig, const Vector3& point, const Vector3& origin, int angle);

// Brings an angle towards 1..360 with one correction each way: below 1 adds 360, then above 360
// takes 360 off (so -400 becomes -40).
void WrapAngle(int& angle);

// The wrapped value in the argument's own type: below 1 adds 360, above 360 takes 360 off.
template <typename T>
T WrapAngleVar(T angle) {
    if (angle < 1)
        return angle + 360;
    if (angle > 360)
        return angle - 360;
    return angle;
}

}  // namespace world
