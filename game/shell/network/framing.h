#pragma once
// The relay protocol's text framing: each message is a kind of four decimal digits, its text
// and "|". On the wire text is in the ANSI code page (GBK); in memory it is UTF-8.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

enum NetKind : int16_t {
    kNetNickname = 1001,
    kNetPlayerSlot = 1002,  // the relay server's first message; the client does not read its kind
    kNetNameInUse = 1003,
    kNetAccepted = 1004,
    kNetLeave = 1005,
    kNetChat = 1006,
    kNetNotice = 1008,
    kNetGameEvent = 1009,
    kNetJoin = 1010,
};

inline constexpr char kMessageEnd = '|';
// The longest message either side sends or takes, in bytes, kind and end included.
inline constexpr size_t kMaxMessageBytes = 4096;
// Every number in a message is a field of four decimal digits.
inline constexpr int kMaxFieldValue = 9999;

// One framed message in bytes: the kind's decimal text, the text in GBK and "|". A "|" in the
// text would end the message early, so it is sent as "/"; a text too long for one message is
// cut (never inside a character).
std::string FrameMessage(int kind, std::string_view utf8Text);

// A message as read: the kind is the number its first four characters start with (0 when they
// hold none), the text is every character after them, as UTF-8. None when the kind lies outside
// 0 to 9999 (what four digits hold): such a message is dropped whole.
struct NetMessage {
    int16_t kind = 0;
    std::string text;
};
std::optional<NetMessage> ParseMessage(std::string_view gbkBytes);

// Cuts a received byte stream into messages at each "|" that ends one. The stream may arrive in
// pieces of any size: a message split across reads is put together again, and a double-byte
// character whose second byte is "|" does not end a message. A message longer than
// kMaxMessageBytes is dropped whole, up to its "|".
class MessageSplitter {
public:
    explicit MessageSplitter(size_t maxMessageBytes = kMaxMessageBytes) : max_(maxMessageBytes) {}

    // Adds received bytes and appends each message now complete (without its "|") to out.
    void Feed(std::string_view bytes, std::vector<std::string>& out);
    void Clear();

    size_t PendingBytes() const { return tail_.size(); }
    size_t DroppedMessages() const { return dropped_; }

private:
    size_t max_;
    std::string tail_;
    bool secondByte_ = false;  // the next byte is the second of a double-byte character
    bool dropping_ = false;    // the message being received is too long and is dropped
    size_t dropped_ = 0;
};

}  // namespace net
