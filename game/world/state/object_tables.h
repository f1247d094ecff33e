#pragma once
// The object definitions and footprints every battle object is made from. Definitions are numbered
// from 1 in the order of the units data file; abilities and attributes are numbered by their line
// order in a definition block (index 0 is never filled).
#include <array>
#include <cstdint>
#include <string>

namespace world {

// Result of a definition or sprite look-up that found nothing.
inline constexpr int kNoObjectDef = -999;
inline constexpr int kNoSprite = -999;
inline constexpr int kNoPicture = -1;
inline constexpr int kNoSound = -1;

inline constexpr int kMaxObjectDefs = 100;
inline constexpr int kMaxObjectImprints = 80;
inline constexpr int kAbilityCount = 55;
inline constexpr int kAttributeCount = 52;
inline constexpr int kImprintSide = 10;

// Behaviour modes (the OBJTYPECLASS and OBJECTBUILDTYPE values).
enum Behaviour : int {
    kBehaviourNone = -1,
    kBehaviourInanimate = 0,
    kBehaviourBuilding = 1,
    kBehaviourSoldier = 2,
    kBehaviourShip = 3,
    kBehaviourTank = 4,
    kBehaviourAircraft = 5,
    kBehaviourSpacecraft = 6,
    kBehaviourWeapon = 7,
    kBehaviourPao = 8,  // the laser gun of the word battle
};

// Ability numbers (index into ObjectDef::Abilities).
namespace ability {
enum : int {
    kMoves = 1,
    kFlies,
    kCanLandOnGround,
    kShoots,
    kHarvests,
    kCarriesPeople,
    kPanics,
    kRepairable,
    kSelfHealing,
    kCrawls,
    kRetreats,
    kGetsPowerUps,
    kReliesOnElectricity,
    kReachesTargetInstantly,
    kUnlimitedAmmo,
    kFiresDouble,
    kLeavesSparkleTrail,
    kBleedsWhenHit,
    kThrowsMetalWhenHit,
    kThrowsBloodAtDeath,
    kThrowsMetalAtDeath,
    kProcessesMaterials,
    kRepairsVehicles,
    kRepairsPeople,
    kAircraftPad,
    kNavalDock,
    kRessurects,
    kLeavesWreckage,
    kSelectable,
    kFollowsTarget,
    kReliesOnStrength,
    kCanBecomeInvisible,
    kEntersBuildings,
    kIsPhysical,
    kGettable,
    kHittable,
    kInfectable,
    kAffectedByDisease,
    kCombustuble,
    kExplodesWithFire,
    kDeploys,
    kBuilds,
    kBuildable,
    kCanBeDamaged,
    kBodyIsBisected,
    kThrowsSparklesAtCollide,
    kFramesShooting,
    kSplashesWater,
    kHasDna,
    kEmotions,
    kLeader,
    kShootsLightningOnBuild,
    kRequiresTraction,
    kUsesInertia,
    kHasShadow,
};
static_assert(kHasShadow == kAbilityCount);
}  // namespace ability

// Attribute numbers (index into ObjectDef::Attributes).
namespace attribute {
enum : int {
    kSprite = 1,
    kSize,
    kLengthX,
    kLengthY,
    kLengthZ,
    kMaxSpeed,
    kBulletArmor,
    kShellArmor,
    kBombArmor,
    kFireArmor,
    kElectromagneticArmor,
    kRadiationArmor,
    kMaxAmmo,
    kExplosionType,
    kExplosionIntensity,
    kExplosionRadius,
    kExplosionSprite,
    kPowerRequired,
    kObjectBuildType,
    kCost,
    kHealth,
    kWeight,
    kAccuracy,
    kStrength,
    kShootRadius,
    kMinimumShootRadius,
    kDirectionAmount,
    kSightRadius,
    kSoundGroup,
    kSide,
    kGettablePowerUpType,
    kMapImprint,
    kSpritePositionX,
    kSpritePositionY,
    kCombustionTemperature,
    kDeployObject,
    kTechLevel,
    kBuildPicture,
    kTopSprite,
    kTopDirectionAmount,
    kTopSpritePositionX,
    kTopSpritePositionY,
    kBuildAtFrame,
    kRequiredBeforeBuild,
    kImportance,
    kEnginePower,
    kTurnSpeed,
    kShadowPic,
    kWeaponX,
    kWeaponY,
    kDefaultWeaponObject,
    kWeaponChargeTime,
};
static_assert(kWeaponChargeTime == kAttributeCount);
}  // namespace attribute

// Event sounds of a definition (index into ObjectDef::Sounds).
enum EntitySound : int { kSoundFire = 1, kSoundExplode = 2, kSoundSpawn = 3, kSoundBuildObject = 4 };

struct ObjectDef {
    // 1: degrees per body direction frame, 2: half of it; 3 and 4 the same for the top sprite.
    std::array<float, 5> DegPerFrame{};
    int Behaviour = 0;
    std::string ObjClass;  // the key by which definitions refer to each other
    std::string ObjName;   // display name
    std::array<bool, kAbilityCount + 1> Abilities{};
    std::array<int32_t, kAttributeCount + 1> Attributes{};
    int PlacementImprint = 0;      // never filled: always 0
    std::array<int, 11> Sounds{};  // sound table entries by EntitySound; -1 = none

    bool Has(int abilityNumber) const { return Abilities[abilityNumber]; }
    int32_t Attr(int attributeNumber) const { return Attributes[attributeNumber]; }
};

// A named 10 x 10 footprint; cell (i, j), both 1 to 10, lies over tile (x - 5 + i, y - 5 + j) of an
// object standing on tile (x, y).
struct ObjectImprint {
    std::string Name;
    std::array<std::array<bool, kImprintSide + 1>, kImprintSide + 1> Cells{};
};

using ObjectDefTable = std::array<ObjectDef, kMaxObjectDefs + 1>;
using ObjectImprintTable = std::array<ObjectImprint, kMaxObjectImprints + 1>;

}  // namespace world
