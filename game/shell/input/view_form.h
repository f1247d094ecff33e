#pragma once
// The battle's one window: a full-screen view of the back buffer that turns Qt's key, mouse and
// input-method events into the game window's events (ViewFormModel), and the presenter that
// opens and closes it (OpenGameView, DestroyGameView).
#include <QElapsedTimer>
#include <array>
#include <memory>

#include "game/shell/input/view_form_model.h"
#include "platform/display/qt_presenter.h"

namespace shell {

class ViewForm : public display::FrameView {
public:
    explicit ViewForm(ViewFormModel& model);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // The window has lost the keyboard: the model hears of it once the event is over, unless
    // the window has it back by then. Only a window that had the keyboard can lose it, so a
    // deactivation before the first activation, or another one before the window is active again
    // (while it is minimised and waiting), is not passed on.
    void LostActivation();
    void MouseEvent(QMouseEvent* e, int kind);
    // A release that follows its press within kShortestPress ms reaches the model only once that
    // time is up, so that a quick tap is still down when the game next looks at the buttons.
    void Release(int button, int shift, float x, float y);
    static constexpr int kShortestPress = 40;
    ViewFormModel& model_;
    bool active_ = false;
    std::array<QElapsedTimer, 6> pressedAt_;
    std::array<unsigned, 6> pressCount_{};
    // The same for keys, by Windows key code.
    std::array<QElapsedTimer, 256> keyPressedAt_;
    std::array<unsigned, 256> keyPressCount_{};
};

// The presenter the display set-up opens: Open is OpenGameView (the window is made, shown full
// screen and given the keyboard focus), Close is DestroyGameView (hidden and deleted).
class GameView : public display::Presenter {
public:
    explicit GameView(ViewFormModel& model);
    ~GameView() override;

    bool Open(int width, int height) override;
    bool IsOpen() const override { return presenter_ && presenter_->IsOpen(); }
    void Flip(const surface::Surface& backBuffer) override;
    void Minimise() override;
    void Restore() override;
    void Close() override;
    std::string error() const override { return error_; }

    void OpenGameView(int width, int height) { Open(width, height); }
    void DestroyGameView() { Close(); }

    // True while the window is minimised or not shown (nothing to draw for).
    bool Resting() const;
    ViewForm* window() const { return view_.get(); }

private:
    ViewFormModel& model_;
    std::unique_ptr<ViewForm> view_;
    std::unique_ptr<display::QtPresenter> presenter_;
    std::string error_;
};

}  // namespace shell
