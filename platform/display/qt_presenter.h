#pragma once
// The full-screen Qt presentation of the back buffer: a window that shows the last flipped
// frame scaled to fill the screen (keeping its proportions, black bars at the sides), and a
// flip paced at the screen's refresh rate. There is no real mode switch.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <memory>

#include "platform/display/frame_pacer.h"
#include "platform/display/presenter.h"

namespace display {

// The widget that shows the frames. The game window may derive from it to add its input.
class FrameView : public QWidget {
public:
    explicit FrameView(QWidget* parent = nullptr);
    QImage& frame() { return frame_; }
    // Shows the back buffer now, scaled into the window; returns when it has been handed to the
    // window system, at once when it is the picture already shown. Not paced.
    void Present(const surface::Surface& backBuffer);
    // Where the frame lies in the widget.
    QRect FrameRect() const;
    // A widget point in frame pixels (may lie outside the frame).
    QPoint ToFramePoint(QPoint widgetPoint) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Writes the frame straight into the pixels being painted; false when they cannot be had.
    bool PaintIntoDevice();

    QImage frame_;
    qint64 frameKey_ = 0;
};

class QtPresenter : public Presenter {
public:
    // Shows the frames in view, or in a window of its own when view is null.
    explicit QtPresenter(FrameView* view = nullptr);
    ~QtPresenter() override;

    bool Open(int width, int height) override;
    bool IsOpen() const override { return open_; }
    void Flip(const surface::Surface& backBuffer) override;
    void Minimise() override;
    void Restore() override;
    void Close() override;
    std::string error() const override { return error_; }

    FrameView* view() const { return view_; }
    double refreshRate() const { return pacer_.rate(); }

private:
    std::unique_ptr<FrameView> owned_;
    FrameView* view_ = nullptr;
    FramePacer pacer_;
    bool open_ = false;
    std::string error_;
};

}  // namespace display
