/*
 * Turns outgoing UTF-8 text into framed GBK messages, parses received ones back, and cuts the
 * received byte stream into messages. MessageSplitter keeps its partial message and two flags
 * between Feed calls, so bytes must be fed in the order they arrived.
 */
#include "game/shell/network/framing.h"

#include <algorithm>

#include "platform/basic/vb.h"
#include "platform/codepage/codepage.h"

namespace net {

std::string FrameMessage(int kind, std::string_view utf8Text) {
    std::string text(utf8Text);
    std::replace(text.begin(), text.end(), kMessageEnd, '/');
    std::string out = std::to_string(kind);
    // The room left for text after the kind's digits and the end byte: kind 1006 gives 4096 - 4 -
    // 1 = 4091 bytes, and it is zero when the digits alone fill a message.
    const size_t room = kMaxMessageBytes > out.size() + 1 ? kMaxMessageBytes - out.size() - 1 : 0;
    out += codepage::Utf8ToGbkLossy(codepage::TruncateToGbkBytes(text, room));
    out += kMessageEnd;
    return out;
}

std::optional<NetMessage> ParseMessage(std::string_view gbkBytes) {
    const std::string text = codepage::GbkToUtf8Lossy(gbkBytes);
    const std::optional<double> kind = vb::ValWithin(vb::Left(text, 4), 0, kMaxFieldValue);
    if (!kind)
        return std::nullopt;
    NetMessage m;
    m.kind = static_cast<int16_t>(vb::Round(*kind));
    m.text = vb::Len(text) > 4 ? vb::Mid(text, 5) : std::string();
    return m;
}

void MessageSplitter::Feed(std::string_view bytes, std::vector<std::string>& out) {
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // The second byte of a double-byte character is kept whatever it is, even "|", and so
        // never ends a message.
        if (secondByte_) {
            secondByte_ = false;
        } else if (ch == kMessageEnd) {
            if (dropping_)
                ++dropped_;
            else
                out.push_back(std::move(tail_));
            tail_.clear();
            dropping_ = false;
            continue;
        } else if (codepage::IsGbkLeadByte(b)) {
            secondByte_ = true;
        }
        if (dropping_)
            continue;
        // At most max_ - 1 bytes are held, so a message with its "|" fits in max_. With 4096, the
        // 4096th byte before a "|" starts dropping.
        if (tail_.size() + 1 >= max_) {
            dropping_ = true;
            tail_.clear();
            continue;
        }
        tail_.push_back(ch);
    }
}

// The count of dropped messages is kept.
void MessageSplitter::Clear() {
    tail_.clear();
    secondByte_ = false;
    dropping_ = false;
}

}  // namespace net
