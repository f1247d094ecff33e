#pragma once
// Where the battle's back buffer is shown. The Qt presenter fills the screen with a window; the
// null presenter keeps the frames in memory for tests and tools. Input is not handled here: the
// game window that owns the screen adds it.
#include <QImage>
#include <string>

#include "platform/surface/surface.h"

namespace display {

class Presenter {
public:
    virtual ~Presenter() = default;
    // Takes the screen for a back buffer of the given size. False, with a reason in error(),
    // when no display can be had.
    virtual bool Open(int width, int height) = 0;
    virtual bool IsOpen() const = 0;
    // Shows the back buffer and waits until the display can take the next frame.
    virtual void Flip(const surface::Surface& backBuffer) = 0;
    // Gives the screen back to the desktop (minimised) and takes it again.
    virtual void Minimise() = 0;
    virtual void Restore() = 0;
    virtual void Close() = 0;
    virtual std::string error() const { return {}; }
};

// The flip's conversion: the back buffer copied into the image that is shown (RGB16, the same
// size; the image is reused when it already has that size). Only what changed is copied: the
// parts of the back buffer written since the last update of this image that differ from it (all
// of the back buffer when the image was changed elsewhere since, made anew or another surface was
// presented in it). key keeps the image's state between updates (0 at first). True when any pixel
// of the image changed.
bool UpdatePresentation(const surface::Surface& backBuffer, QImage& presented, qint64& key);

}  // namespace display
