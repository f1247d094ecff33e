#pragma once
// Sets the keys of a unit in section "mark" of a marks file's bytes in one pass of the profile
// writer: the same result as writing each key in turn (values replaced in place, missing keys
// added after the section's last non-blank line, a missing section added at the end, every
// other line kept byte for byte), without rescanning the file once per key.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini/profile.h"

namespace filter {

// keys[i] = value, in order.
using MarkValue = ini::ProfileEntry;

std::string MergeMarks(std::string_view bytes, const std::vector<MarkValue>& values);

}  // namespace filter
