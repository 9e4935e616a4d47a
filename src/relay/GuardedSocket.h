#pragma once

#include "ClientFrames.h"

#include <QPointer>
#include <QTcpSocket>

// A client's connection as the relay's websocket layer sees it. Qt 6.4's QWebSocket takes an
// unmasked client frame as a frame; this socket stands between the network and it, reads every frame
// header once the request head is done, holds back an unmasked frame and closes the connection with
// 1002 instead, and reports every frame (pings included, which QWebSocket never shows) as a sign of
// life. The bytes themselves pass unchanged. It is made in the server's incomingConnection().
class GuardedSocket final : public QTcpSocket {
    Q_OBJECT
  public:
    GuardedSocket(qintptr descriptor, QObject* parent = nullptr);
    ~GuardedSocket() override;

    // Frames follow the request head of `headBytes` bytes from here on.
    void watchFrames(qsizetype headBytes);
    // Closes with a websocket close frame of `code`, whatever the layer above is doing.
    void refuse(quint16 code);

    qint64 bytesAvailable() const override;
    qint64 bytesToWrite() const override;
    bool canReadLine() const override;
    void close() override;

  signals:
    void framesArrived();

  protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

  private:
    void arrived();
    void innerGone();

    QPointer<QTcpSocket> inner_;
    QByteArray inbound_;  // read from the network, not yet taken by the layer above
    QByteArray head_;     // everything before watchFrames(), which starts the frames
    bool watching_ = false;
    qsizetype headBytes_ = -1;
    ClientFrames frames_;
    bool refused_ = false;
};
