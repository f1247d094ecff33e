#pragma once
// A scratch folder for tests (see platform/testing) that can also stand in as the program folder
// (WORDTANK_HOME) for its lifetime.
#include <optional>
#include <string>

#include "platform/testing/temp_folder.h"

namespace trainer::testing {

class TempFolder : public platform_testing::TempFolder {
public:
    enum class AsProgramFolder { No, Yes };
    explicit TempFolder(AsProgramFolder asProgramFolder = AsProgramFolder::No);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

private:
    std::optional<std::string> savedHome_;
    bool setHome_ = false;
};

}  // namespace trainer::testing
