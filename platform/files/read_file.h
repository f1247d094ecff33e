#pragma once
// Reading a whole file into memory.
#include <cstdint>
#include <limits>
#include <string>

namespace files {

// Opens path for reading without ever waiting (opening a FIFO or a device can wait for another
// program for ever) and keeps it open only when it is a regular file. The descriptor, which the
// caller closes, or -1 with errno set (EISDIR for a folder, EINVAL for anything else that is no
// regular file); then, when why is given, it receives the reason: the system's, or
// "not a regular file".
int OpenRegularFile(const std::string& path, std::string* why = nullptr);

// No bound on what ReadFileBytes takes: only for files the program itself made.
inline constexpr std::uint64_t kNoSizeLimit = std::numeric_limits<std::uint64_t>::max();

// The reason given for a file larger than its reader takes.
inline constexpr const char* kTooLarge = "file too large";

// How a bounded read of a file ended.
enum class ReadStatus {
    kRead,        // read (or, for a reader that takes it piece by piece, opened)
    kMissing,     // there is no file at the path
    kTooLarge,    // it holds more than the reader takes
    kNotRegular,  // what is there is no regular file: a folder, a FIFO, a device
    kFailed,      // anything else: no right to read it, a failed read
};

// What a bounded read gives: the value (the file's bytes, or a reader over them) when the file
// was read, else how it failed and why. It reads like the std::optional of the value.
template <class T>
struct ReadResult {
    ReadStatus status = ReadStatus::kFailed;
    T value{};
    // Why the file was not read: the system's reason ("No such file or directory"),
    // "not a regular file", or kTooLarge; "" when it was read.
    std::string why;

    static ReadResult Read(T v) { return {ReadStatus::kRead, std::move(v), {}}; }
    static ReadResult Failed(ReadStatus s, std::string reason) { return {s, T{}, std::move(reason)}; }

    explicit operator bool() const { return status == ReadStatus::kRead; }
    bool Missing() const { return status == ReadStatus::kMissing; }
    bool TooLarge() const { return status == ReadStatus::kTooLarge; }
    bool NotRegular() const { return status == ReadStatus::kNotRegular; }
    T& operator*() { return value; }
    const T& operator*() const { return value; }
    T* operator->() { return &value; }
    const T* operator->() const { return &value; }
};

using FileBytes = ReadResult<std::string>;

// The whole regular file at path, read to its end. It fails when the file cannot be opened, is
// not a regular file (a folder, a FIFO, a device), a read fails, or it holds more than max_bytes
// (a sparse file of gigabytes is refused before anything is read, and one that grows past the
// bound while it is read is refused too).
FileBytes ReadFileBytes(const std::string& path, std::uint64_t max_bytes = kNoSizeLimit);

// Opens the regular file at path for a reader that takes it piece by piece: its descriptor, which
// the caller closes, when it holds at most max_bytes; else how it failed, as ReadFileBytes tells
// it.
ReadResult<int> OpenFileToRead(const std::string& path, std::uint64_t max_bytes = kNoSizeLimit);

}  // namespace files
