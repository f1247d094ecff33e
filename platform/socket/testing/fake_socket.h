#pragma once
// A socket with no network behind it: tests play the server by answering what was sent.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/socket/client_socket.h"

namespace netsock::testing {

class FakeSocket : public ClientSocket {
public:
    void Connect(const std::string& h, uint16_t p) override {
        host = h;
        port = p;
        ++connects;
        open = false;
    }
    bool SendData(std::string_view bytes) override {
        if (!open)
            return false;
        sent.emplace_back(bytes);
        return true;
    }
    std::string GetData() override { return std::exchange(inbox, std::string()); }
    void Close() override {
        open = false;
        ++closes;
    }

    // The server's side.
    void Accept() {
        open = true;
        if (OnConnect)
            OnConnect();
    }
    void Arrive(const std::string& bytes) {
        inbox += bytes;
        if (OnDataArrival)
            OnDataArrival(inbox.size());
    }
    void HangUp() {
        open = false;
        if (OnClose)
            OnClose();
    }
    // The connection cannot be made (or broke, when open: HangUp follows).
    void Fail(const std::string& why) {
        if (OnError)
            OnError(why);
    }

    std::string host;
    uint16_t port = 0;
    bool open = false;
    int connects = 0;
    int closes = 0;
    std::string inbox;
    std::vector<std::string> sent;
};

}  // namespace netsock::testing
