#pragma once
// What the help viewer may take: the limits it sets itself when it starts. Showing the trainer's
// shipped page, the viewer holds about 36 MB and its address space reaches about 250 MB (with two
// malloc arenas): a gigabyte leaves a page four times that room.
#include <chrono>
#include <cstdint>

#include "platform/process/self_limits.h"

namespace trainer {

inline constexpr char kHelpViewerName[] = "wordtank_help";

#if defined(__SANITIZE_ADDRESS__)
#define WORDTANK_HELP_VIEWER_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WORDTANK_HELP_VIEWER_SANITIZED 1
#endif
#endif

// How long the viewer's window thread may make no progress. A page the viewer shows is laid out
// within a second or so; a build with the sanitizers runs several times slower.
#ifdef WORDTANK_HELP_VIEWER_SANITIZED
inline constexpr std::chrono::milliseconds kHelpViewerLongestStall{8000};
#else
inline constexpr std::chrono::milliseconds kHelpViewerLongestStall{4000};
#endif

inline process::SelfLimits HelpViewerLimits() {
    process::SelfLimits limits;
    limits.name = kHelpViewerName;
    limits.mostAddressSpace = std::uint64_t{1} << 30;
    limits.mostResident = std::uint64_t{768} << 20;
    limits.longestStall = kHelpViewerLongestStall;
    return limits;
}

}  // namespace trainer
