#pragma once
// A tiny stand-in for the battle's graphics data, written to a folder, for builds without the
// embedded resources.
#include <string>

namespace frame_shot {

// Writes data/ and bitmaps/ under folder (which ends in "/"); false when it cannot.
bool WriteFixtureData(const std::string& folder);

}  // namespace frame_shot
