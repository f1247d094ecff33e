#pragma once
#include <QPaintEvent>

#include "platform/display/qt_presenter.h"

namespace display::testing {

// A frame view that counts the pictures it paints.
class CountingView : public FrameView {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* e) override {
        ++paints;
        FrameView::paintEvent(e);
    }
};

}  // namespace display::testing
