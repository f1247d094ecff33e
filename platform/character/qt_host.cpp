/*
 * Runs characters on the desktop. QtHost keeps each loaded QtCharacter by lower-cased ID, and each
 * character advances its CharacterModel on a 40 ms timer. Sync mirrors the model into the figure
 * window and the balloon window, moves the figure off any showing dialog through KeepClear, and
 * lays the balloon out around those dialogs. An application-wide event filter re-syncs every
 * loaded character when a dialog shows, hides, moves or resizes. Unloaded characters are retired
 * at once but freed only on a later turn of the event loop.
 */
#include "platform/character/qt_host.h"

#include <QApplication>
#include <QScreen>

#include "platform/audio/mixer.h"
#include "platform/character/character_windows.h"
#include "platform/character/keep_clear.h"

namespace agent {
namespace {

std::string LowerId(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Tick period; the time actually elapsed is measured separately and passed to the model.
constexpr int kTickMs = 40;

bool IsDialog(const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    // Only Dialog and Sheet windows count, so the character windows themselves, which are Tool
    // windows, are never avoided.
    return type == Qt::Dialog || type == Qt::Sheet;
}

// Calls back when a dialog shows, moves, changes size or goes; once at once, and once more when
// control is back in the event loop, since a dialog's frame can settle after its events.
class DialogWatch : public QObject {
public:
    explicit DialogWatch(std::function<void()> changed) : changed_(std::move(changed)) {
        // Installed on the application object, the filter sees events for every object, so an
        // application object must exist before construction.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::WindowStateChange:
                break;
            default:
                return false;
        }
        if (!watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow() || !IsDialog(w))
            return false;
        changed_();
        // pending_ collapses a burst of events into one deferred call. Using this object as the
        // timer's context drops that call if the watch is destroyed first.
        if (!pending_) {
            pending_ = true;
            QTimer::singleShot(0, this, [this] {
                pending_ = false;
                changed_();
            });
        }
        // Events are always let through to their targets.
        return false;
    }

private:
    std::function<void()> changed_;
    bool pending_ = false;
};

}  // namespace

std::vector<QRect> ShowingDialogs() {
    std::vector<QRect> frames;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isMinimized() && IsDialog(w))
            frames.push_back(w->frameGeometry());
    return frames;
}

// ---- sound ----

MixerSoundPort::MixerSoundPort(audio::Mixer& mixer) : mixer_(mixer) {}

MixerSoundPort::~MixerSoundPort() {
    StopWave();
}

int MixerSoundPort::PlayWave(const std::string& path) {
    // Stopping first means each character plays at most one wave at a time.
    StopWave();
    if (!mixer_.Open())
        return -1;
    // The channel is reserved on the first play that gets past Open and is reused for every later
    // play.
    if (channel_ < 0)
        channel_ = mixer_.ReserveChannels(1);
    sound_ = audio::Sound::FromFile(mixer_, path);
    if (!sound_ || !mixer_.Play(channel_, *sound_)) {
        sound_.reset();
        return -1;
    }
    return sound_->DurationMs();
}

void MixerSoundPort::StopWave() {
    if (channel_ >= 0)
        mixer_.Stop(channel_);
    sound_.reset();
}

// ---- one character ----

QtCharacter::QtCharacter(std::shared_ptr<const AcsCharacter> data, std::string id, Host&, audio::Mixer& mixer,
                         std::function<HostListener*()> listener)
    : data_(std::move(data)),
      id_(std::move(id)),
      sound_(mixer),
      model_(data_, sound_),
      window_(std::make_unique<CharacterWindow>()),
      balloon_(std::make_unique<BalloonWindow>()),
      listener_(std::move(listener)) {
    // The listener is fetched at each click, so a listener set on the host after loading is still
    // reached.
    window_->onClick = [this](int button, int shift, QPoint g) {
        // Raised from inside a Qt mouse event: nothing may escape it.
        try {
            if (HostListener* l = listener_())
                l->Click(id_, button, shift, g.x(), g.y());
        } catch (...) {
        }
    };
    window_->onDrag = [this](QPoint topLeft) {
        // The figure follows the mouse; where it is let go it keeps clear of the dialogs.
        dragging_ = true;
        model_.SetPosition(topLeft.x(), topLeft.y());
        Sync();
    };
    window_->onDrop = [this] {
        dragging_ = false;
        Sync();
    };
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &QtCharacter::Tick);
    // Shows the model's initial state before any tick runs.
    Sync();
}

QtCharacter::~QtCharacter() {
    timer_.stop();
    sound_.StopWave();
}

// Hides and silences the character at once; the host frees the object later.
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
        // The clock restarts only when the timer was idle, so the first tick measures from this
        // kick and not from the last stop.
        clock_.start();
        timer_.start();
    }
}

void QtCharacter::Tick() {
    int ms = static_cast<int>(clock_.restart());
    // At least 1 ms so the model always advances, at most 500 so a long stall between ticks moves
    // it no more than half a second.
    model_.Advance(std::clamp(ms, 1, 500));
    Sync();
    // The timer runs only while the model is busy or a balloon is up; the next Kick restarts it.
    if (!model_.Busy() && model_.Balloon().empty())
        timer_.stop();
}

QPoint QtCharacter::Placed(const std::vector<QRect>& dialogs) const {
    const QPoint wanted(model_.X(), model_.Y());
    if (dragging_)
        return wanted;
    const QRect figure(wanted, QSize(data_->width, data_->height));
    QScreen* screen = QGuiApplication::screenAt(figure.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    return KeepClear(figure, dialogs, area);
}

void QtCharacter::Sync() {
    const std::vector<QRect> dialogs = ShowingDialogs();
    int img = model_.CurrentImage();
    // A negative index clears the image, which leaves the window's size and mask as they were. The
    // pointer points into data_, which this character keeps alive.
    window_->SetImage(img >= 0 ? &data_->images[static_cast<size_t>(img)] : nullptr);
    window_->move(Placed(dialogs));
    // Called on every Sync so a modal dialog opened since the last one still leaves the figure
    // draggable.
    window_->FollowModality();
    if (model_.Visible() != window_->isVisible())
        window_->setVisible(model_.Visible());
    // A hidden character gets empty text, and ShowText then hides the balloon.
    QString text = model_.Visible() ? QString::fromStdString(model_.Balloon()) : QString();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The balloon is laid out again only when the text changed, or when there is text and the
    // balloon is hidden, the figure moved, or the dialog frames changed; an idle tick does nothing
    // here.
    if (text != balloon_->text() || (!text.isEmpty() && !balloon_->isVisible()) ||
        (!text.isEmpty() && (window_->pos() != lastBalloonAnchor_ || dialogs != lastDialogs_))) {
        balloon_->ShowText(text, window_->geometry(), dialogs);
        lastBalloonAnchor_ = window_->pos();
        lastDialogs_ = dialogs;
    }
}

// ---- the host ----

QtHost::QtHost(audio::Mixer& mixer)
    : mixer_(mixer), dialogWatch_(std::make_unique<DialogWatch>([this] {
          // Any dialog change re-syncs every loaded character.
          for (auto& [id, c] : loaded_) c->Sync();
      })) {}
QtHost::~QtHost() {
    // Frees the characters and their windows while dialogWatch_ and guard_ still exist.
    loaded_.clear();
    graveyard_.clear();
}

bool QtHost::Load(const std::string& id, const std::string& file, std::string* error) {
    std::string why;
    // The file is read before anything is unloaded, so a failed load leaves the old character in
    // place.
    std::optional<AcsCharacter> data = LoadAcs(file, &why);
    if (!data) {
        if (error)
            *error = why;
        return false;
    }
    Unload(id);
    auto shared = std::make_shared<const AcsCharacter>(std::move(*data));
    // The map key is lower-cased, while the character keeps the ID as given for its click reports.
    loaded_[LowerId(id)] =
        std::make_unique<QtCharacter>(shared, id, *this, mixer_, [this] { return listener_; });
    return true;
}

void QtHost::Unload(const std::string& id) {
    auto it = loaded_.find(LowerId(id));
    if (it == loaded_.end())
        return;
    // The character moves to the graveyard, leaving a null entry that is then erased.
    Bury(std::move(it->second));
    loaded_.erase(it);
}

void QtHost::Bury(std::unique_ptr<QtCharacter> c) {
    c->Retire();
    graveyard_.push_back(std::move(c));
    // Every Bury queues a clear, and extra clears do nothing. With guard_ as context, pending
    // clears are dropped once the host is gone.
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
    // As with clicks, any exception from the listener is swallowed.
    try {
        if (listener_)
            listener_->Command(name);
    } catch (...) {
    }
}

}  // namespace agent
