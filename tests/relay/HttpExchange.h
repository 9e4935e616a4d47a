/*
 * Sends raw bytes to a loopback port and gathers the answer until the server hangs up or time runs
 * out; the accessors then cut up the stored bytes on each call. The waits block the calling
 * thread, so the server must run in another thread or process.
 */
#pragma once

#include <QTcpSocket>
#include <QTest>

// One raw HTTP exchange with a loopback server: what came back before the server closed.
struct HttpReply {
    QByteArray raw;
    bool closed = false;

    QByteArray statusLine() const { return raw.left(raw.indexOf("\r\n")); }
    QByteArray head() const { return raw.left(raw.indexOf("\r\n\r\n") + 2); }
    QByteArray body() const {
        const qsizetype end = raw.indexOf("\r\n\r\n");
        return end < 0 ? QByteArray() : raw.mid(end + 4);
    }
    QByteArray header(const QByteArray& name) const {
        for (const QByteArray& line : head().split('\n')) {
            const qsizetype colon = line.indexOf(':');
            // Splitting at '\n' leaves a '\r' on each line, which trimming drops: "Age: 5\r"
            // yields "5". The first match wins.
            if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }
};

inline HttpReply exchange(quint16 port, const QByteArray& request, int timeoutMs = 5000) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    HttpReply reply;
    if (!socket.waitForConnected(timeoutMs)) return reply;
    socket.write(request);
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && socket.state() == QAbstractSocket::ConnectedState) {
        // Short slices let the deadline be rechecked; a server that keeps the connection open
        // costs the full timeout.
        socket.waitForReadyRead(50);
        reply.raw += socket.readAll();
    }
    reply.raw += socket.readAll();
    reply.closed = socket.state() != QAbstractSocket::ConnectedState;
    return reply;
}
