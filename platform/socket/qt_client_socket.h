#pragma once
// The client socket over QTcpSocket. Qt's signals are not handed on directly: each is posted
// to the event queue and delivered from there, so events arrive only while events are pumped,
// and one that comes due while another is being handled waits until that handler returns.
// Received bytes are held up to a bound; beyond it the socket stops reading and TCP holds the
// sender back.
#include <QObject>
#include <QTcpSocket>
#include <deque>
#include <memory>
#include <string>

#include "platform/socket/client_socket.h"

namespace netsock {

inline constexpr qint64 kReadBufferBytes = 64 * 1024;
inline constexpr qint64 kMaxUnsentBytes = 1024 * 1024;

class QtClientSocket final : public ClientSocket {
public:
    QtClientSocket();
    ~QtClientSocket() override;
    QtClientSocket(const QtClientSocket&) = delete;
    QtClientSocket& operator=(const QtClientSocket&) = delete;

    void Connect(const std::string& host, uint16_t port) override;
    bool SendData(std::string_view bytes) override;
    std::string GetData() override;
    void Close() override;
    // Small messages leave at once, not held back to be joined with later ones.
    bool LowDelay() const;

private:
    enum class Event { kConnect, kClose, kData, kError };
    struct Pending {
        uint64_t generation;
        Event event;
        std::string reason;  // kError's
    };
    void Post(Event event, std::string reason = {});
    void Deliver(Pending p);
    void Dispatch(const Pending& p);

    QObject context_;
    std::unique_ptr<QTcpSocket> socket_;
    uint64_t generation_ = 0;
    bool dataPosted_ = false;
    bool delivering_ = false;
    bool closing_ = false;
    std::deque<Pending> deferred_;
};

}  // namespace netsock
