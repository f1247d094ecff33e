/*
 * Converts text between UTF-8 and GBK (iconv's CP936). Each thread gets one Converter per
 * direction, created on first use. Every public conversion hands ASCII text back unchanged. Any
 * other text goes through Converter::Run, which drains iconv output through a 4 KB buffer and asks
 * a callback what to do with each bad sequence: the strict forms give up, the lossy forms append a
 * substitute and skip ahead. Length and truncation both measure text by its lossy GBK form.
 */
#include "platform/codepage/codepage.h"

#include <iconv.h>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace codepage {
namespace {

// One iconv conversion descriptor, opened once per thread and direction.
class Converter {
public:
    // iconv_open reports failure as (iconv_t)-1, so the constructor throws instead of keeping a
    // descriptor that cannot be used.
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
        }
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the whole input. On an invalid or unconvertible sequence, calls onBad(in, left,
    // out) which must append a substitute and return how many input bytes to skip, or 0 to fail.
    template <typename OnBad>
    std::optional<std::string> Run(std::string_view input, OnBad onBad) {
        // Resets the descriptor's shift state so that an earlier Run on this thread cannot affect
        // this input.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        out.reserve(input.size() * 2 + 8);
        // iconv's signature takes non-const char**; the input is only read.
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        char buf[4096];
        while (inLeft > 0) {
            char* o = buf;
            size_t oLeft = sizeof buf;
            size_t r = iconv(cd_, &in, &inLeft, &o, &oLeft);
            // Output is kept before the result is checked, so bytes written before an error or a
            // full buffer are not lost.
            out.append(buf, static_cast<size_t>(o - buf));
            if (r != static_cast<size_t>(-1))
                continue;
            // E2BIG only means buf filled up; the next pass continues from where iconv stopped.
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL (truncated sequence at the end).
            size_t skip = onBad(std::string_view(in, inLeft), out);
            // A callback result of 0 abandons the whole conversion.
            if (skip == 0)
                return std::nullopt;
            in += skip;
            inLeft -= skip;
            // Resets the state again after skipping, so decoding starts afresh at the next byte.
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t cd_;
};

Converter& FromGbk() {
    // thread_local gives each thread its own descriptor. A missing converter throws on a thread's
    // first call.
    thread_local Converter c("UTF-8", "CP936");
    return c;
}
Converter& ToGbk() {
    thread_local Converter c("CP936", "UTF-8");
    return c;
}

// Length from a UTF-8 lead byte: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives 3, 11110xxx
// gives 4. Continuation or invalid bytes give 1, so callers always advance. For example, 0xE8
// gives 3.
size_t Utf8SequenceLength(unsigned char b) {
    if (b < 0x80)
        return 1;
    if ((b & 0xE0) == 0xC0)
        return 2;
    if ((b & 0xF0) == 0xE0)
        return 3;
    if ((b & 0xF8) == 0xF0)
        return 4;
    return 1;
}

}  // namespace

bool IsAscii(std::string_view text) {
    // Eight bytes at a time while they last.
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        // Any byte with its top bit set shows in this mask. memcpy reads the eight bytes without
        // an alignment requirement.
        if (word & 0x8080808080808080u)
            return false;
    }
    for (; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    }
    return true;
}

std::optional<std::string> GbkToUtf8(std::string_view gbk) {
    if (IsAscii(gbk))
        return std::string(gbk);
    return FromGbk().Run(gbk, [](std::string_view, std::string&) -> size_t { return 0; });
}

std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
    if (IsAscii(utf8))
        return std::string(utf8);
    return ToGbk().Run(utf8, [](std::string_view, std::string&) -> size_t { return 0; });
}

std::string GbkToUtf8Lossy(std::string_view gbk) {
    if (IsAscii(gbk))
        return std::string(gbk);
    // The callback always returns 1, so Run never gives nullopt and dereferencing its result
    // always finds a value. Each bad GBK byte becomes U+FFFD in UTF-8.
    return *FromGbk().Run(gbk, [](std::string_view, std::string& out) -> size_t {
        out += "\xEF\xBF\xBD";
        return 1;
    });
}

std::string Utf8ToGbkLossy(std::string_view utf8) {
    if (IsAscii(utf8))
        return std::string(utf8);
    return *ToGbk().Run(utf8, [](std::string_view rest, std::string& out) -> size_t {
        out += '?';
        size_t n = Utf8SequenceLength(static_cast<unsigned char>(rest[0]));
        // Skips the whole bad character, clipped to the bytes left: a four-byte emoji gives one
        // '?' and a skip of 4.
        return n <= rest.size() ? n : rest.size();
    });
}

size_t GbkByteLength(std::string_view utf8) {
    return Utf8ToGbkLossy(utf8).size();
}

// Converts one UTF-8 sequence at a time and stops before the first one that would push the total
// past maxBytes. For "ab苹果" with a limit of 5: a and b take 2 bytes, 苹 brings the total to 4, and
// 果 would make 6, so the result is "ab苹".
std::string TruncateToGbkBytes(std::string_view utf8, size_t maxBytes) {
    size_t used = 0;
    size_t pos = 0;
    while (pos < utf8.size()) {
        size_t n = Utf8SequenceLength(static_cast<unsigned char>(utf8[pos]));
        // A sequence cut off at the end of the input counts only the bytes that are there.
        if (pos + n > utf8.size())
            n = utf8.size() - pos;
        size_t width = GbkByteLength(utf8.substr(pos, n));
        if (used + width > maxBytes)
            break;
        used += width;
        pos += n;
    }
    // Returns a prefix of the original UTF-8, not its GBK form.
    return std::string(utf8.substr(0, pos));
}

}  // namespace codepage
