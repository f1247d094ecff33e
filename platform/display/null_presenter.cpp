#include "platform/display/null_presenter.h"

#include <cstring>

namespace display {

void ConvertForPresentation(const surface::Surface& backBuffer, QImage& presented) {
    if (backBuffer.empty()) {
        presented = QImage();
        return;
    }
    if (presented.width() != backBuffer.width() || presented.height() != backBuffer.height() ||
        presented.format() != QImage::Format_RGB16) {
        presented = QImage(backBuffer.width(), backBuffer.height(), QImage::Format_RGB16);
    }
    const size_t rowBytes = static_cast<size_t>(backBuffer.width()) * 2;
    for (int y = 0; y < backBuffer.height(); ++y) {
        std::memcpy(presented.scanLine(y), backBuffer.row(y), rowBytes);
    }
}

bool NullPresenter::Open(int width, int height) {
    open_ = width > 0 && height > 0;
    minimised_ = false;
    return open_;
}

void NullPresenter::Flip(const surface::Surface& backBuffer) {
    if (!open_)
        return;
    ConvertForPresentation(backBuffer, frame_);
    ++flips_;
}

}  // namespace display
