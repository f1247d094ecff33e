#pragma once
// Where a test finds the source tree and the shipped program folder: the environment
// (WORDTANK_SOURCE_DIR, WORDTANK_DATA_DIR) when it names them, else the source tree the test was
// built from. So ctest and a test binary started by hand find the same files.
#include <cstdlib>
#include <string>

namespace testpaths {

inline std::string SourceDir() {
    const char* dir = std::getenv("WORDTANK_SOURCE_DIR");
    return dir && *dir ? dir : WORDTANK_BUILT_SOURCE_DIR;
}

inline std::string DataDir() {
    const char* dir = std::getenv("WORDTANK_DATA_DIR");
    return dir && *dir ? dir : SourceDir() + "/data";
}

}  // namespace testpaths
