#include "platform/display/qt_presenter.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>

#include "platform/display/frame_scaler.h"

namespace display {

FrameView::FrameView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::BlankCursor);
}

QRect FrameView::FrameRect() const {
    if (frame_.isNull() || width() <= 0 || height() <= 0)
        return rect();
    return FitFrame(frame_.size(), size());
}

QPoint FrameView::ToFramePoint(QPoint widgetPoint) const {
    const QRect r = FrameRect();
    if (frame_.isNull() || r.width() <= 0 || r.height() <= 0)
        return widgetPoint;
    return QPoint((widgetPoint.x() - r.x()) * frame_.width() / r.width(),
                  (widgetPoint.y() - r.y()) * frame_.height() / r.height());
}

void FrameView::Present(const surface::Surface& backBuffer) {
    // The same picture as the last one is not handed to the window system again.
    if (UpdatePresentation(backBuffer, frame_, frameKey_) && isVisible() && !isMinimized())
        repaint();
}

bool FrameView::PaintIntoDevice() {
    // The device this paint event draws on: the window's backing store, or the target of a
    // grab. Only a 32-bit image that lies at the widget's origin, one pixel per pixel, is
    // written straight.
    QPoint offset;
    QPaintDevice* device = redirected(&offset);
    if (!device || device->devType() != QInternal::Image || !offset.isNull() || sharedPainter() ||
        frame_.format() != QImage::Format_RGB16) {
        return false;
    }
    auto* target = static_cast<QImage*>(device);
    if (!CanScaleInto(target->format()) || target->devicePixelRatio() != 1.0 || target->width() < width() ||
        target->height() < height()) {
        return false;
    }
    ScaleFrameInto(frame_, *target, size(), FrameRect());
    return true;
}

void FrameView::paintEvent(QPaintEvent*) {
    // The frame goes straight into the window's pixels where they can be had; otherwise Qt draws it.
    if (PaintIntoDevice())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!frame_.isNull())
        painter.drawImage(FrameRect(), frame_);
}

QtPresenter::QtPresenter(FrameView* view) : view_(view) {}

QtPresenter::~QtPresenter() {
    Close();
}

bool QtPresenter::Open(int width, int height) {
    error_.clear();
    if (width <= 0 || height <= 0) {
        error_ = "invalid display size";
        return false;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        error_ = "no window system";
        return false;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        error_ = "no screen";
        return false;
    }
    if (!view_) {
        owned_ = std::make_unique<FrameView>();
        view_ = owned_.get();
    }
    view_->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    view_->frame() = QImage(width, height, QImage::Format_RGB16);
    view_->frame().fill(Qt::black);
    pacer_.SetRate(screen->refreshRate());
    // Without a window manager full-screen is only a request: cover the screen ourselves too.
    view_->setGeometry(screen->geometry());
    view_->showFullScreen();
    open_ = true;
    return true;
}

void QtPresenter::Flip(const surface::Surface& backBuffer) {
    if (!open_)
        return;
    view_->Present(backBuffer);
    pacer_.Wait();
}

void QtPresenter::Minimise() {
    if (open_)
        view_->showMinimized();
}

void QtPresenter::Restore() {
    if (!open_)
        return;
    view_->showFullScreen();
    view_->raise();
    view_->activateWindow();
}

void QtPresenter::Close() {
    if (!open_)
        return;
    open_ = false;
    view_->hide();
    if (owned_) {
        owned_.reset();
        view_ = nullptr;
    }
}

}  // namespace display
