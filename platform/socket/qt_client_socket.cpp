/*
 * Adapts QTcpSocket to ClientSocket by posting every Qt signal through Post as a queued call on
 * context_, never invoking handlers from inside a signal. Deliver discards events of an older
 * generation and holds back any that come due during a handler; Dispatch then calls the user's
 * callbacks. Close and Connect bump generation_ so that anything already queued for a dropped
 * connection is ignored. closing_ silences the signals that abort emits while the socket is torn
 * down.
 */
#include "platform/socket/qt_client_socket.h"

#include <QString>

namespace netsock {

QtClientSocket::QtClientSocket() : socket_(std::make_unique<QTcpSocket>()) {
    // With the read buffer capped, QTcpSocket stops reading past 64 KiB until GetData drains it.
    socket_->setReadBufferSize(kReadBufferBytes);
    QObject::connect(socket_.get(), &QTcpSocket::connected, &context_, [this] {
        // The battle's messages are small and each is waited for: send them at once.
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        Post(Event::kConnect);
    });
    QObject::connect(socket_.get(), &QTcpSocket::disconnected, &context_, [this] { Post(Event::kClose); });
    QObject::connect(
        socket_.get(), &QAbstractSocket::errorOccurred, &context_,
        [this](QAbstractSocket::SocketError) { Post(Event::kError, socket_->errorString().toStdString()); });
    QObject::connect(socket_.get(), &QTcpSocket::readyRead, &context_, [this] {
        // dataPosted_ keeps at most one kData pending, however many readyRead signals arrive
        // first.
        if (!dataPosted_) {
            dataPosted_ = true;
            Post(Event::kData);
        }
    });
}

QtClientSocket::~QtClientSocket() {
    closing_ = true;
    // Disconnecting before abort keeps the signals abort emits from posting into a half-destroyed
    // object.
    QObject::disconnect(socket_.get(), nullptr, &context_, nullptr);
    socket_->abort();
}

void QtClientSocket::Post(Event event, std::string reason) {
    if (closing_)
        return;
    const Pending p{generation_, event, std::move(reason)};
    QMetaObject::invokeMethod(
        &context_, [this, p] { Deliver(p); }, Qt::QueuedConnection);
}

void QtClientSocket::Deliver(Pending p) {
    // Events queued before the last Close or Connect carry an old generation and are dropped.
    if (p.generation != generation_)
        return;
    if (delivering_) {
        // A handler is pumping events: this one waits until that handler has returned.
        deferred_.push_back(p);
        return;
    }
    delivering_ = true;
    Dispatch(p);
    // Events deferred while the handler ran are delivered in arrival order once it returns. Each
    // one's generation is checked again, since the handler may have closed the socket.
    while (!deferred_.empty()) {
        const Pending next = deferred_.front();
        deferred_.pop_front();
        if (next.generation == generation_)
            Dispatch(next);
    }
    delivering_ = false;
}

void QtClientSocket::Dispatch(const Pending& p) {
    switch (p.event) {
        case Event::kConnect:
            if (OnConnect)
                OnConnect();
            break;
        case Event::kClose:
            if (OnClose)
                OnClose();
            break;
        case Event::kData: {
            // This is cleared before bytesAvailable is read, so data arriving after this point
            // posts a fresh kData.
            dataPosted_ = false;
            const qint64 n = socket_->bytesAvailable();
            // n can be 0 when an earlier handler already took the bytes with GetData. Then no
            // event is raised, so OnDataArrival always sees at least 1.
            if (n > 0 && OnDataArrival)
                OnDataArrival(static_cast<size_t>(n));
            break;
        }
        case Event::kError:
            if (OnError)
                OnError(p.reason);
            break;
    }
}

void QtClientSocket::Connect(const std::string& host, uint16_t port) {
    Close();
    socket_->connectToHost(QString::fromStdString(host), port);
}

bool QtClientSocket::SendData(std::string_view bytes) {
    if (socket_->state() != QAbstractSocket::ConnectedState)
        return false;
    // With 1,048,000 bytes unsent, a 1,000-byte send totals 1,049,000, which exceeds 1,048,576, so
    // nothing is written and false is returned.
    if (socket_->bytesToWrite() + static_cast<qint64>(bytes.size()) > kMaxUnsentBytes)
        return false;
    return socket_->write(bytes.data(), static_cast<qint64>(bytes.size())) ==
           static_cast<qint64>(bytes.size());
}

std::string QtClientSocket::GetData() {
    const QByteArray data = socket_->readAll();
    return std::string(data.constData(), static_cast<size_t>(data.size()));
}

bool QtClientSocket::LowDelay() const {
    return socket_->socketOption(QAbstractSocket::LowDelayOption).toInt() == 1;
}

void QtClientSocket::Close() {
    // abort can emit disconnected or errorOccurred at once; with closing_ set, Post drops them.
    closing_ = true;
    if (socket_->state() == QAbstractSocket::ConnectedState)
        socket_->flush();
    socket_->abort();
    closing_ = false;
    ++generation_;
    // Clearing dataPosted_ lets the next connection's first readyRead post again.
    dataPosted_ = false;
    deferred_.clear();
}

}  // namespace netsock
