// acspack: builds a character file from a folder holding manifest.json and its PNG frames.
//   acspack <folder> <out.acs>

#include <cstdio>
#include <string>

#include "platform/character/acs_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: acspack <folder> <out.acs>\n");
        return 2;
    }
    std::string error;
    if (!agent::PackAcs(argv[1], argv[2], &error)) {
        std::fprintf(stderr, "acspack: %s\n", error.c_str());
        return 1;
    }
    auto check = agent::LoadAcs(argv[2], &error);
    if (!check) {
        std::fprintf(stderr, "acspack: the written file does not read back: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %s, %dx%d, %zu animations, %zu frames\n", argv[2], check->name.c_str(), check->width,
                check->height, check->animations.size(), check->images.size());
    return 0;
}
