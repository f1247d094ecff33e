/*
 * Decides which spoken wave files a unit's words need and renders them through a VoiceFace, one
 * folder per call. A word's file name is usable only when WaveFileName gives a non-empty name of
 * at most NAME_MAX bytes; that same test decides counting, making and path setting. Counting and
 * making look files up in a FolderListing, which MakeWordWavs refreshes after each rendering, and
 * a WaveRun carries progress, files made and a stop flag across the passes of one load.
 */
#include "trainer/words/wave_cache.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <limits>
#include <optional>

#include "platform/basic/vb.h"
#include "platform/files/wave_name.h"
#include "trainer/core/voice_face.h"

namespace fs = std::filesystem;

namespace trainer {

bool EnsureFolder(const std::string& folder, messages::MessageService& messages) {
    std::error_code ec;
    // Errors land in ec instead of throwing; the is_directory test afterwards alone decides
    // success, so a path that exists as a plain file also fails.
    if (!fs::exists(folder, ec))
        fs::create_directory(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        messages.Beep();
        messages.ShowPlain("建立" + folder + "不成功!");
        return false;
    }
    return true;
}

bool TakesNewFiles(const std::string& folder) {
    // Checks with the effective user and group IDs (AT_EACCESS) that the folder grants write and
    // search permission; a missing folder fails too.
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::string WaveFileName(std::string_view word) {
    return files::WordWaveFileName(word);
}

std::string SpokenWord(std::string_view word) {
    std::string text;
    text.reserve(word.size());
    for (char c : word) {
        if (c == '(' || c == ')')
            continue;
        // For example, "U.S.(A)" becomes "U S A".
        text += c == '.' ? ' ' : c;
    }
    return text;
}

std::string SpokenText(std::string_view text) {
    return vb::Left(text, kMostSpokenChars);
}

namespace {

bool IsWaveFileName(const std::string& name) {
    return !name.empty() && name.size() <= NAME_MAX;
}

}  // namespace

bool HasWaveFileName(std::string_view word) {
    return IsWaveFileName(WaveFileName(word));
}

std::vector<std::string> WordsWithoutWave(const TrainerState& state) {
    std::vector<std::string> words;
    for (const WordEntry& entry : state.ReadingWords)
        if (!HasWaveFileName(entry.Word))
            words.push_back(entry.Word);
    return words;
}

std::string WordsWithoutSound(const std::vector<std::string>& words) {
    constexpr size_t kNamed = 5;       // the words named in the message
    constexpr size_t kWordChars = 20;  // the characters shown of each
    std::string names;
    for (size_t i = 0; i < words.size() && i < kNamed; ++i) {
        // A long word is cut short; one that names no file (blanks, "." or "..") is quoted.
        const std::string& word = words[i];
        // With kWordChars at 20, a 25-character word shows its first 20 and "…"; the length test
        // comes first, so an overlong word is cut, never quoted.
        const std::string shown = vb::Len(word) > kWordChars   ? vb::Left(word, kWordChars) + "…"
                                  : WaveFileName(word).empty() ? "“" + word + "”"
                                                               : word;
        names += (i ? "、" : "") + shown;
    }
    // With 7 words, the first 5 are named and " 等 7 个单词" gives the full count.
    if (words.size() > kNamed)
        names += " 等 " + std::to_string(words.size()) + " 个单词";
    return "单词 " + names + " 不能用作文件名（过长或为空），声音文件无法生成，这些单词将没有读音。";
}

int32_t GetFileSizeBytes(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return 0;
    auto size = fs::file_size(path, ec);
    if (ec)
        return 0;
    // Sizes above INT32_MAX are clamped to it instead of wrapping negative.
    return size > static_cast<uintmax_t>(std::numeric_limits<int32_t>::max())
               ? std::numeric_limits<int32_t>::max()
               : static_cast<int32_t>(size);
}

namespace {

bool NeedsMaking(const files::FolderListing& listing, const std::string& name) {
    const std::optional<uint64_t> size = listing.Size(name);
    // A 2048-byte file still needs making; one of 2049 bytes or more is kept.
    return !size || *size < static_cast<uint64_t>(kShortestGoodWave);
}

}  // namespace

int CountWordWavsToMake(const TrainerState& state, const std::string& folder) {
    return CountWordWavsToMake(state, files::FolderListing::Read(folder));
}

int CountWordWavsToMake(const TrainerState& state, const files::FolderListing& listing) {
    int count = 0;
    for (const WordEntry& entry : state.ReadingWords) {
        const std::string name = WaveFileName(entry.Word);
        if (IsWaveFileName(name) && NeedsMaking(listing, name))
            ++count;
    }
    return count;
}

bool MakeWordWavs(const TrainerState& state, messages::MessageService& messages, VoiceFace* voice,
                  int32_t& voiceIndex, const std::string& folder, bool speakMeaning, WaveRun* run,
                  files::FolderListing* listing) {
    // The reference is written, so the caller's -1 stays 0 afterwards.
    if (voiceIndex == -1)
        voiceIndex = 0;
    if (!voice || voiceIndex < 0 || voiceIndex >= voice->VoiceCount())
        return true;
    voice->SelectVoice(voiceIndex);
    files::FolderListing ownListing;
    // Without a caller's listing the folder is read once here; the pointer to ownListing is used
    // only within this call.
    if (!listing) {
        ownListing = files::FolderListing::Read(folder);
        listing = &ownListing;
    }
    bool checkedFolder = false;
    for (const WordEntry& entry : state.ReadingWords) {
        // A run stopped during an earlier folder's pass makes this pass return at once.
        if (run && run->stopped)
            return true;
        std::string name = WaveFileName(entry.Word);
        if (!IsWaveFileName(name) || !NeedsMaking(*listing, name))
            continue;
        const std::string file = folder + name;
        // Taken before rendering, so the check after it reports only files that existed
        // beforehand.
        const bool missing = !listing->Size(name);
        // A folder that takes no new files (a read-only program folder) makes nothing at all.
        if (!checkedFolder && !TakesNewFiles(folder))
            return false;
        checkedFolder = true;
        // Next is told before rendering; false marks the run stopped so the remaining passes of
        // the load make nothing.
        if (run && run->progress && !run->progress->Next(run->done, entry.Word)) {
            run->stopped = true;
            return true;
        }
        // While the progress shows, the reading timer may have chosen its own voice.
        if (voice->SelectedVoice() != voiceIndex)
            voice->SelectVoice(voiceIndex);
        const std::string text = SpokenText(speakMeaning ? entry.Meaning : SpokenWord(entry.Word));
        voice->FileSaveToWave(text, file);
        // Re-reading this name keeps the listing current for a later count or pass that shares it.
        listing->Refresh(folder, name);
        if (run)
            ++run->done;
        if (!missing && !listing->Size(name))
            messages.ShowPlain(file + "err");
    }
    return true;
}

std::string WavesNotMade(const std::vector<std::string>& folders) {
    std::string names;
    for (const std::string& folder : folders) names += (names.empty() ? "" : "、") + folder;
    return "文件夹 " + names + " 不能写入，新单词的声音文件无法生成，这些单词将没有读音。";
}

void SetWordWavPaths(TrainerState& s) {
    bool male = false;
    if (s.AgentIndex >= 0 && static_cast<size_t>(s.AgentIndex) < s.AgentCharacters.size()) {
        male = s.AgentCharacters[static_cast<size_t>(s.AgentIndex)].IsMale != 0;
    }
    for (WordEntry& entry : s.ReadingWords) {
        std::string name = WaveFileName(entry.Word);
        if (!IsWaveFileName(name)) {
            // A word with no usable file name gets an empty EnglishWav, and its ChineseWav is left
            // as it was.
            entry.EnglishWav.clear();
            continue;
        }
        entry.EnglishWav = (male ? s.MaleWavFolder : s.FemaleWavFolder) + name;
        // A ChineseWav already set is kept; only an empty one is pointed at the Chinese folder.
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
