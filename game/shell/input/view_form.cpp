/*
 * Turns Qt's events on the game window into ViewFormModel calls, with keys as Windows key codes
 * and positions in display-mode pixels. A key or button released within kShortestPress ms of its
 * press is passed on later by a single-shot timer, and a newer press cancels that timer through a
 * per-code press counter. A loss of activation is queued in the same way. GameView owns this
 * widget and the QtPresenter built on it, and hooks the model's FocusRequested to the widget
 * between Open and Close.
 */
#include "game/shell/input/view_form.h"

#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include "game/shell/input/key_table.h"

namespace shell {
namespace {

// toUcs4 gives one element per code point, so a character outside the Basic Multilingual Plane
// becomes one char32_t rather than two halves.
std::u32string ToUtf32(const QString& text) {
    const QList<uint> ucs4 = text.toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

}  // namespace

ViewForm::ViewForm(ViewFormModel& model) : model_(model) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setMouseTracking(true);
    setWindowTitle(QStringLiteral("wordtank"));
}

bool ViewForm::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        active_ = true;
    else if (e->type() == QEvent::WindowDeactivate)
        LostActivation();
    // Tab and Backtab are keys of the game, not focus moves.
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        // Returning true keeps the base class from treating the key as a focus move, and
        // keyPressEvent has already passed the key to the model.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return display::FrameView::event(e);
}

void ViewForm::LostActivation() {
    if (!active_)
        return;
    active_ = false;
    // Not inside the event: the model's answer may run a loop of its own.
    QTimer::singleShot(0, this, [this] {
        // A WindowActivate delivered before this queued call runs has set active_ again, so the
        // loss is dropped.
        if (!active_)
            model_.Form_Deactivate();
    });
}

void ViewForm::keyPressEvent(QKeyEvent* e) {
    const int code = WindowsKeyCode(e->key(), e->modifiers() & Qt::KeypadModifier);
    std::u32string text = ToUtf32(e->text());
    // Ctrl and Alt chords bring no text, so Ctrl+A is still a key down for the game but adds
    // nothing to the word or the input box.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        text.clear();
    // Auto-repeats neither restart the timer nor raise the count, so a held key is measured from
    // its first press.
    if (code > 0 && code < static_cast<int>(keyPressedAt_.size()) && !e->isAutoRepeat()) {
        keyPressedAt_[static_cast<size_t>(code)].start();
        ++keyPressCount_[static_cast<size_t>(code)];
    }
    model_.KeyPressed(code, text, WindowsShiftState(e->modifiers()));
    e->accept();
}

void ViewForm::keyReleaseEvent(QKeyEvent* e) {
    e->accept();
    if (e->isAutoRepeat())
        return;
    const int code = WindowsKeyCode(e->key(), e->modifiers() & Qt::KeypadModifier);
    const int shift = WindowsShiftState(e->modifiers());
    const size_t k = static_cast<size_t>(code);
    // The release goes through at once when the code is outside the table, was never timed, or was
    // held at least kShortestPress; a 50 ms hold goes straight through.
    if (code <= 0 || k >= keyPressedAt_.size() || !keyPressedAt_[k].isValid() ||
        keyPressedAt_[k].elapsed() >= kShortestPress) {
        model_.KeyReleased(code, shift);
        return;
    }
    // A quick tap stays down until the game has had a turn to see it.
    const unsigned press = keyPressCount_[k];
    // A key pressed at 0 and released at 15 ms waits 25 ms. If keyPressCount_ has moved on by
    // then, this release is dropped and the later press's own release decides.
    const int wait = kShortestPress - static_cast<int>(keyPressedAt_[k].elapsed());
    QTimer::singleShot(wait, this, [this, k, code, shift, press] {
        if (keyPressCount_[k] == press)
            model_.KeyReleased(code, shift);
    });
}

void ViewForm::MouseEvent(QMouseEvent* e, int kind) {
    // ToFramePoint maps window points to mode pixels: with a 320 by 200 mode in a 640 by 400
    // window, (200, 100) becomes (100, 50).
    const QPoint p = ToFramePoint(e->position().toPoint());
    const float x = static_cast<float>(p.x());
    const float y = static_cast<float>(p.y());
    const int shift = WindowsShiftState(e->modifiers());
    switch (kind) {
        case 0: {
            const int button = WindowsMouseButton(e->button());
            if (button > 0) {
                ++pressCount_[static_cast<size_t>(button)];
                pressedAt_[static_cast<size_t>(button)].start();
            }
            model_.Form_MouseDown(button, shift, x, y);
            break;
        }
        case 1:
            Release(WindowsMouseButton(e->button()), shift, x, y);
            break;
        default:
            model_.Form_MouseMove(0, shift, x, y);
            break;
    }
    e->accept();
}

void ViewForm::Release(int button, int shift, float x, float y) {
    const size_t b = static_cast<size_t>(button);
    if (button <= 0 || !pressedAt_[b].isValid() || pressedAt_[b].elapsed() >= kShortestPress) {
        model_.Form_MouseUp(button, shift, x, y);
        return;
    }
    const unsigned press = pressCount_[b];
    const int wait = kShortestPress - static_cast<int>(pressedAt_[b].elapsed());
    QTimer::singleShot(wait, this, [this, b, button, shift, x, y, press] {
        // A new press in the meantime keeps the button down.
        if (pressCount_[b] == press)
            model_.Form_MouseUp(button, shift, x, y);
    });
}

void ViewForm::mousePressEvent(QMouseEvent* e) {
    MouseEvent(e, 0);
}
void ViewForm::mouseReleaseEvent(QMouseEvent* e) {
    MouseEvent(e, 1);
}
void ViewForm::mouseMoveEvent(QMouseEvent* e) {
    MouseEvent(e, 2);
}

// Only committed text reaches the model; pre-edit text that is still being composed is not passed
// on.
void ViewForm::inputMethodEvent(QInputMethodEvent* e) {
    if (!e->commitString().isEmpty())
        model_.TextCommitted(ToUtf32(e->commitString()));
    e->accept();
}

QVariant ViewForm::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImEnabled)
        return true;
    return display::FrameView::inputMethodQuery(query);
}

void ViewForm::closeEvent(QCloseEvent* e) {
    // The battle ends through its own quit button, never by closing its window; the request
    // still counts as the learner's return, so a wait for the window does not outlast it.
    model_.CloseRequested();
    e->ignore();
}

void ViewForm::changeEvent(QEvent* e) {
    // Keys released while another window had the keyboard never reach us: forget them.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow())
        model_.input().KeyStates.fill(false);
    display::FrameView::changeEvent(e);
}

GameView::GameView(ViewFormModel& model) : model_(model) {}

GameView::~GameView() {
    Close();
}

bool GameView::Open(int width, int height) {
    error_.clear();
    // The view and its presenter are made once and reused by later calls. A failed Open keeps both
    // and returns false with the presenter's error.
    if (!view_) {
        view_ = std::make_unique<ViewForm>(model_);
        presenter_ = std::make_unique<display::QtPresenter>(view_.get());
    }
    if (!presenter_->Open(width, height)) {
        error_ = presenter_->error();
        return false;
    }
    ViewForm* view = view_.get();
    model_.FocusRequested = [view] {
        view->activateWindow();
        view->setFocus(Qt::OtherFocusReason);
    };
    model_.FocusInputBox();
    return true;
}

void GameView::Flip(const surface::Surface& backBuffer) {
    if (presenter_)
        presenter_->Flip(backBuffer);
}

void GameView::Minimise() {
    if (presenter_)
        presenter_->Minimise();
}

void GameView::Restore() {
    if (!presenter_)
        return;
    presenter_->Restore();
    model_.FocusInputBox();
}

void GameView::Close() {
    // The hook is cleared first so that no model event reaches a deleted view. The presenter, made
    // on the view, is dropped before the view.
    model_.FocusRequested = nullptr;
    if (presenter_)
        presenter_->Close();
    presenter_.reset();
    view_.reset();
}

bool GameView::Resting() const {
    return !view_ || !view_->isVisible() || view_->isMinimized();
}

}  // namespace shell
