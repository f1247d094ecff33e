#include "trainer/words/wave_cache.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <limits>

#include "platform/basic/vb.h"
#include "trainer/core/messages.h"
#include "trainer/core/trainer_state.h"
#include "trainer/core/voice_face.h"

namespace fs = std::filesystem;

namespace trainer {

bool EnsureFolder(const std::string& folder) {
    std::error_code ec;
    if (!fs::exists(folder, ec))
        fs::create_directory(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        Messages().Beep();
        Messages().ShowPlain("建立" + folder + "不成功!");
        return false;
    }
    return true;
}

bool TakesNewFiles(const std::string& folder) {
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::string WaveFileName(std::string_view word) {
    std::string name = vb::Trim(word);
    if (name.empty() || name == "." || name == "..")
        return {};
    for (char& c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F)
            c = '_';
    }
    return name + ".wav";
}

std::string SpokenWord(std::string_view word) {
    std::string text;
    text.reserve(word.size());
    for (char c : word) {
        if (c == '(' || c == ')')
            continue;
        text += c == '.' ? ' ' : c;
    }
    return text;
}

int32_t GetFileSizeBytes(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return 0;
    auto size = fs::file_size(path, ec);
    if (ec)
        return 0;
    return size > static_cast<uintmax_t>(std::numeric_limits<int32_t>::max())
               ? std::numeric_limits<int32_t>::max()
               : static_cast<int32_t>(size);
}

bool MakeWordWavs(int32_t& voiceIndex, const std::string& folder, bool speakMeaning) {
    TrainerState& s = State();
    VoiceFace* voice = s.VoiceSet;
    if (voiceIndex == -1)
        voiceIndex = 0;
    if (!voice || voiceIndex < 0 || voiceIndex >= voice->VoiceCount())
        return true;
    voice->SelectVoice(voiceIndex);
    bool checkedFolder = false;
    for (const WordEntry& entry : s.ReadingWords) {
        std::string name = WaveFileName(entry.Word);
        if (name.empty())
            continue;
        const std::string file = folder + name;
        const std::string text = speakMeaning ? entry.Meaning : SpokenWord(entry.Word);
        std::error_code ec;
        const bool missing = !fs::exists(file, ec);
        if (!missing && GetFileSizeBytes(file) >= kShortestGoodWave)
            continue;
        // A folder that takes no new files (a read-only program folder) makes nothing at all.
        if (!checkedFolder && !TakesNewFiles(folder))
            return false;
        checkedFolder = true;
        if (missing) {
            voice->FileSaveToWave(text, file);
        } else {
            voice->FileSaveToWave(text, file);
            if (!fs::exists(file, ec))
                Messages().ShowPlain(file + "err");
        }
    }
    return true;
}

std::string WavesNotMade(const std::vector<std::string>& folders) {
    std::string names;
    for (const std::string& folder : folders) names += (names.empty() ? "" : "、") + folder;
    return "文件夹 " + names + " 不能写入，新单词的声音文件无法生成，这些单词将没有读音。";
}

void SetWordWavPaths() {
    TrainerState& s = State();
    bool male = false;
    if (s.AgentIndex >= 0 && static_cast<size_t>(s.AgentIndex) < s.AgentCharacters.size()) {
        male = s.AgentCharacters[static_cast<size_t>(s.AgentIndex)].IsMale != 0;
    }
    for (WordEntry& entry : s.ReadingWords) {
        std::string name = WaveFileName(entry.Word);
        if (name.empty()) {
            entry.EnglishWav.clear();
            continue;
        }
        entry.EnglishWav = (male ? s.MaleWavFolder : s.FemaleWavFolder) + name;
        if (entry.ChineseWav.empty())
            entry.ChineseWav = s.ChineseWavFolder + name;
    }
}

std::string NormalizeName(std::string_view text) {
    return vb::Trim(vb::UCase(text));
}

bool IsInList(std::string_view text, const std::vector<std::string>& list) {
    const std::string upper = vb::UCase(text);
    for (const std::string& item : list) {
        if (vb::UCase(item) == upper)
            return true;
    }
    return false;
}

}  // namespace trainer
