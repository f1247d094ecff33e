// Any bytes as a settings file ("razevezo.Ini", "Patch.txt"): reading never fails; a UTF-16 file is
// refused with its reason and no line; every line read is UTF-8 without a line end or a NUL byte,
// the end marker is none of them, and a key finds the first line that has it.
#include <QByteArrayView>
#include <QStringDecoder>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/shell/data_files/data_files.h"

namespace {

bool IsUtf8(const std::string& text) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    return !decoder.hasError();
}

void Check(bool ok) {
    if (!ok)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const shell::SettingsFile file = shell::ParseSettingsFile(bytes);
    Check(file.Exists);
    if (!file.Error.empty()) {
        Check(file.Lines.empty());
        return 0;
    }
    for (const std::string& line : file.Lines) {
        Check(line.find_first_of(std::string("\r\n\0", 3)) == std::string::npos);
        Check(line != "[ENDOFFILE]");
        Check(IsUtf8(line));
    }
    if (!file.Lines.empty()) {
        const std::string& first = file.Lines.front();
        Check(file.Value(shell::GetLineKey(first)) == shell::GetLineValue(first));
    }
    return 0;
}
