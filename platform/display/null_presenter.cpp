/*
 * UpdatePresentation copies a back buffer into an RGB16 QImage, touching only the spans the back
 * buffer has marked as damaged for that image, and reports whether any pixel changed.
 * NullPresenter uses it on each Flip to keep the last frame in memory and to count flips while
 * open.
 */
#include "platform/display/null_presenter.h"

#include <cstring>

namespace display {

bool UpdatePresentation(const surface::Surface& backBuffer, QImage& presented, qint64& key) {
    // An empty back buffer clears the image; this counts as a change only if an image was there
    // before.
    if (backBuffer.empty()) {
        const bool changed = !presented.isNull();
        presented = QImage();
        key = 0;
        return changed;
    }
    bool changed = false;
    // A size or format mismatch allocates a fresh image, and all of it gets copied.
    if (presented.width() != backBuffer.width() || presented.height() != backBuffer.height() ||
        presented.format() != QImage::Format_RGB16) {
        presented = QImage(backBuffer.width(), backBuffer.height(), QImage::Format_RGB16);
        changed = true;
    }
    constexpr int kRecord = surface::Surface::kPresentationDamage;
    surface::Damage written(backBuffer.width(), backBuffer.height());
    // The image's own address names it to the back buffer; an image changed since its last
    // update (or a new one at that address) takes everything.
    backBuffer.AddDamage(kRecord, &presented, written);
    // A key that no longer matches means the image was altered outside this function, so the
    // recorded damage cannot be relied on.
    if (changed || presented.cacheKey() != key)
        written.MarkAll();
    written.ForEachSpan([&](int y, int x0, int x1) {
        const uint16_t* from = backBuffer.row(y) + x0;
        const size_t bytes = static_cast<size_t>(x1 - x0) * 2;
        // Until something differs, each span is compared first, so identical content returns
        // false. Spans run from x0 up to but not including x1, at 2 bytes a pixel.
        if (!changed && std::memcmp(presented.constScanLine(y) + x0 * 2, from, bytes) == 0)
            return;
        std::memcpy(presented.scanLine(y) + x0 * 2, from, bytes);
        changed = true;
    });
    // Clearing this image's record means the next call sees only writes made after this one.
    backBuffer.ClearDamage(kRecord, &presented);
    // The key is taken after the writes, because changing the image alters its cacheKey.
    key = presented.cacheKey();
    return changed;
}

bool NullPresenter::Open(int width, int height) {
    // A zero or negative size leaves the presenter closed.
    open_ = width > 0 && height > 0;
    minimised_ = false;
    return open_;
}

void NullPresenter::Flip(const surface::Surface& backBuffer) {
    // A Flip while closed neither updates the frame nor counts.
    if (!open_)
        return;
    UpdatePresentation(backBuffer, frame_, frameKey_);
    ++flips_;
}

}  // namespace display
