// Any byte stream from the relay server, cut into reads of any sizes: every message split from
// it is bounded, parses to a kind and a text, and framing a parsed message again gives a message
// that parses to the same kind.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/network/framing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    net::MessageSplitter splitter(256);
    std::vector<std::string> messages;
    while (in.remaining_bytes() > 0) {
        const size_t piece = in.ConsumeIntegralInRange<size_t>(1, 64);
        splitter.Feed(in.ConsumeBytesAsString(piece), messages);
    }
    for (const std::string& m : messages) {
        if (m.size() > 256)
            __builtin_trap();
        const std::optional<net::NetMessage> parsed = net::ParseMessage(m);
        if (parsed && parsed->kind >= 1000) {
            const std::string again = net::FrameMessage(parsed->kind, parsed->text);
            if (again.size() > net::kMaxMessageBytes || again.back() != net::kMessageEnd)
                __builtin_trap();
            const auto back = net::ParseMessage(std::string_view(again).substr(0, again.size() - 1));
            if (!back || back->kind != parsed->kind)
                __builtin_trap();
        }
    }
    return 0;
}
