#pragma once
// Giving a second name to a file that is already made: a hard link where the file system allows
// it, else a copy.
#include <string>

namespace files {

// Makes `to` hold what `from` holds, replacing whatever `to` was: a hard link to the same file,
// or a copy where no link can be made (another file system, or one without links). False when
// neither could be made; `to` may then be gone.
bool LinkOrCopyFile(const std::string& from, const std::string& to);

}  // namespace files
