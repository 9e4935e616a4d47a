// Pairing: the page check, the room, the relay connection's liveness and the pairing's end.
#include "remote/PhoneRemote.h"

#include "controller/Desk.h"

#include <QNetworkReply>
#include <QWebSocket>

#include <algorithm>

namespace {

// 32 hex digits without dashes, so the dots in pairingURL() separate its parts unambiguously.
QString newId() {
    return QUuid::createUuid().toString(QUuid::Id128);
}

// After these close codes retry() ends the pairing instead of reconnecting.
bool endsPairing(int closeCode) {
    return closeCode == 4001 || closeCode == 4003 || closeCode == 4004;
}

// What the operator reads after a drop, while retrying and on giving up: a relay that refuses for its
// load (4005 full, 4006 too many rooms from this network) is busy, not a network that failed.
struct DropTexts {
    QString retrying;
    QString givingUp;
};
DropTexts dropTexts(int closeCode) {
    switch (closeCode) {
        case 4005:
            return {QStringLiteral("中转服务繁忙，正在重试"), QStringLiteral("中转服务繁忙，请稍后重试")};
        case 4006:
            return {QStringLiteral("本网络开启的遥控过多，正在重试"),
                    QStringLiteral("本网络开启的遥控过多，请先结束不用的遥控再重试")};
        default:
            return {QStringLiteral("连接中断，正在重连"), QStringLiteral("无法连接中转服务，请检查网络和服务状态")};
    }
}

}  // namespace

// Ends any earlier pairing, then fetches the phone page. The room is opened only when that
// asynchronous check succeeds; until then `active` is set but there is no socket.
void PhoneRemote::start() {
    stop(QStringLiteral("未开启"));
    const auto address = relayAddress();
    if (!address) {
        status = RelayAddress::invalidText;
        return;
    }
    if (model.liveProjectID && *model.liveProjectID != model.project().id) {
        status = QStringLiteral("请先选中在播场次");
        return;
    }
    endpoint = address->endpoint();
    pageURL = address->page();
    projectID = model.project().id;
    active = true;
    status = QStringLiteral("正在检查手机页面");
    generation = QUuid::createUuid();

    QNetworkReply* reply = session.fetch(pageURL);
    check = reply;
    const QUuid started = generation;
    QObject::connect(reply, &QNetworkReply::finished, this, [this, reply, started] {
        reply->deleteLater();
        // A reply from an earlier start must not touch the current one. stop() clears `check`
        // before aborting, so its own abort ends here too.
        if (check != reply || !active || generation != started) return;
        checkDeadline_.cancel();
        check = nullptr;
        if (!valid()) return;
        checked(reply);
    });
    // The deadline aborts the reply, which then finishes as a failure.
    checkDeadline_ = time_.after(pageCheckSeconds, reply, [reply] { reply->abort(); });
}

void PhoneRemote::checked(QNetworkReply* reply) {
    const bool accepted = reply->error() == QNetworkReply::NoError &&
                          reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200 &&
                          reply->url() == pageURL &&
                          QString::fromUtf8(reply->readAll()).contains(QString::fromLatin1(pageMarker));
    if (accepted)
        begin();
    else if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 429)
        stop(QStringLiteral("本网络连接中转服务的设备过多，请稍后重试"));  // the relay's budget per address
    else
        stop(QStringLiteral("手机页面未就绪，请检查网络或部署投屏遥控网页"));
}

// Gives each pairing a new room, ticket, secret and key, so an old QR code does not fit the new
// one. `began` is set here alone in this flow; reconnecting does not extend the pairing.
void PhoneRemote::begin() {
    room = newId();
    ticket = newId();
    secret = newId();
    key = newKey();
    code = QString::fromLatin1(key.toHex());
    active = true;
    began = now();
    failures = 0;
    created = false;
    claimed = false;
    category = QStringLiteral("flow");
    offset = 0;
    armClock();
    connect();
}

void PhoneRemote::armClock() {
    clock = time_.after(tickSeconds, this, [this] {
        // Armed before the tick, because tick() may call stop(), which cancels the timer. The
        // other order would start it again after the stop.
        armClock();
        tick();
    });
}

// Room, ticket and key travel in the fragment, which a browser does not send to the server.
// `secret` is left out; it appears only in the computer's hello.
QString PhoneRemote::pairingURL() const {
    QUrl url = pageURL;
    url.setFragment(room + QLatin1Char('.') + ticket + QLatin1Char('.') + code);
    return url.toString();
}

void PhoneRemote::connect() {
    if (!active) return;
    clearLink();
    // Restarts all the limits, so a handshake that never completes is also dropped after
    // `relaySilenceSeconds`.
    connected = probed = heard = now();
    status = failures != 0 ? QStringLiteral("正在重连，电脑可正常播放") : QStringLiteral("正在连接中转服务");
    socket = std::make_unique<QWebSocket>();
    socket->setMaxAllowedIncomingMessageSize(incomingLimit);
    socket->setMaxAllowedIncomingFrameSize(incomingLimit);
    QWebSocket* task = socket.get();
    listen(task);
    // A send before the handshake is lost, so the hello waits for it.
    QObject::connect(task, &QWebSocket::connected, this, [this, task] {
        if (task != socket.get()) return;
        raw(QJsonObject{{"role", "host"}, {"room", room}, {"secret", secret}, {"join", ticket}, {"create", !created}});
    });
    task->open(endpoint);
}

// Wires the socket's signals. Text and pongs count as signs of life; a binary frame is treated
// like a broken connection. The guarded pointer turns null if the socket is deleted first.
void PhoneRemote::listen(QWebSocket* task) {
    QPointer<QWebSocket> watched(task);
    QObject::connect(task, &QWebSocket::textMessageReceived, this, [this, watched](const QString& frame) {
        if (!watched || watched != socket.get()) return;
        heard = now();
        read(frame);
    });
    QObject::connect(task, &QWebSocket::binaryMessageReceived, this, [this, watched](const QByteArray&) {
        if (watched) retry(watched);
    });
    // One failure fires both signals; the second finds the task gone from `socket`.
    QObject::connect(task, &QWebSocket::disconnected, this, [this, watched] {
        if (watched) retry(watched);
    });
    QObject::connect(task, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                     [this, watched](QAbstractSocket::SocketError) {
                         if (watched) retry(watched);
                     });
    QObject::connect(task, &QWebSocket::pong, this, [this, watched](quint64, const QByteArray&) {
        if (watched && watched == socket.get()) heard = now();
    });
}

// The order runs from the pairing to the phone: project, expiry, relay silence, ping, phone
// silence. Each step that ends the socket returns, as the later ones use it.
void PhoneRemote::tick() {
    if (!valid()) return;
    const double elapsed = now() - began;
    // Both limits count from begin(): 10 minutes to scan the code, 8 hours in all once a phone has
    // linked.
    if (elapsed > (claimed ? claimedSeconds : unclaimedSeconds)) {
        stop(QStringLiteral("配对已到期，请重新开启"));
        return;
    }
    if (!socket) return;
    if (now() - heard > relaySilenceSeconds) {
        retry(socket.get());
        return;
    }
    if (now() - probed > pingSeconds) {
        probed = now();
        socket->ping();
    }
    if (link.isEmpty()) return;
    // `connected` is the time of the link or the phone's last accepted request; relay pongs do not
    // move it. After 6 s the phone shows as unresponsive, after 12 s the connection is rebuilt.
    if (now() - connected > phoneQuietSeconds && online) {
        online = false;
        status = QStringLiteral("手机暂未响应，电脑可正常播放");
    }
    if (now() - connected > phoneLostSeconds)
        retry(socket.get());
    else
        push();
}

void PhoneRemote::retry(QWebSocket* task) {
    if (!socket || task != socket.get()) return;
    // Read first, since the code decides below between ending and reconnecting.
    const int closeCode = int(task->closeCode());
    std::unique_ptr<QWebSocket> dropped = std::move(socket);
    // Disconnected before the abort, whose signals would otherwise come back here. Deletion is
    // deferred because this may run inside one of the socket's own signals.
    dropped->disconnect(this);
    dropped->abort();
    dropped.release()->deleteLater();
    clearLink();
    qr = QImage();
    if (endsPairing(closeCode)) {
        stop(QStringLiteral("本次遥控已结束，请重新开启"));
        return;
    }
    ++failures;
    const DropTexts texts = dropTexts(closeCode);
    // Gives up at the third failure only while the relay has never confirmed the room. A confirmed
    // room is retried until the pairing expires.
    if (!created && failures >= 3) {
        stop(texts.givingUp);
        return;
    }
    status = texts.retrying;
    const QString droppedRoom = room;
    // Waits 1, 2, 3, 4, then 5 s from the fifth failure on. The room comparison keeps a late timer
    // from reconnecting a newer pairing.
    reconnect_ = time_.after(std::min(failures, 5), this, [this, droppedRoom] {
        if (active && room == droppedRoom && !socket) connect();
    });
}

// Returns everything to the unpaired state and shows `text`. start() relies on it as a reset, so
// it must also work when nothing is running.
void PhoneRemote::stop(const QString& text) {
    dismissPreview();
    wantsWebClient = false;
    clock.cancel();
    reconnect_.cancel();
    checkDeadline_.cancel();
    if (check) {
        QNetworkReply* reply = check;
        // Cleared before the abort, so the finished handler sees a foreign reply and returns.
        check = nullptr;
        reply->abort();
    }
    projectID.reset();
    active = false;
    online = false;
    paired = false;
    qr = QImage();
    status = text;
    if (socket) endSocket(std::move(socket));
    room.clear();
    ticket.clear();
    code.clear();
    secret.clear();
    key = newKey();
    clearLink();
}

void PhoneRemote::endSocket(std::unique_ptr<QWebSocket> task) {
    // From here a close must not reach retry(), which would treat it as a lost connection.
    task->disconnect(this);
    QWebSocket* closing = task.get();
    if (closing->state() == QAbstractSocket::ConnectedState) {
        closing->sendTextMessage(QStringLiteral("end"));
        closing->close(QWebSocketProtocol::CloseCodeNormal);
    } else {
        // Without an open connection there is nobody to tell, so no closing handshake is
        // attempted.
        closing->abort();
    }
    closing_.push_back(std::move(task));
    const auto forget = [this, closing] {
        auto it =
            std::find_if(closing_.begin(), closing_.end(), [&](const auto& held) { return held.get() == closing; });
        if (it == closing_.end()) return;
        (*it)->abort();
        it->release()->deleteLater();
        closing_.erase(it);
    };
    QObject::connect(closing, &QWebSocket::disconnected, this, forget);
    // Whichever comes first: the relay's closing handshake or a second.
    std::erase_if(closeTimers_, [](const ClockTask& timer) { return !timer.isPending(); });
    closeTimers_.push_back(time_.after(closeGraceSeconds, closing, forget));
}

// Forgets what belongs to one phone link but keeps the room, the ticket, the key and `claimed`, so
// the phone can link again. Emptying `sent` and `contexts` makes earlier stamps useless.
void PhoneRemote::clearLink() {
    wantsVision = false;
    seen.clear();
    acting = false;
    revokeWeb();
    link.clear();
    live = false;
    sent.clear();
    contexts.clear();
    lastList.clear();
    allowed.clear();
    lastSeq = 0;
    if (online) online = false;
}

// Does more than test: if the selected project changed or another one is live, it stops the
// pairing. A caller that gets false must return at once, as the socket and link are gone.
bool PhoneRemote::valid() {
    if (!active || !projectID || *projectID != model.project().id ||
        (model.liveProjectID && *model.liveProjectID != *projectID)) {
        stop(QStringLiteral("场次已变化，请重新配对"));
        return false;
    }
    return true;
}
