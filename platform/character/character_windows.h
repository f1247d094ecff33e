#pragma once
// The two desktop windows of a character: the figure and its speech balloon. Both are frameless,
// stay on top, are shaped to what they draw (translucent where a compositor runs), show no taskbar
// entry and never take the keyboard focus.
#include <QImage>
#include <QWidget>

#include <functional>
#include <vector>

namespace agent {

// Applies the window flags and attributes every character window shares.
void MakeCharacterWindow(QWidget* w);

class CharacterWindow : public QWidget {
    Q_OBJECT
public:
    CharacterWindow();
    void SetImage(const QImage* image);

    // button 1/2/4, shift 1/2/4, global position.
    std::function<void(int button, int shift, QPoint global)> onClick;
    // Makes the figure a transient of the modal dialog open now (none when there is none), so the
    // dialog does not block dragging it.
    void FollowModality();

    // The learner drags the figure to a new top-left corner, and lets go of it.
    std::function<void(QPoint topLeft)> onDrag;
    std::function<void()> onDrop;

protected:
    // While a modal dialog is open the figure stays draggable: it makes itself a transient of
    // the dialog, which Qt does not block. Clicks are still not delivered then.
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    const QImage* image_ = nullptr;
    QPoint pressGlobal_;
    QPoint pressTopLeft_;
    bool pressed_ = false;
    bool dragging_ = false;
};

class BalloonWindow : public QWidget {
    Q_OBJECT
public:
    BalloonWindow();
    // Lays the balloon out for the text next to the figure's rectangle (above it when there is
    // room on the screen and it covers none of the dialogs, else below) and shows it; a text
    // that is empty or blank hides it.
    void ShowText(const QString& text, const QRect& figure, const std::vector<QRect>& dialogs = {});
    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
    QRect textRect_;
    bool tailDown_ = true;  // the tail points down to a figure below the balloon
    int tailX_ = 0;
};

}  // namespace agent
