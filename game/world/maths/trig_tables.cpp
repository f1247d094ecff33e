/*
 * Fills both tables for each whole degree from i / (180 / 3.1415926) radians, computing in double
 * and storing as float.
 */
#include "game/world/maths/trig_tables.h"

#include <cmath>

namespace world {

void InitTrigTables(TrigTables& tables) {
    const double degreesPerRadian = 180.0 / 3.1415926;
    for (int i = 0; i < TrigTables::kEntries; ++i) {
        tables.SinTable[i] = static_cast<float>(std::sin(i / degreesPerRadian));
        tables.NegCosTable[i] = static_cast<float>(-std::cos(i / degreesPerRadian));
    }
}

}  // namespace world
