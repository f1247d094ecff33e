#pragma once
// Handlers run inside Qt's event dispatch: nothing they throw may escape.
#include <exception>

#include "platform/messages/messages.h"

namespace trainer {

// Runs f; a failure becomes a message (the unknown kind "发生未知错误") and the result is then
// a default value.
template <typename F>
auto Guarded(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const std::exception& e) {
        messages::Messages().ShowPlain(e.what());
    } catch (...) {
        messages::Messages().ShowPlain("发生未知错误");
    }
    return decltype(f())();
}

}  // namespace trainer
