#pragma once
#include <string>

#include "platform/basic/vb.h"

namespace trainer {

// True when the text, stripped of leading and trailing blanks, is empty.
inline bool IsBlank(const std::string& value) {
    return vb::Trim(value).empty();
}

}  // namespace trainer
