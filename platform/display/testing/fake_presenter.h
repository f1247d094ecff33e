#pragma once
// The null presenter for tests that need a display that cannot be opened, with the reason it gives.
#include <string>

#include "platform/display/null_presenter.h"

namespace display::testing {

class FakePresenter : public NullPresenter {
public:
    bool refuseOpen = false;  // Open fails
    std::string openError;    // what error() says

    bool Open(int width, int height) override { return !refuseOpen && NullPresenter::Open(width, height); }
    std::string error() const override { return openError; }
};

}  // namespace display::testing
