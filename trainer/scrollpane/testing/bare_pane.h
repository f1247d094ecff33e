#pragma once
// A pane window with nothing in it but content of a height the test grows.
#include "trainer/scrollpane/pane_window.h"

namespace pane::testing {

class BarePane : public PaneWindow {
public:
    explicit BarePane(bool dragScroll) : PaneWindow(45, 45, dragScroll, nullptr) {}
    // The content grows to h twips and is filled.
    void Grow(double h) {
        SetContentHeight(h);
        ContentFilled();
    }
};

}  // namespace pane::testing
