#pragma once
#include <cstdint>

namespace dictation {

// The stored "txsec" value of save.log (section "set") in the program folder: 0 when the file is
// missing, -1 when the key is.
double ReadTxSec();

}  // namespace dictation
