#pragma once
// The battle's data files in their shipped form: GBK text with CR LF line ends, each ending in
// the "[ENDOFFILE]" line followed by NUL padding.
#include <map>
#include <string>

namespace battleart {

// Data-file name (as the resource table names it, without ".txt") -> file bytes.
std::map<std::string, std::string> BuildDataFiles();

}  // namespace battleart
