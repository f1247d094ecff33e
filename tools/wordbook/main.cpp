/*
 * Passes the arguments after the program name to wordbook::Run, prints its error text to standard
 * error and its output to standard output, and returns its status. A failed or short write of the
 * output gives status 1.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "tools/wordbook/wordbook.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string out;
    std::string err;
    int status = wordbook::Run(args, out, err);
    if (!err.empty())
        std::fwrite(err.data(), 1, err.size(), stderr);
    if (!out.empty()) {
        if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
            std::fputs("wordbook: cannot write the output\n", stderr);
            return 1;
        }
    }
    return status;
}
