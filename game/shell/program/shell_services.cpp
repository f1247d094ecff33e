#include "game/shell/program/shell_services.h"

#include "trainer/core/messages.h"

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

int ShellAssets::SpriteFrameCount(int sprite, int group) const {
    if (sprite < 1 || sprite >= static_cast<int>(graphics_.SpriteDefs.size()))
        return 0;
    const SpriteDef& s = graphics_.SpriteDefs[static_cast<size_t>(sprite)];
    if (!s.InUse || group < 1 || group > s.GroupCount || group > kMaxGroups)
        return 0;
    return s.Groups[static_cast<size_t>(group)].FrameCount;
}

void ShellMessages::ShowMessage(const std::string& text) {
    trainer::Messages().ShowPlain(text);
}

std::optional<int> ShellSound::FindSoundByName(std::string_view name) {
    return shell::FindSoundByName(sound_, name);
}

void ShellSound::PlayMusicSound(int index, int) {
    shell::PlayMusicSound(sound_, index);
}

void ShellSound::StopAllSounds() {
    shell::StopAllSounds(sound_);
}

}  // namespace shell
