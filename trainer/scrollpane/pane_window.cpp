/*
 * Puts widgets on the widget-free ScrollPaneModel and keeps them in step with it. The model holds
 * every position in twips. Each change made here, whether content growth, ContentFilled, p, fs, a
 * key, a bar move or a drop, is followed by Sync, which converts rectangles to pixels and pushes
 * ranges, steps, values and visibility into the frame, content and bars. Bar signals come back
 * through BarMoved, and the syncing_ flag stops Sync's own setValue calls from feeding back into
 * the model. Keys and mouse presses on the content reach the model through the event filter.
 */
#include "trainer/scrollpane/pane_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

#include "platform/basic/vb.h"
#include "trainer/scrollpane/pane_layout.h"

namespace pane {

int PaneWindow::Px(double twips) {
    // 15 twips to the pixel, so the 7770 × 7455 twip window is 518 × 497 pixels.
    return static_cast<int>(vb::Round(twips / kTwipsPerPixel));
}
double PaneWindow::Twips(double pixels) {
    return pixels * kTwipsPerPixel;
}

// Plus and minus count only with the keypad modifier. The main keyboard's plus and minus return 0
// and are left to Qt.
int PaneKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
    switch (qtKey) {
        case Qt::Key_Left:
            return kKeyLeft;
        case Qt::Key_Right:
            return kKeyRight;
        case Qt::Key_Up:
            return kKeyUp;
        case Qt::Key_Down:
            return kKeyDown;
        case Qt::Key_Plus:
            return modifiers.testFlag(Qt::KeypadModifier) ? kKeyPadPlus : 0;
        case Qt::Key_Minus:
            return modifiers.testFlag(Qt::KeypadModifier) ? kKeyPadMinus : 0;
        default:
            return 0;
    }
}

PaneWindow::PaneWindow(double contentLeft, double contentTop, bool dragScroll, QWidget* parent)
    : QDialog(parent),
      model_(kFrameRect, Rect{contentLeft, contentTop, kContentWidth, kContentHeight}, kVBarRect, kHBarRect),
      dragScroll_(dragScroll) {
    setFixedSize(Px(kWindowWidth), Px(kWindowHeight));
    frame_ = new QWidget(this);
    frame_->setObjectName("Picture1");
    content_ = new QWidget(frame_);
    content_->setObjectName("Picture2");
    content_->setFocusPolicy(Qt::StrongFocus);
    content_->setAutoFillBackground(true);
    // The frame takes the content's background so it never shows a colour of its own.
    QPalette pal = content_->palette();
    // Content and frame share the dialog's Base colour.
    pal.setColor(QPalette::Window, palette().color(QPalette::Base));
    content_->setPalette(pal);
    frame_->setPalette(pal);
    frame_->setAutoFillBackground(true);
    // Keys and mouse events on the content pass through eventFilter below.
    content_->installEventFilter(this);
    vbar_ = new QScrollBar(Qt::Vertical, this);
    vbar_->setObjectName("VScroll1");
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    hbar_->setObjectName("HScroll1");
    // Either signal reads both bars, so one slot serves both.
    connect(vbar_, &QScrollBar::valueChanged, this, [this] { BarMoved(); });
    connect(hbar_, &QScrollBar::valueChanged, this, [this] { BarMoved(); });
    // An initial Sync makes the widgets match the model before any filling.
    Sync();
}

void PaneWindow::SetContentHeight(double twips) {
    model_.SetContentHeight(twips);
    Sync();
}

void PaneWindow::ContentFilled() {
    model_.SetInitialRange();
    Sync();
}

void PaneWindow::p() {
    model_.p();
    Sync();
}

void PaneWindow::fs(double bl1) {
    // A wait cursor is shown while the zoom re-lays out, and restored after Sync.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    model_.fs(bl1);
    Sync();
    QApplication::restoreOverrideCursor();
}

void PaneWindow::Sync() {
    // Raised for the whole of Sync because each setRange and setValue below can emit valueChanged.
    syncing_ = true;
    const Rect& f = model_.Frame();
    const Rect& c = model_.Content();
    frame_->setGeometry(Px(f.Left), Px(f.Top), Px(f.Width), Px(f.Height));
    content_->setGeometry(Px(c.Left), Px(c.Top), Px(c.Width), Px(c.Height));
    const ScrollBarState& v = model_.VBar();
    const ScrollBarState& h = model_.HBar();
    vbar_->setGeometry(Px(v.Left), Px(v.Top), Px(kVBarRect.Width), Px(v.Length));
    hbar_->setGeometry(Px(h.Left), Px(h.Top), Px(h.Length), Px(kHBarRect.Height));
    // Sorting the ends keeps the range valid when p leaves a negative maximum: a Max of −36 gives
    // −36..0.
    vbar_->setRange(std::min(0, v.Max), std::max(0, v.Max));
    hbar_->setRange(std::min(0, h.Max), std::max(0, h.Max));
    vbar_->setSingleStep(v.SmallChange);
    hbar_->setSingleStep(h.SmallChange);
    // Values are twips, so a page is one frame height or width in twips.
    vbar_->setPageStep(static_cast<int>(f.Height));
    hbar_->setPageStep(static_cast<int>(f.Width));
    vbar_->setValue(v.Value);
    hbar_->setValue(h.Value);
    vbar_->setVisible(v.Visible);
    hbar_->setVisible(h.Visible);
    syncing_ = false;
}

void PaneWindow::BarMoved() {
    if (syncing_)
        return;
    // Both values are read even when only one bar moved, which keeps the model equal to the
    // widgets.
    model_.SetVValue(vbar_->value());
    model_.SetHValue(hbar_->value());
    Sync();
    // Focus goes back to the content so arrow keys keep reaching the pane after a bar is clicked.
    content_->setFocus();
}

bool PaneWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != content_)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            const int code = PaneKeyCode(key->key(), key->modifiers());
            // Returning false leaves every other key to normal handling.
            if (code == 0)
                return false;
            // Only the zoom keys get a wait cursor, since they re-lay out the whole content.
            if (code == kKeyPadPlus || code == kKeyPadMinus) {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                model_.KeyDown(code);
                QApplication::restoreOverrideCursor();
            } else {
                model_.KeyDown(code);
            }
            Sync();
            return true;
        }
        case QEvent::MouseButtonPress:
            // A press only records the point in twips. Nothing moves until release.
            if (dragScroll_) {
                auto* mouse = static_cast<QMouseEvent*>(event);
                model_.MouseDown(Twips(mouse->position().x()), Twips(mouse->position().y()));
                dragging_ = true;
                content_->setCursor(Qt::ClosedHandCursor);
                return true;
            }
            return false;
        case QEvent::MouseButtonRelease:
            // A release without a recorded press, or with drag scrolling off, passes through
            // untouched.
            if (dragScroll_ && dragging_) {
                dragging_ = false;
                content_->unsetCursor();
                auto* mouse = static_cast<QMouseEvent*>(event);
                // Only a drop on the content itself scrolls; the content does not move while dragged.
                if (content_->rect().contains(mouse->position().toPoint())) {
                    // The model scrolls by the distance from press to drop, and Sync then moves
                    // the content widget.
                    model_.DropOnContent(Twips(mouse->position().x()), Twips(mouse->position().y()));
                    Sync();
                }
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace pane
