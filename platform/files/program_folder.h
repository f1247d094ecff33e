#pragma once
#include <string>

namespace files {

// The program folder, ending in "/": the folder named by WORDTANK_HOME when it is set, else the
// folder of the running executable. Book list, word books, settings, marks and wave files live here.
std::string ProgramFolder();

}  // namespace files
