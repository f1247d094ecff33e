/*
 * Joins a fixed resource prefix to the given name, adding the ".txt" suffix for data files.
 */
#include "resources/battle_resources.h"

#include <string>

namespace resources {

std::string BattleDataPath(std::string_view name) {
    return ":/data/" + std::string(name) + ".txt";
}

std::string BattleBitmapPath(std::string_view file) {
    return ":/bitmaps/" + std::string(file);
}

}  // namespace resources
