/*
 * Reads the integer txsec of section "set" from save.log in the program folder, giving 0 when that
 * path is not a regular file.
 */
#include "trainer/dictation/tx_settings.h"

#include <filesystem>

#include "platform/files/program_folder.h"
#include "trainer/core/rwini.h"

namespace dictation {

double ReadTxSec() {
    const std::string path = files::ProgramFolder() + "save.log";
    // The error_code overload keeps the check from throwing; an error counts as no file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return 0;
    trainer::rwini ini;
    ini.SpecifyIni(path);
    return ini.ReadInt("set", "txsec");
}

}  // namespace dictation
