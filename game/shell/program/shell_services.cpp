/*
 * Implements the shell's asset, message and sound services over the graphics and sound tables,
 * mostly by forwarding to the shell's free functions. The sprite queries all pass through Group,
 * which checks the sprite and group indexes first. An invalid sprite or group therefore gives 0
 * frames, an empty FrameInfo or false.
 */
#include "game/shell/program/shell_services.h"

namespace shell {

int ShellAssets::FindSprite(std::string_view name) const {
    return shell::FindSprite(graphics_, name);
}

int ShellAssets::FindPicture(std::string_view name) const {
    return shell::FindPicture(graphics_, name);
}

std::optional<int> ShellAssets::FindSoundByName(std::string_view name) const {
    return shell::FindSoundByName(sound_, name);
}

// A sprite is valid in slots 1 to size-1 when InUse. A group is valid from 1 up to the smaller of
// GroupCount and kMaxGroups; anything else returns null.
const SpriteFrameGroup* ShellAssets::Group(int sprite, int group) const {
    if (sprite < 1 || sprite >= static_cast<int>(graphics_.SpriteDefs.size()))
        return nullptr;
    const SpriteDef& s = graphics_.SpriteDefs[static_cast<size_t>(sprite)];
    if (!s.InUse || group < 1 || group > s.GroupCount || group > kMaxGroups)
        return nullptr;
    return &s.Groups[static_cast<size_t>(group)];
}

int ShellAssets::SpriteFrameCount(int sprite, int group) const {
    const SpriteFrameGroup* g = Group(sprite, group);
    return g ? g->FrameCount : 0;
}

world::AssetLookup::FrameInfo ShellAssets::SpriteFrame(int sprite, int group, int frame) const {
    const SpriteFrameGroup* g = Group(sprite, group);
    if (!g || frame < 1 || frame > g->FrameCount || frame > static_cast<int>(g->Frames.size()))
        return {};
    // Frames are numbered from 1 but stored from 0, so frame 1 reads Frames[0].
    const shell::SpriteFrame& f = g->Frames[static_cast<size_t>(frame - 1)];
    FrameInfo info;
    info.Duration = f.Duration;
    // A frame whose picture index is out of range keeps the default FrameInfo's width and height,
    // but still carries its duration.
    if (f.PicIndex >= 1 && f.PicIndex < static_cast<int>(graphics_.PicDefs.size())) {
        const PicDef& p = graphics_.PicDefs[static_cast<size_t>(f.PicIndex)];
        info.Width = p.Width;
        info.Height = p.Height;
    }
    return info;
}

bool ShellAssets::SpriteGroupRepeats(int sprite, int group) const {
    const SpriteFrameGroup* g = Group(sprite, group);
    return g && g->Repeats;
}

void ShellMessages::ShowMessage(const std::string& text) {
    messages_.ShowPlain(text);
}

std::optional<int> ShellSound::FindSoundByName(std::string_view name) {
    return shell::FindSoundByName(sound_, name);
}

// The volume argument is not passed on.
void ShellSound::PlayMusicSound(int index, int) {
    shell::PlayMusicSound(sound_, index);
}

void ShellSound::StopAllSounds() {
    shell::StopAllSounds(sound_);
}

void ShellSound::StartTurn() {
    shell::StartSoundTurn(sound_);
}

}  // namespace shell
