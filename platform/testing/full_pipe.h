#pragma once
// A pipe that holds one page and is full: a writer to it waits until someone reads, and one that
// does not wait finds no room. Both ends close on exec (a child given the write end as its output
// keeps only that); reading never waits.
#include <string>

namespace platform_testing {

class FullPipe {
public:
    FullPipe();
    ~FullPipe();
    FullPipe(const FullPipe&) = delete;
    FullPipe& operator=(const FullPipe&) = delete;

    int WriteEnd() const { return fds_[1]; }
    // Reads until `until` has come or a few seconds have passed; gives all read so far.
    std::string ReadUntil(const std::string& until);

private:
    int fds_[2] = {-1, -1};
    std::string text_;
};

}  // namespace platform_testing
