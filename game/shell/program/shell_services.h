#pragma once
// The shell's tables as the world and the interface see them: look-ups by name in the sprite,
// picture and sound tables, the message box, and the sound controls.
#include "game/shell/graphics/graphics_tables.h"
#include "game/shell/menus/ui_context.h"
#include "game/shell/sound/sound_effects.h"
#include "game/world/state/services.h"
#include "platform/messages/messages.h"

namespace shell {

class ShellAssets final : public world::AssetLookup {
public:
    ShellAssets(const GraphicsTables& graphics, const SoundState& sound)
        : graphics_(graphics), sound_(sound) {}
    int FindSprite(std::string_view name) const override;
    int FindPicture(std::string_view name) const override;
    std::optional<int> FindSoundByName(std::string_view name) const override;
    int SpriteFrameCount(int sprite, int group) const override;
    FrameInfo SpriteFrame(int sprite, int group, int frame) const override;
    bool SpriteGroupRepeats(int sprite, int group) const override;

private:
    const SpriteFrameGroup* Group(int sprite, int group) const;

    const GraphicsTables& graphics_;
    const SoundState& sound_;
};

// The world's messages, shown as plain boxes.
class ShellMessages final : public world::MessageSink {
public:
    explicit ShellMessages(messages::MessageService& messages) : messages_(messages) {}
    void ShowMessage(const std::string& text) override;

private:
    messages::MessageService& messages_;
};

// The entities' sounds, played through the sound ring while the battle's sound is on; each file
// at most once a turn.
class ShellEntitySounds final : public world::SoundLink {
public:
    ShellEntitySounds(SoundState& sound, const bool& soundOn) : sound_(sound), soundOn_(soundOn) {}
    void PlaySound(int sound) override { shell::PlayEventSound(sound_, soundOn_, sound); }

private:
    SoundState& sound_;
    const bool& soundOn_;
};

class ShellSound final : public SoundControl {
public:
    explicit ShellSound(SoundState& sound) : sound_(sound) {}
    std::optional<int> FindSoundByName(std::string_view name) override;
    void PlayMusicSound(int index, int volume) override;
    void StopAllSounds() override;
    void StartTurn() override;

private:
    SoundState& sound_;
};

}  // namespace shell
