#pragma once
// The definitions of the units file the battle carries, by their place in it (definitions are
// numbered from 1 in file order). The battle director sets up its levels with them.

namespace world {

inline constexpr int kDefHeavyTank = 1;    // EDF_HEAVYTANK
inline constexpr int kDefHeavyShell = 2;   // SHELL_HEAVY
inline constexpr int kDefUnitBuilder = 3;  // EDF_TANKBUILDER
inline constexpr int kDefBase = 4;         // EDF_BASE
inline constexpr int kDefBaseBuilder = 5;  // EDF_BASEBUILDER
inline constexpr int kDefPalmTree = 6;     // SCENERY_PALMTREE1
inline constexpr int kDefBoulder = 7;      // SCENERY_BOULDER1
inline constexpr int kDefLaserGun = 8;     // EDF_PAO

}  // namespace world
