#pragma once
// The battle's graphics catalogue: the libraries (bitmap files), the named pictures cut from
// them and the sprites whose frames name pictures. The painters place their art by these
// rectangles and the data-file writer lists them, so the two can never disagree.
#include <string>
#include <vector>

namespace battleart {

struct Library {
    std::string name;
    std::string file;
    int width;
    int height;
};

struct Picture {
    std::string name;
    std::string library;
    int x, y, width, height;
    int columns = 1;  // frames side by side to the right (direction columns, explosion cells)
};

struct Frame {
    std::string frameName;
    int duration;
    std::string picture;
};

struct FrameGroup {
    std::string name;
    bool repeats;
    std::vector<Frame> frames;
};

struct Sprite {
    std::string name;
    std::vector<FrameGroup> groups;
};

// In file order; the order fixes the numbers the battle uses.
const std::vector<Library>& Libraries();
const std::vector<Picture>& Pictures();
const std::vector<Sprite>& Sprites();

const Library& FindLibrary(const std::string& name);
const Picture& FindPicture(const std::string& name);

// The eight shore directions in the order the map code looks at its neighbours.
const std::vector<std::string>& ShoreDirections();

}  // namespace battleart
