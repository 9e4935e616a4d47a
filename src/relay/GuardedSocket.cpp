#include "GuardedSocket.h"

#include <QTimer>

namespace {

// A socket whose reader has gone keeps flushing its last bytes (a close frame) this long at most.
constexpr int lingerMs = 5000;

}  // namespace

GuardedSocket::GuardedSocket(qintptr descriptor, QObject* parent) : QTcpSocket(parent), inner_(new QTcpSocket) {
    inner_->setSocketDescriptor(descriptor);
    // Small state messages must not wait behind a picture for an acknowledgement (Nagle).
    inner_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    setPeerAddress(inner_->peerAddress());
    setPeerPort(inner_->peerPort());
    setLocalAddress(inner_->localAddress());
    setLocalPort(inner_->localPort());
    setSocketState(inner_->state());
    QIODevice::open(QIODevice::ReadWrite);
    connect(inner_, &QTcpSocket::readyRead, this, &GuardedSocket::arrived);
    connect(inner_, &QTcpSocket::bytesWritten, this, &QTcpSocket::bytesWritten);
    connect(inner_, &QTcpSocket::disconnected, this, &GuardedSocket::innerGone);
    connect(inner_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        setSocketError(error);
        setErrorString(inner_->errorString());
        emit errorOccurred(error);
    });
    // The layer above ends the connection through disconnectFromHost() or abort(), which, with no
    // socket engine of this object's own, only change its state: follow them on the network.
    connect(this, &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::UnconnectedState && inner_ && inner_->state() == QAbstractSocket::ConnectedState)
            inner_->disconnectFromHost();
    });
    if (inner_->bytesAvailable() > 0) QMetaObject::invokeMethod(this, &GuardedSocket::arrived, Qt::QueuedConnection);
}

GuardedSocket::~GuardedSocket() {
    if (!inner_) return;
    QTcpSocket* inner = inner_;
    inner->disconnect(this);
    if (inner->state() == QAbstractSocket::UnconnectedState) {
        delete inner;
        return;
    }
    // Let the last bytes (a close frame) reach the peer, then let go.
    connect(inner, &QTcpSocket::disconnected, inner, &QObject::deleteLater);
    inner->disconnectFromHost();
    QTimer::singleShot(lingerMs, inner, [inner] {
        inner->abort();
        inner->deleteLater();
    });
}

void GuardedSocket::watchFrames(qsizetype headBytes) {
    watching_ = true;
    headBytes_ = headBytes;
    const QByteArray early = head_.mid(headBytes);
    head_.clear();
    if (!early.isEmpty() && frames_.feed(early).unmaskedAt >= 0) refuse(1002);
}

void GuardedSocket::arrived() {
    if (!inner_ || refused_) return;
    const QByteArray chunk = inner_->readAll();
    if (chunk.isEmpty()) return;
    if (!watching_) {
        head_.append(chunk);
    } else {
        const ClientFrames::Step step = frames_.feed(chunk);
        if (step.unmaskedAt >= 0) {
            inbound_.append(chunk.left(step.unmaskedAt));
            if (!inbound_.isEmpty()) emit readyRead();
            refuse(1002);
            return;
        }
        if (step.frames > 0) emit framesArrived();
    }
    inbound_.append(chunk);
    emit readyRead();
}

void GuardedSocket::refuse(quint16 code) {
    if (refused_ || !inner_) return;
    refused_ = true;
    if (watching_ && inner_->state() == QAbstractSocket::ConnectedState) {
        const char frame[] = {char(0x88), 2, char(code >> 8), char(code & 0xff)};
        inner_->write(frame, sizeof frame);
    }
    inner_->disconnectFromHost();
    innerGone();
}

void GuardedSocket::innerGone() {
    inbound_.clear();  // nobody reads a closed connection: its bytes must not look available for ever
    if (state() == QAbstractSocket::UnconnectedState) return;
    setSocketState(QAbstractSocket::UnconnectedState);
    emit stateChanged(QAbstractSocket::UnconnectedState);
    emit disconnected();
}

qint64 GuardedSocket::bytesAvailable() const {
    return QIODevice::bytesAvailable() + inbound_.size();
}

qint64 GuardedSocket::bytesToWrite() const {
    return inner_ ? inner_->bytesToWrite() : 0;
}

bool GuardedSocket::canReadLine() const {
    return QIODevice::canReadLine() || inbound_.contains('\n');
}

void GuardedSocket::close() {
    if (inner_ && inner_->state() == QAbstractSocket::ConnectedState) inner_->disconnectFromHost();
    innerGone();
    QIODevice::close();
}

qint64 GuardedSocket::readData(char* data, qint64 maxSize) {
    const qint64 size = std::min<qint64>(maxSize, inbound_.size());
    if (size <= 0) return 0;
    memcpy(data, inbound_.constData(), size_t(size));
    inbound_.remove(0, size);
    return size;
}

qint64 GuardedSocket::writeData(const char* data, qint64 size) {
    if (refused_ || !inner_ || inner_->state() != QAbstractSocket::ConnectedState) return size;
    return inner_->write(data, size);
}
