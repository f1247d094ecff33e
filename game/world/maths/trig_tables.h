#pragma once
// Sine and minus-cosine by whole degree, 0 to 360. Every direction in the battle is a whole degree,
// so play never computes a sine: it reads these tables, filled once at start-up.
#include <array>

namespace world {

struct TrigTables {
    static constexpr int kEntries = 361;
    std::array<float, kEntries> SinTable{};
    std::array<float, kEntries> NegCosTable{};
};

// Entry i = Sin(i / (180 / 3.1415926)) and -Cos of the same, computed in double precision.
void InitTrigTables(TrigTables& tables);

}  // namespace world
