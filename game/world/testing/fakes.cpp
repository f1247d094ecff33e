/*
 * Answers the world's asset look-ups from maps that a test fills in. Each finder returns the
 * stored value, or a fixed not-found answer on a miss: kNoSprite, kNoPicture, an empty optional,
 * zero frames, a default FrameInfo or false. Only FindSprite keeps a record of the names it was
 * asked for.
 */
#include "game/world/testing/fakes.h"

#include "game/world/state/object_tables.h"

namespace world::testing {

int FakeAssets::FindSprite(std::string_view name) const {
    // Logged before the look-up, so names that miss are recorded too. The vector is mutable so
    // that this const method can append to it.
    spriteQueries.emplace_back(name);
    auto it = sprites.find(name);
    return it == sprites.end() ? kNoSprite : it->second;
}

int FakeAssets::FindPicture(std::string_view name) const {
    auto it = pictures.find(name);
    return it == pictures.end() ? kNoPicture : it->second;
}

std::optional<int> FakeAssets::FindSoundByName(std::string_view name) const {
    auto it = sounds.find(name);
    if (it == sounds.end())
        return std::nullopt;
    return it->second;
}

int FakeAssets::SpriteFrameCount(int sprite, int group) const {
    auto it = frameCounts.find({sprite, group});
    return it == frameCounts.end() ? 0 : it->second;
}

AssetLookup::FrameInfo FakeAssets::SpriteFrame(int sprite, int group, int frame) const {
    auto it = frames.find({sprite, group, frame});
    return it == frames.end() ? FrameInfo{} : it->second;
}

bool FakeAssets::SpriteGroupRepeats(int sprite, int group) const {
    return repeatingGroups.count({sprite, group}) > 0;
}

}  // namespace world::testing
