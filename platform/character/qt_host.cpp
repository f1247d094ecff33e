#include "platform/character/qt_host.h"

#include "platform/audio/mixer.h"
#include "platform/character/character_windows.h"

namespace agent {
namespace {

std::string LowerId(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

constexpr int kTickMs = 40;

}  // namespace

// ---- sound ----

MixerSoundPort::~MixerSoundPort() {
    StopWave();
}

int MixerSoundPort::PlayWave(const std::string& path) {
    StopWave();
    auto& mixer = audio::Mixer::Instance();
    if (!mixer.Open())
        return -1;
    if (channel_ < 0)
        channel_ = mixer.ReserveChannels(1);
    sound_ = audio::Sound::FromFile(path);
    if (!sound_ || !mixer.Play(channel_, *sound_)) {
        sound_.reset();
        return -1;
    }
    return sound_->DurationMs();
}

void MixerSoundPort::StopWave() {
    if (channel_ >= 0)
        audio::Mixer::Instance().Stop(channel_);
    sound_.reset();
}

// ---- one character ----

QtCharacter::QtCharacter(std::shared_ptr<const AcsCharacter> data, std::string id, Host&,
                         std::function<HostListener*()> listener)
    : data_(std::move(data)),
      id_(std::move(id)),
      model_(data_, sound_),
      window_(std::make_unique<CharacterWindow>()),
      balloon_(std::make_unique<BalloonWindow>()),
      listener_(std::move(listener)) {
    window_->onClick = [this](int button, int shift, QPoint g) {
        // Raised from inside a Qt mouse event: nothing may escape it.
        try {
            if (HostListener* l = listener_())
                l->Click(id_, button, shift, g.x(), g.y());
        } catch (...) {
        }
    };
    window_->onDrag = [this](QPoint topLeft) {
        model_.SetPosition(topLeft.x(), topLeft.y());
        Sync();
    };
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &QtCharacter::Tick);
    Sync();
}

QtCharacter::~QtCharacter() {
    timer_.stop();
    sound_.StopWave();
}

void QtCharacter::Retire() {
    timer_.stop();
    sound_.StopWave();
    window_->hide();
    balloon_->hide();
}

QWidget* QtCharacter::window() const {
    return window_.get();
}
QWidget* QtCharacter::balloonWindow() const {
    return balloon_.get();
}

void QtCharacter::Play(const std::string& animation) {
    model_.Play(animation);
    Kick();
}
void QtCharacter::Speak(const std::string& text, const std::string& wavFile) {
    model_.Speak(text, wavFile);
    Kick();
}
void QtCharacter::MoveTo(int x, int y) {
    model_.MoveTo(x, y);
    Kick();
}
void QtCharacter::Show() {
    model_.Show();
    Kick();
}
void QtCharacter::Hide() {
    model_.Hide();
    Kick();
}
void QtCharacter::Stop() {
    model_.Stop();
    Kick();
}
void QtCharacter::StopAll() {
    model_.StopAll();
    Kick();
}

void QtCharacter::Kick() {
    Sync();
    if (!timer_.isActive()) {
        clock_.start();
        timer_.start();
    }
}

void QtCharacter::Tick() {
    int ms = static_cast<int>(clock_.restart());
    model_.Advance(std::clamp(ms, 1, 500));
    Sync();
    if (!model_.Busy() && model_.Balloon().empty())
        timer_.stop();
}

void QtCharacter::Sync() {
    int img = model_.CurrentImage();
    window_->SetImage(img >= 0 ? &data_->images[static_cast<size_t>(img)] : nullptr);
    window_->move(model_.X(), model_.Y());
    if (model_.Visible() != window_->isVisible())
        window_->setVisible(model_.Visible());
    QString text = model_.Visible() ? QString::fromStdString(model_.Balloon()) : QString();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text != balloon_->text() || (!text.isEmpty() && !balloon_->isVisible()) ||
        (!text.isEmpty() && balloon_->isVisible() && window_->pos() != lastBalloonAnchor_)) {
        balloon_->ShowText(text, window_->geometry());
        lastBalloonAnchor_ = window_->pos();
    }
}

// ---- the host ----

QtHost::QtHost() = default;
QtHost::~QtHost() {
    loaded_.clear();
    graveyard_.clear();
}

bool QtHost::Load(const std::string& id, const std::string& file, std::string* error) {
    std::string why;
    std::optional<AcsCharacter> data = LoadAcs(file, &why);
    if (!data) {
        if (error)
            *error = why;
        return false;
    }
    Unload(id);
    auto shared = std::make_shared<const AcsCharacter>(std::move(*data));
    loaded_[LowerId(id)] = std::make_unique<QtCharacter>(shared, id, *this, [this] { return listener_; });
    return true;
}

void QtHost::Unload(const std::string& id) {
    auto it = loaded_.find(LowerId(id));
    if (it == loaded_.end())
        return;
    Bury(std::move(it->second));
    loaded_.erase(it);
}

void QtHost::Bury(std::unique_ptr<QtCharacter> c) {
    c->Retire();
    graveyard_.push_back(std::move(c));
    QTimer::singleShot(0, &guard_, [this] { graveyard_.clear(); });
}

Character* QtHost::Find(const std::string& id) {
    return FindQt(id);
}

QtCharacter* QtHost::FindQt(const std::string& id) {
    auto it = loaded_.find(LowerId(id));
    return it == loaded_.end() ? nullptr : it->second.get();
}

void QtHost::FireCommand(const std::string& name) {
    try {
        if (listener_)
            listener_->Command(name);
    } catch (...) {
    }
}

}  // namespace agent
