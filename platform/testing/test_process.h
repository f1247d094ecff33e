#pragma once
// The process root that the Qt tests' main() holds for the whole run, as the application's main()
// does: the mixer and the speech session that the tests in one binary share. Only in tests linked
// with the Qt tests' main().
#include "platform/process/process_root.h"

namespace testprocess {

process::ProcessRoot& Root();
inline audio::Mixer& Mixer() {
    return Root().mixer();
}
inline speech::EspeakSessionHolder& Speech() {
    return Root().speech();
}

}  // namespace testprocess
