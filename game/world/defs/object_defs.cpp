/*
 * Reads the units data file block by block into the world's definition table. Each line's value is
 * taken by its position in the block and converted according to the attribute it lands on. Sprite,
 * picture, imprint and sound names become lookups, behaviour and explosion names become codes, and
 * everything else becomes a rounded number. One DefinitionReader lives for a whole load, so the
 * remembered behaviour, explosion and side codes carry from one block into the next. It also keeps
 * deploy and weapon class names as text until ResolveReferences runs after the last block, when
 * every class can be found.
 */
#include "game/world/defs/object_defs.h"

#include <array>
#include <optional>
#include <string>

#include "game/world/defs/object_imprints.h"
#include "platform/basic/vb.h"
#include "platform/text/data_line.h"

namespace world {

namespace {

// A linear, exact, case-sensitive match. nullopt lets the caller keep its carried-over code.
std::optional<int> BehaviourCode(std::string_view text) {
    static constexpr std::pair<std::string_view, int> kCodes[] = {
        {"-NONE-", kBehaviourNone},
        {"BEHAVIORMODE_INANIMATE", kBehaviourInanimate},
        {"BEHAVIORMODE_BUILDING", kBehaviourBuilding},
        {"BEHAVIORMODE_SOLDIER", kBehaviourSoldier},
        {"BEHAVIORMODE_SHIP", kBehaviourShip},
        {"BEHAVIORMODE_TANK", kBehaviourTank},
        {"BEHAVIORMODE_AIRCRAFT", kBehaviourAircraft},
        {"BEHAVIORMODE_SPACECRAFT", kBehaviourSpacecraft},
        {"BEHAVIORMODE_WEAPON", kBehaviourWeapon},
        {"BEHAVIORMODE_PAO", kBehaviourPao},
    };
    for (const auto& [name, code] : kCodes) {
        if (text == name)
            return code;
    }
    return std::nullopt;
}

std::optional<int> ExplosionCode(std::string_view text) {
    static constexpr std::string_view kNames[] = {
        "EXPLODETYPE_BULLET", "EXPLODETYPE_SHELL",           "EXPLODETYPE_BOMB",
        "EXPLODETYPE_FIRE",   "EXPLODETYPE_ELECTROMAGNETIC", "EXPLODETYPE_RADIATION",
    };
    // Codes are list positions plus one: EXPLODETYPE_BULLET gives 1, EXPLODETYPE_SHELL 2 and
    // EXPLODETYPE_BOMB 3. 0 is never returned, so the reader's starting 0 means no name recognised
    // yet.
    for (int i = 0; i < 6; ++i) {
        if (text == kNames[i])
            return i + 1;
    }
    return std::nullopt;
}

// A stored whole number: the leading number of the text rounded half to even; a number beyond the
// 32-bit range leaves the field as it was.
void StoreNumber(int32_t& field, std::string_view text) {
    const double value = vb::Val(text);
    // Out-of-range values are dropped before rounding. The negated comparison also drops NaN. For
    // example, "99999999999" returns here and the field keeps its value.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return;
    const int64_t rounded = vb::Round(value);
    // Rounding can still cross the bound: 2147483647.5 rounds half to even to 2147483648, so the
    // rounded value is checked again.
    if (rounded < INT32_MIN || rounded > INT32_MAX)
        return;
    field = static_cast<int32_t>(rounded);
}

// Holds the state of one load: the line source, the last recognised behaviour, explosion and side,
// and the deploy and weapon class names by definition number for the later resolve pass.
class DefinitionReader {
public:
    DefinitionReader(World& w, text::LineReader& in) : w_(w), in_(in) {}

    // Reads the 110 lines after a block opener into definition n. False when the text ends first.
    bool Read(int n) {
        ObjectDef& d = w_.ObjectDefs[n];
        // The read order is fixed: class, name, type line, then kAbilityCount ability lines and
        // kAttributeCount attribute lines. An early end of text keeps whatever fields were already
        // filled.
        std::string value;
        if (!NextValue(value))
            return false;
        d.ObjClass = value;
        if (!NextValue(value))
            return false;
        d.ObjName = value;
        if (!NextValue(value))
            return false;
        d.Behaviour = Behaviour(value);
        for (int k = 1; k <= kAbilityCount; ++k) {
            if (!NextValue(value))
                return false;
            d.Abilities[k] = vb::IsTrue(value);
        }
        for (int k = 1; k <= kAttributeCount; ++k) {
            if (!NextValue(value))
                return false;
            StoreAttribute(n, k, value);
        }
        return true;
    }

    // Definition references are resolved once every class is known.
    void ResolveReferences(int count) {
        for (int k = 1; k <= count; ++k) {
            ObjectDef& d = w_.ObjectDefs[k];
            // FindObjectDef only searches up to ObjectDefCount, so this pass depends on the count
            // being set first. A name matching no class stores kNoObjectDef.
            d.Attributes[attribute::kDeployObject] = FindObjectDef(w_, deployText_[k]);
            d.Attributes[attribute::kDefaultWeaponObject] = FindObjectDef(w_, weaponText_[k]);
        }
    }

private:
    bool NextValue(std::string& value) {
        std::string line;
        if (!in_.ReadLine(line))
            return false;
        // Only the text after the first blank is kept and the key is never checked, so a misplaced
        // line fills whichever field sits at its position.
        value = text::LineValue(line);
        return true;
    }

    // Type and build-type lines share one memory of the last behaviour recognised.
    int Behaviour(std::string_view text) {
        // An unrecognised name returns the previous code, which is 0 until the first recognised
        // name in this load.
        if (auto code = BehaviourCode(text))
            lastBehaviour_ = *code;
        return lastBehaviour_;
    }

    int FindSprite(std::string_view name) const { return w_.Services.assets->FindSprite(name); }
    int FindPicture(std::string_view name) const { return w_.Services.assets->FindPicture(name); }

    void StoreAttribute(int n, int k, const std::string& value) {
        ObjectDef& d = w_.ObjectDefs[n];
        int32_t& field = d.Attributes[k];
        switch (k) {
            case attribute::kSprite:
            case attribute::kTopSprite:
                field = FindSprite(value);
                break;
            case attribute::kExplosionType:
                if (auto code = ExplosionCode(value))
                    lastExplosion_ = *code;
                field = lastExplosion_;
                break;
            case attribute::kExplosionSprite:
                // A sprite that is not found gives 0, which draws nothing.
                if (value == "-Nothing-") {
                    field = kNoSprite;
                } else {
                    const int sprite = FindSprite(value);
                    // A lookup miss is turned into 0, so only the literal -Nothing- stores
                    // kNoSprite.
                    field = sprite == kNoSprite ? 0 : sprite;
                }
                break;
            case attribute::kObjectBuildType:
                field = Behaviour(value);
                break;
            case attribute::kDirectionAmount:
                StoreNumber(field, value);
                // A zero amount skips the division and leaves DegPerFrame[1] as it was, though the
                // half value is still rewritten. For example, 16 directions give 22.5 and 11.25.
                if (field != 0)
                    d.DegPerFrame[1] = static_cast<float>(360.0 / field);
                d.DegPerFrame[2] = d.DegPerFrame[1] / 2;
                break;
            case attribute::kSoundGroup:
                // An empty value sets the gate to 0 and loads nothing. Any other text, even one
                // that matches no sound, sets -1 and fills the four event slots.
                if (value.empty()) {
                    field = 0;
                } else {
                    field = -1;
                    LoadEntitySounds(w_, n, value);
                }
                break;
            case attribute::kSide:
                // Any value other than EDF keeps the last side recognised, which is 0 until the
                // first EDF.
                if (value == "EDF")
                    lastSide_ = 1;
                field = lastSide_;
                break;
            case attribute::kMapImprint:
                field = FindImprint(w_, value);
                break;
            case attribute::kDeployObject:
                // Kept as text only; the attribute is written by ResolveReferences, so a block may
                // name a class that comes later in the file.
                deployText_[n] = value;
                break;
            case attribute::kDefaultWeaponObject:
                weaponText_[n] = value;
                break;
            case attribute::kBuildPicture:
            case attribute::kShadowPic:
                field = FindPicture(value);
                break;
            case attribute::kTopDirectionAmount:
                StoreNumber(field, value);
                // The top amount is always stored, but degrees are derived only when the
                // bisected-body ability, read earlier in the same block, is set.
                if (d.Abilities[ability::kBodyIsBisected]) {
                    if (field != 0)
                        d.DegPerFrame[3] = static_cast<float>(360.0 / field);
                    d.DegPerFrame[4] = d.DegPerFrame[3] / 2;
                }
                break;
            default:
                StoreNumber(field, value);
                break;
        }
    }

    World& w_;
    text::LineReader& in_;
    int lastBehaviour_ = 0;
    int lastExplosion_ = 0;
    int lastSide_ = 0;
    // Sized kMaxObjectDefs + 1 so that definition numbers 1..kMaxObjectDefs index the array
    // directly.
    std::array<std::string, kMaxObjectDefs + 1> deployText_;
    std::array<std::string, kMaxObjectDefs + 1> weaponText_;
};

}  // namespace

void LoadObjectDefinitions(World& w, text::LineReader& units) {
    // Clearing first means a shorter file leaves nothing from an earlier load behind.
    w.ObjectDefs = {};
    w.ObjectDefCount = 0;
    DefinitionReader reader(w, units);
    int n = 0;
    std::string line;
    // Only the key is compared, so an opener may carry text after its blank. Lines outside blocks
    // are skipped.
    while (units.ReadLine(line)) {
        const std::string key = text::LineKey(line);
        if (key == "[ENDOFFILE]")
            break;
        if (key != "[OBJECTDEFSTART]")
            continue;
        // Checked at the 101st opener, so a file of exactly 100 blocks shows no message.
        if (n == kMaxObjectDefs) {
            w.Services.messages->ShowMessage(std::string(kUnitsFile) +
                                             "中的对象定义超过100个,只使用前100个。");
            break;
        }
        ++n;
        // n is raised before reading, so a block cut short still counts and keeps its partial
        // fields.
        if (!reader.Read(n))
            break;
    }
    w.ObjectDefCount = n;
    // Runs after the count is set, because FindObjectDef is bounded by it.
    reader.ResolveReferences(n);
}

void LoadEntitySounds(World& w, int def, std::string_view group) {
    if (def < 1 || def > kMaxObjectDefs)
        return;
    static constexpr std::string_view kEvents[] = {".Fire", ".Explode", ".Spawn", ".BuildObject"};
    ObjectDef& d = w.ObjectDefs[def];
    for (int i = 0; i < 4; ++i) {
        const auto sound = w.Services.assets->FindSoundByName(std::string(group) + std::string(kEvents[i]));
        // Slots kSoundFire to kSoundFire + 3 follow the order of kEvents.
        d.Sounds[kSoundFire + i] = sound ? *sound : kNoSound;
    }
}

int FindObjectDef(const World& w, std::string_view objClass) {
    // Bounded by both the count and the table size. The first match wins, so a duplicated class
    // resolves to its earlier block.
    for (int k = 1; k <= w.ObjectDefCount && k <= kMaxObjectDefs; ++k) {
        if (w.ObjectDefs[k].ObjClass == objClass)
            return k;
    }
    return kNoObjectDef;
}

}  // namespace world
