#pragma once
// What SDL's allocator holds, counted for tests: the bytes held now and the most held since the
// peak was last reset. The sounds' converted samples, the converter's working buffers and what
// SDL allocates inside its converter all come from it. Counting starts only when it is installed
// before SDL has allocated anything (at the start of a test program, from a static object).
#include <SDL.h>

#include <atomic>
#include <cstddef>
#include <cstring>

namespace audio::testing {

class SdlAllocations {
public:
    // Installs the counting allocator; false when SDL has already allocated (nothing is counted).
    static bool Install() {
        if (installed_)
            return true;
        if (SDL_GetNumAllocations() != 0)
            return false;
        SDL_GetOriginalMemoryFunctions(&real_.malloc, &real_.calloc, &real_.realloc, &real_.free);
        installed_ = SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free) == 0;
        return installed_;
    }
    static bool Installed() { return installed_; }
    static size_t Held() { return held_; }
    static size_t Peak() { return peak_; }
    static void ResetPeak() { peak_ = held_.load(); }

private:
    // Each block carries its size in front, in a header that keeps the block's alignment.
    static constexpr size_t kHeader = 16;

    static void Count(ptrdiff_t change) {
        const size_t now = held_ += static_cast<size_t>(change);
        size_t peak = peak_;
        while (now > peak && !peak_.compare_exchange_weak(peak, now)) {
        }
    }
    static void* Mark(void* block, size_t size) {
        if (!block)
            return nullptr;
        std::memcpy(block, &size, sizeof size);
        Count(static_cast<ptrdiff_t>(size));
        return static_cast<char*>(block) + kHeader;
    }
    static size_t SizeOf(void* p) {
        size_t size = 0;
        std::memcpy(&size, static_cast<char*>(p) - kHeader, sizeof size);
        return size;
    }
    static void* SDLCALL Malloc(size_t size) { return Mark(real_.malloc(size + kHeader), size); }
    static void* SDLCALL Calloc(size_t count, size_t size) {
        return Mark(real_.calloc(1, count * size + kHeader), count * size);
    }
    static void* SDLCALL Realloc(void* p, size_t size) {
        if (!p)
            return Malloc(size);
        const size_t old = SizeOf(p);
        void* block = real_.realloc(static_cast<char*>(p) - kHeader, size + kHeader);
        if (!block)
            return nullptr;
        Count(-static_cast<ptrdiff_t>(old));
        return Mark(block, size);
    }
    static void SDLCALL Free(void* p) {
        if (!p)
            return;
        Count(-static_cast<ptrdiff_t>(SizeOf(p)));
        real_.free(static_cast<char*>(p) - kHeader);
    }

    struct Functions {
        SDL_malloc_func malloc;
        SDL_calloc_func calloc;
        SDL_realloc_func realloc;
        SDL_free_func free;
    };
    static inline Functions real_{};
    static inline bool installed_ = false;
    static inline std::atomic<size_t> held_{0};
    static inline std::atomic<size_t> peak_{0};
};

}  // namespace audio::testing
