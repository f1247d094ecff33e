#pragma once
// The character host on the desktop: each loaded character stands in a frameless, always-on-top,
// shaped and translucent window that never takes the keyboard focus and has no taskbar entry, with
// its speech balloon in a second such window. Wave files play through the mixer.
//
// The character never hides a dialog: where it is sent onto a showing dialog (or a dialog opens
// over it) it stands just outside that dialog instead, and goes back when the dialog has gone.
// The learner can drag it while a modal dialog is open.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <map>
#include <memory>

#include "platform/character/character_model.h"
#include "platform/character/host.h"

namespace audio {
class Mixer;
class Sound;
}  // namespace audio

namespace agent {

class CharacterWindow;
class BalloonWindow;

// Plays wave files on a channel of its own of the mixer it is given.
class MixerSoundPort : public SoundPort {
public:
    explicit MixerSoundPort(audio::Mixer& mixer);
    ~MixerSoundPort() override;
    MixerSoundPort(const MixerSoundPort&) = delete;
    MixerSoundPort& operator=(const MixerSoundPort&) = delete;
    int PlayWave(const std::string& path) override;
    void StopWave() override;

private:
    audio::Mixer& mixer_;
    int channel_ = -1;
    std::unique_ptr<audio::Sound> sound_;
};

class QtCharacter : public QObject, public Character {
    Q_OBJECT
public:
    // Plays its wave files through mixer.
    QtCharacter(std::shared_ptr<const AcsCharacter> data, std::string id, Host& host, audio::Mixer& mixer,
                std::function<HostListener*()> listener);
    ~QtCharacter() override;
    // Takes the windows off the screen and silences the character before it is freed.
    void Retire();

    void Play(const std::string& animation) override;
    void Speak(const std::string& text, const std::string& wavFile = {}) override;
    void MoveTo(int x, int y) override;
    void Show() override;
    void Hide() override;
    void Stop() override;
    void StopAll() override;
    bool Visible() const override { return model_.Visible(); }
    std::string Name() const override { return data_->name; }
    int Width() const override { return data_->width; }
    int Height() const override { return data_->height; }
    std::vector<std::string> Animations() const override { return data_->AnimationNames(); }

    const CharacterModel& model() const { return model_; }
    QWidget* window() const;
    QWidget* balloonWindow() const;
    // Places the windows again (a dialog showed, moved or went).
    void Sync();

private:
    void Tick();
    void Kick();
    QPoint Placed(const std::vector<QRect>& dialogs) const;

    std::shared_ptr<const AcsCharacter> data_;
    std::string id_;
    MixerSoundPort sound_;
    CharacterModel model_;
    std::unique_ptr<CharacterWindow> window_;
    std::unique_ptr<BalloonWindow> balloon_;
    std::function<HostListener*()> listener_;
    QTimer timer_;
    QElapsedTimer clock_;
    QPoint lastBalloonAnchor_;
    std::vector<QRect> lastDialogs_;
    bool dragging_ = false;
};

class QtHost : public Host {
public:
    // The characters play their wave files through mixer.
    explicit QtHost(audio::Mixer& mixer);
    ~QtHost() override;
    bool Load(const std::string& id, const std::string& file, std::string* error) override;
    void Unload(const std::string& id) override;
    Character* Find(const std::string& id) override;
    QtCharacter* FindQt(const std::string& id);
    // Frees unloaded characters now (otherwise done on the next turn of the event loop).
    void CollectGarbage() { graveyard_.clear(); }
    // Raises the Command event (the host has no command menu of its own).
    void FireCommand(const std::string& name);

private:
    void Bury(std::unique_ptr<QtCharacter> c);

    audio::Mixer& mixer_;
    std::map<std::string, std::unique_ptr<QtCharacter>> loaded_;  // by lower-cased ID
    // Unloaded characters wait here until control is back in the event loop, since an unload can
    // come from inside one of the character's own mouse events.
    std::vector<std::unique_ptr<QtCharacter>> graveyard_;
    QObject guard_;
    // Watches the application's dialogs showing, moving and closing.
    std::unique_ptr<QObject> dialogWatch_;
};

// The frames of the dialogs (message boxes, file dialogs, every QDialog) showing now.
std::vector<QRect> ShowingDialogs();

}  // namespace agent
