/*
 * Implements the figure window and the speech-balloon window. The figure window paints an image it
 * does not own and shapes itself to that image's alpha. Left-button movement past a five-pixel
 * threshold becomes drag and drop; other releases become clicks, passed to onClick with
 * Windows-style button and shift codes. The balloon window measures the word-wrapped text and
 * picks a place beside the figure's rectangle that stays on the screen and off the given dialog
 * frames. It masks itself to a rounded body joined to a tail, and paintEvent redraws that same
 * shape from tailDown_ and tailX_, so ShowText must lay the balloon out before it can show text.
 */
#include "platform/character/character_windows.h"

#include <algorithm>

#include <QApplication>
#include <QBitmap>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWindow>

#include "platform/input/windows_input.h"

namespace agent {
namespace {

// Text wraps at this width, and the balloon body is the wrapped bound plus kPad on each side.
constexpr int kBalloonMaxTextWidth = 240;
constexpr int kPad = 10;
// Height of the tail triangle, added to the window height beyond the body.
constexpr int kTail = 14;

QFont BalloonFont() {
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(16);
    return f;
}

// The body is inset by half a pixel so a one-pixel pen stays inside it. The tail's base runs from
// tailX-8 to tailX+10 and overlaps the body by one pixel, so the union has no seam; its tip lies
// kTail pixels outside the bottom or top edge.
QPainterPath BalloonPath(const QRect& body, bool tailDown, int tailX) {
    QPainterPath path;
    path.addRoundedRect(QRectF(body).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    QPainterPath tail;
    if (tailDown) {
        tail.moveTo(tailX - 8, body.bottom() - 1);
        tail.lineTo(tailX + 2, body.bottom() + kTail);
        tail.lineTo(tailX + 10, body.bottom() - 1);
    } else {
        tail.moveTo(tailX - 8, body.top() + 1);
        tail.lineTo(tailX + 2, body.top() - kTail);
        tail.lineTo(tailX + 10, body.top() + 1);
    }
    tail.closeSubpath();
    return path.united(tail);
}

}  // namespace

void MakeCharacterWindow(QWidget* w) {
    w->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                      Qt::WindowDoesNotAcceptFocus);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setAttribute(Qt::WA_TranslucentBackground);
    w->setFocusPolicy(Qt::NoFocus);
}

CharacterWindow::CharacterWindow() {
    MakeCharacterWindow(this);
    setWindowTitle(QStringLiteral("wordtank character"));
}

// The pointer is kept and painted from on each repaint, so the image must outlive its use here. A
// null image keeps the previous size and mask but paints nothing.
void CharacterWindow::SetImage(const QImage* image) {
    if (image == image_)
        return;
    image_ = image;
    if (image_) {
        setFixedSize(image_->size());
        // A mask taken from the alpha channel gives the window the figure's outline, and clicks on
        // transparent pixels fall through to what lies beneath.
        setMask(QBitmap::fromImage(image_->createAlphaMask()));
    }
    update();
}

void CharacterWindow::FollowModality() {
    QWindow* handle = windowHandle();
    if (!handle)
        return;
    QWidget* modal = QApplication::activeModalWidget();
    // The parent is cleared when no modal is open or the modal widget is this window. Comparing
    // before setting lets Sync call this often without re-parenting each time.
    QWindow* parent = modal && modal != this ? modal->windowHandle() : nullptr;
    if (handle->transientParent() != parent)
        handle->setTransientParent(parent);
}

bool CharacterWindow::event(QEvent* e) {
    // These events arrive when a modal dialog opens or closes, so the figure re-parents itself at
    // once rather than waiting for the next Sync.
    if (e->type() == QEvent::WindowBlocked || e->type() == QEvent::WindowUnblocked)
        FollowModality();
    return QWidget::event(e);
}

void CharacterWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Source mode writes transparent pixels outright, clearing the previous frame on the
    // translucent background; SourceOver then blends the image by its alpha.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (image_)
        p.drawImage(0, 0, *image_);
}

void CharacterWindow::mousePressEvent(QMouseEvent* e) {
    pressed_ = true;
    dragging_ = false;
    pressGlobal_ = e->globalPosition().toPoint();
    pressTopLeft_ = pos();
}

void CharacterWindow::mouseMoveEvent(QMouseEvent* e) {
    if (!pressed_ || !(e->buttons() & Qt::LeftButton))
        return;
    QPoint delta = e->globalPosition().toPoint() - pressGlobal_;
    // A press at (100,100) then a move to (103,101) gives a length of 4 and is ignored, so jitter
    // during a click stays a click. A move to (103,102) gives 5 and starts the drag; after that
    // the threshold no longer applies.
    if (!dragging_ && delta.manhattanLength() < 5)
        return;
    dragging_ = true;
    // The corner is the press-time position plus the whole delta rather than a sum of steps, so
    // the owner can move the window elsewhere without drift.
    if (onDrag)
        onDrag(pressTopLeft_ + delta);
}

void CharacterWindow::mouseReleaseEvent(QMouseEvent* e) {
    // A release that ends a drag raises onDrop only, never a click.
    bool wasDrag = dragging_;
    pressed_ = dragging_ = false;
    if (wasDrag) {
        if (onDrop)
            onDrop();
        return;
    }
    // While any modal widget is open, clicks are dropped even though drags still work.
    if (!onClick || QApplication::activeModalWidget())
        return;
    QPoint g = e->globalPosition().toPoint();
    int button = input::WindowsMouseButton(e->button());
    // A button code of zero is not reported.
    if (button)
        onClick(button, input::WindowsShiftState(e->modifiers()), g);
}

BalloonWindow::BalloonWindow() {
    MakeCharacterWindow(this);
    // Mouse events pass through the balloon to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setWindowTitle(QStringLiteral("wordtank balloon"));
}

void BalloonWindow::ShowText(const QString& text, const QRect& figure, const std::vector<QRect>& dialogs) {
    // A balloon is shown only with something to read in it: blank lines alone leave it hidden.
    if (text.trimmed().isEmpty()) {
        text_.clear();
        hide();
        return;
    }
    text_ = text;
    QFontMetrics fm(BalloonFont());
    QRect bound = fm.boundingRect(QRect(0, 0, kBalloonMaxTextWidth, 4000), Qt::TextWordWrap, text_);
    // The text area is at least 40 pixels wide. For a bound of 100x38 the body is 120x58 and the
    // window is 121x73.
    const int bodyW = std::max(bound.width(), 40) + 2 * kPad;
    const int bodyH = bound.height() + 2 * kPad;
    // The extra pixel each way keeps the antialiased outline's right and bottom edges inside the
    // window.
    const int w = bodyW + 1, h = bodyH + kTail + 1;

    QScreen* screen = QGuiApplication::screenAt(figure.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);

    int x = figure.center().x() - w / 2;
    // The upper bound is at least avail.left(), so a balloon wider than the screen sits at its
    // left edge. Horizontal placement is settled here and not checked again below.
    x = std::clamp(x, avail.left(), std::max(avail.left(), avail.right() - w));
    // The first of these places that is on the screen and covers no dialog: above the figure,
    // below it, over its upper part at the top of the screen, over its lower part at the bottom.
    // With none clear: above when it fits, else below.
    const int above = figure.top() - h + 4, below = figure.bottom() - 4;
    // A place counts only when the whole window lies within the screen's available height and
    // touches no dialog frame.
    auto usable = [&](int y) {
        const QRect r(x, y, w, h);
        return y >= avail.top() && y + h <= avail.bottom() + 1 &&
               std::none_of(dialogs.begin(), dialogs.end(), [&](const QRect& d) { return d.intersects(r); });
    };
    struct Place {
        int y;
        bool tailDown;
    };
    // The last two places pin the balloon to the top or bottom of the screen, whatever the
    // figure's position.
    const Place places[] = {
        {above, true}, {below, false}, {avail.top(), true}, {avail.bottom() + 1 - h, false}};
    const Place* chosen = nullptr;
    for (const Place& p : places) {
        if (usable(p.y)) {
            chosen = &p;
            break;
        }
    }
    // The fallback ignores the dialogs and checks only the top edge, so "below" can run off the
    // bottom of the screen.
    const Place fallback{above >= avail.top() ? above : below, above >= avail.top()};
    if (!chosen)
        chosen = &fallback;
    tailDown_ = chosen->tailDown;
    const int y = chosen->y;
    // The tail points at the figure's centre in window coordinates, kept 16 pixels from the body's
    // ends and away from the rounded corners. For a figure centre at 500, a balloon at x 440 and a
    // body 120 wide, the tail sits at 60.
    tailX_ = std::clamp(figure.center().x() - x, 16, bodyW - 16);
    // An upward tail takes the window's top kTail rows, so the body starts below it.
    const int bodyTop = tailDown_ ? 0 : kTail;
    textRect_ = QRect(kPad, bodyTop + kPad, bodyW - 2 * kPad, bound.height());

    setFixedSize(w, h);
    move(x, y);
    QRect body(0, bodyTop, bodyW, bodyH);
    // color0 leaves a pixel out of the mask and color1 keeps it. The painter is scoped so it has
    // finished with the bitmap before setMask reads it.
    QBitmap shape(w, h);
    shape.fill(Qt::color0);
    {
        QPainter mp(&shape);
        mp.setPen(Qt::color1);
        mp.setBrush(Qt::color1);
        mp.drawPath(BalloonPath(body, tailDown_, tailX_));
    }
    setMask(shape);
    show();
    update();
}

void BalloonWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::Antialiasing);
    const int bodyTop = tailDown_ ? 0 : kTail;
    // Rebuilt from the window size, which ShowText set to bodyW+1 by bodyH+kTail+1, so this
    // matches the masked shape.
    QRect body(0, bodyTop, width() - 1, height() - kTail - 1);
    p.setPen(QPen(QColor(70, 70, 90), 1.2));
    p.setBrush(QColor(255, 255, 225));
    p.drawPath(BalloonPath(body, tailDown_, tailX_));
    p.setFont(BalloonFont());
    p.setPen(QColor(20, 20, 30));
    p.drawText(textRect_, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text_);
}

}  // namespace agent
