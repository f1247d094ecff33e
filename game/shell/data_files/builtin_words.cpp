/*
 * Fills a BuiltinWordList from the WORD data file, one entry per line up to the end marker, after
 * clearing it so a reload starts afresh.
 */
#include "game/shell/data_files/builtin_words.h"

#include "game/shell/data_files/data_files.h"

namespace shell {

void LoadBuiltinWords(BuiltinWordList& list, messages::MessageService& messages) {
    list.BuiltinWordCount = 0;
    // Entry 0 is a blank placeholder, so the n-th word line lands at index n and the size stays
    // BuiltinWordCount + 1.
    list.BuiltinWords.assign(1, BuiltinWord());
    text::LineReader reader = OpenGameDataFile("WORD.TXT", messages);
    std::string line;
    while (reader.ReadLine(line) && line != "[ENDOFFILE]") {
        if (line == "[WORDDEF]")
            continue;
        BuiltinWord w;
        w.Flag1 = w.Flag2 = true;
        w.Word = GetTextBeforeColon(line);
        w.Meaning = GetTextAfterColon(line);
        list.BuiltinWords.push_back(std::move(w));
        ++list.BuiltinWordCount;
    }
}

}  // namespace shell
