#pragma once
// What a benchmark of turns times them with: the thread's CPU time, and the median and the 90th
// percentile of the turns timed.
#include <time.h>

#include <algorithm>
#include <vector>

namespace bench {

// The calling thread's CPU time, in milliseconds.
inline double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Spread {
    double median = 0;
    double p90 = 0;
};

// The median and the 90th percentile of v; both 0 when v is empty.
inline Spread SpreadOf(std::vector<double> v) {
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    return Spread{v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 9 / 10)]};
}

}  // namespace bench
