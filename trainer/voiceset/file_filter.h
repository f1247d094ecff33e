#pragma once
// Dialog filters written as "Description|patterns|Description|patterns" (patterns separated by
// ";") turned into the "Description (p1 p2)" entries Qt's file dialogs take.
#include <string>
#include <vector>

namespace trainer {

std::vector<std::string> ToQtFilters(const std::string& filter);

}  // namespace trainer
