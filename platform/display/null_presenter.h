#pragma once
// A presenter without a display: keeps the last presented frame and counts flips.
#include "platform/display/presenter.h"

namespace display {

class NullPresenter : public Presenter {
public:
    bool Open(int width, int height) override;
    bool IsOpen() const override { return open_; }
    void Flip(const surface::Surface& backBuffer) override;
    void Minimise() override { minimised_ = true; }
    void Restore() override { minimised_ = false; }
    void Close() override { open_ = false; }

    int flips() const { return flips_; }
    bool minimised() const { return minimised_; }
    const QImage& lastFrame() const { return frame_; }

private:
    bool open_ = false;
    bool minimised_ = false;
    int flips_ = 0;
    QImage frame_;
    qint64 frameKey_ = 0;
};

}  // namespace display
