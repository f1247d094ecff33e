// How much memory a large profile file takes while it is read and written. Every allocation of
// this test program goes through the counting operators below, so the peak is exact.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>

#include "platform/ini/profile.h"
#include "platform/testing/temp_folder.h"

namespace {

std::atomic<size_t> g_live{0};
std::atomic<size_t> g_peak{0};

void* Allocate(size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p)
        throw std::bad_alloc();
    const size_t live = g_live += malloc_usable_size(p);
    for (size_t peak = g_peak; live > peak && !g_peak.compare_exchange_weak(peak, live);) {
    }
    return p;
}

void Release(void* p) noexcept {
    if (!p)
        return;
    g_live -= malloc_usable_size(p);
    std::free(p);
}

}  // namespace

void* operator new(size_t size) {
    return Allocate(size);
}
void* operator new[](size_t size) {
    return Allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, size_t) noexcept {
    Release(p);
}

namespace {

struct SizeCase {
    const char* name;
    std::string (*line)(size_t i);  // line i of the filling
};

// A settings file grown to megabytes by a program gone wrong is read and written holding no more than
// a few times its size, whatever fills it: empty lines, keys by the million in one section,
// sections by the million (each name new, or one name again and again), a key in each of them,
// or the shortest lines that still count as a key or a section.
TEST(ProfileSize, ALargeFileIsHeldCompactly) {
    constexpr size_t kFileBytes = 2 << 20;
    const SizeCase cases[] = {
        {"empty lines", [](size_t) -> std::string { return "\r\n"; }},
        {"bare line feeds", [](size_t) -> std::string { return "\n"; }},
        {"keys", [](size_t i) { return std::to_string(i) + "=1\r\n"; }},
        {"bare keys", [](size_t) -> std::string { return "=\n"; }},
        {"sections", [](size_t i) { return std::string("[").append(std::to_string(i)).append("]\r\n"); }},
        {"bare sections", [](size_t) -> std::string { return "[\n"; }},
        {"short sections",
         [](size_t i) {
             return std::string{'[', char('0' + i % 64), char('0' + i / 64 % 64), char('0' + i / 4096 % 64),
                                '\n'};
         }},
        {"sections of a key",
         [](size_t i) { return std::string("[").append(std::to_string(i)).append("]\r\nk=1\r\n"); }},
        {"bare sections of a key", [](size_t) -> std::string { return "[\n=\n"; }},
    };
    for (const SizeCase& c : cases) {
        platform_testing::TempFolder folder;
        const std::string path = folder.File("save.log");
        {
            std::string bytes = "[set]\r\nBook=1\r\n";
            for (size_t i = 0; bytes.size() < kFileBytes; ++i) bytes += c.line(i);
            std::ofstream(path, std::ios::binary) << bytes;
        }
        const size_t before = g_live;
        g_peak = before;
        {
            ini::ProfileFile file(path);
            EXPECT_EQ(file.GetRaw("set", "Book"), "1") << c.name;
            EXPECT_TRUE(file.Set("set", "Book", "2")) << c.name;
            EXPECT_TRUE(file.Set("set", "new", "3")) << c.name;
            EXPECT_EQ(file.GetRaw("set", "new"), "3") << c.name;
            EXPECT_TRUE(file.Set("added", "key", "4")) << c.name;
            EXPECT_EQ(file.GetRaw("added", "key"), "4") << c.name;
        }
        const double times = static_cast<double>(g_peak - before) / kFileBytes;
        std::string property = c.name;
        std::replace(property.begin(), property.end(), ' ', '_');
        RecordProperty(property + "_peak_times_file", std::to_string(times));
        std::printf("%s: peak %.2f times the file's size\n", c.name, times);
        EXPECT_LT(times, 8.0) << c.name;
        EXPECT_EQ(ini::GetProfileString(path, "set", "Book"), "2");
    }
}

}  // namespace
