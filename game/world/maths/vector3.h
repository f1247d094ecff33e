#pragma once
// A position in map pixels or tiles (z is the height), or a screen point whose z is not used.

namespace world {

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    friend bool operator==(const Vector3&, const Vector3&) = default;
};

}  // namespace world
