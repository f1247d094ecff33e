/*
 * Paints the graphics libraries into QImages keyed by library name. Each catalogue library except
 * BuildPics is looked up by name in a table of painters and drawn on a fresh canvas of its
 * catalogue size. A name with no painter throws std::runtime_error. BuildPics is painted last
 * because its painter reads the other libraries' images, which at that point have not yet gone
 * through FinishLibrary. The finishing pass then runs over every image, BuildPics included.
 */
#include "tools/battleart/libraries.h"

#include <functional>
#include <stdexcept>

#include "tools/battleart/catalog.h"
#include "tools/battleart/paint_kit.h"

namespace battleart {

std::map<std::string, QImage> PaintAllLibraries() {
    const std::map<std::string, std::function<void(QImage&)>> painters = {
        {"Font", PaintFont},
        {"Tanks", PaintTanks},
        {"Tanks2", PaintTanks2},
        {"SummerTerrain", PaintSummerTerrain},
        {"MessageWindow", PaintMessageWindow},
        {"QMOLogos", PaintLogos},
        {"Cursors", PaintCursors},
        {"WaterOverlay", PaintWaterOverlay},
        {"Background", PaintBackground},
        {"InterfacePics", PaintInterfacePics},
        {"Ammunition", PaintAmmunition},
        {"Explosions", PaintExplosions},
        {"UnitBuilder", PaintUnitBuilder},
        {"Bases", PaintBases},
        {"BaseBuilder", PaintBaseBuilder},
        {"InterfaceObjs", PaintInterfaceObjs},
        {"Scenery1", PaintScenery},
        {"PAO", PaintPao},
    };
    std::map<std::string, QImage> painted;
    for (const auto& lib : Libraries()) {
        if (lib.name == "BuildPics")
            continue;  // needs the object art first
        auto it = painters.find(lib.name);
        if (it == painters.end())
            throw std::runtime_error("no painter for " + lib.name);
        // Each library gets its own canvas, so no painter can draw over another library.
        QImage canvas = NewCanvas(lib.width, lib.height);
        it->second(canvas);
        painted[lib.name] = canvas;
    }
    const Library& build = FindLibrary("BuildPics");
    QImage buildCanvas = NewCanvas(build.width, build.height);
    PaintBuildPics(buildCanvas, painted);
    painted[build.name] = buildCanvas;

    for (auto& [name, image] : painted) FinishLibrary(image);
    return painted;
}

}  // namespace battleart
