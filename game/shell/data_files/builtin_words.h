#pragma once
// The built-in word list carried as the data file "WORD": lines of a word, ":" and its meaning.
// It is loaded at start-up and kept; nothing else reads it.
#include <string>
#include <vector>

#include "platform/messages/messages.h"

namespace shell {

struct BuiltinWord {
    std::string Word;
    std::string Meaning;
    bool Flag1 = false;
    bool Flag2 = false;
};

struct BuiltinWordList {
    // Entries 0 to BuiltinWordCount; entry n holds the n-th word line, entry 0 stays empty.
    std::vector<BuiltinWord> BuiltinWords = std::vector<BuiltinWord>(1);
    int BuiltinWordCount = 0;
};

void LoadBuiltinWords(BuiltinWordList& list, messages::MessageService& messages);

}  // namespace shell
