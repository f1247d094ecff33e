#pragma once
// A TCP client socket for the battle's connection to the relay server. Its three events
// (connected, closed by the other side, data arrived) are delivered only while the event pump
// runs: never from inside a call on the socket, and never nested inside one another, even when
// a handler pumps events again.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace netsock {

class ClientSocket {
public:
    virtual ~ClientSocket() = default;

    // Starts connecting; OnConnect follows once the connection stands. A connection that
    // cannot be made raises OnError alone. An attempt or connection already under way is dropped.
    virtual void Connect(const std::string& host, uint16_t port) = 0;
    // Queues the bytes for sending. False when not connected or too much is still unsent.
    virtual bool SendData(std::string_view bytes) = 0;
    // Takes every received byte not yet taken.
    virtual std::string GetData() = 0;
    // Sends what can be sent at once and drops the connection; raises no event, and events
    // of the dropped connection that are still on their way are not delivered.
    virtual void Close() = 0;

    std::function<void()> OnConnect;
    // The other side closed the connection (or it broke).
    std::function<void()> OnClose;
    // Bytes are waiting; the argument is how many (at least 1).
    std::function<void(size_t)> OnDataArrival;
    // The connection could not be made or failed; the argument says why, in words (such as
    // "Connection refused"). A connection that breaks raises OnClose as well.
    std::function<void(const std::string&)> OnError;
};

}  // namespace netsock
