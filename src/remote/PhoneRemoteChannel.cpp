// The frames on the relay socket: plain relay messages and the phone's sealed requests.
#include "remote/PhoneRemote.h"

#include "remote/RemoteEnvelope.h"

#include <QJsonDocument>
#include <QWebSocket>

// Sends plain JSON the relay itself reads, such as the hello in connect(). Anything meant for the
// phone goes through send(), which seals it.
void PhoneRemote::raw(const QJsonObject& message) {
    const QString text = QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
    if (socket) write(text);
}

// Silently drops the message when no phone is linked, when its JSON exceeds `messageLimit` bytes
// or when sealing fails.
void PhoneRemote::send(const QJsonObject& message) {
    if (link.isEmpty()) return;
    const QByteArray json = QJsonDocument(message).toJson(QJsonDocument::Compact);
    if (json.size() > messageLimit) return;
    const auto box =
        RemoteEnvelope::seal(key, RemoteEnvelope::authenticatedData(RemoteEnvelope::deskLabel, link), json);
    if (!box) return;
    if (socket) write(RemoteEnvelope::frame(*box));
}

// Needs a non-null `socket`. After a failed send, retry() has emptied `socket` and cleared the
// link, so a caller must test both again before using them.
void PhoneRemote::write(const QString& text) {
    // A frame the socket cannot take counts as a dropped connection.
    if (socket->sendTextMessage(text) != text.toUtf8().size()) retry(socket.get());
}

// A sealed frame starts with "!", which no JSON object can, so the two kinds never mix.
void PhoneRemote::read(const QString& frame) {
    if (frame.startsWith(QLatin1Char('!')))
        phoneMessage(frame);
    else
        relayMessage(frame);
}

void PhoneRemote::relayMessage(const QString& frame) {
    const QJsonDocument document = QJsonDocument::fromJson(frame.toUtf8());
    if (!document.isObject()) return;
    const QJsonObject message = document.object();
    const QString op = message.value(QLatin1String("op")).toString();
    if (op == QLatin1String("ready")) {
        // From now on the hello asks to rejoin the room instead of creating it, and the back-off
        // starts afresh.
        created = true;
        failures = 0;
        if (!claimed) {
            qr = image(pairingURL());
            status = QStringLiteral("等待手机扫码");
        }
    } else if (op == QLatin1String("linked")) {
        const QString tag = message.value(QLatin1String("tag")).toString();
        if (QUuid::fromString(tag).isNull()) return;
        // Must come before `link` is set, since it empties that field. It also resets `lastSeq`,
        // so the new link counts its requests from the start.
        clearLink();
        link = tag;
        claimed = true;
        paired = true;
        qr = QImage();
        connected = now();
        status = QStringLiteral("正在验证手机");
        push();
    } else if (op == QLatin1String("away")) {
        // With `link` empty, tick() keeps the relay connection alive but stops applying the
        // phone's time limits.
        clearLink();
        if (claimed) status = QStringLiteral("手机已离线，等待重连");
    }
}

// The order of the checks matters: nothing of the request is trusted before the envelope opens.
void PhoneRemote::phoneMessage(const QString& frame) {
    if (link.isEmpty()) return;
    const auto box = RemoteEnvelope::unframe(frame);
    if (!box) return;
    const auto plain =
        RemoteEnvelope::open(key, RemoteEnvelope::authenticatedData(RemoteEnvelope::phoneLabel, link), *box);
    if (!plain) return;
    const auto request = Request::decode(*plain);
    if (!request) return;
    // Sequence numbers must rise within a link, so a repeated frame is dropped.
    if (request->seq <= lastSeq) return;
    const auto stamped = sent.constFind(request->stamp);
    if (stamped == sent.constEnd()) return;
    // A stamp sent at 10.0 s is accepted until just before 11.8 s.
    if (now() - *stamped >= stampSeconds) return;
    if (!valid()) return;

    lastSeq = request->seq;
    connected = now();
    if (!online) {
        online = true;
        status = QStringLiteral("手机已连接");
    }
    const bool wasLive = live;
    live = true;

    if (request->action == QLatin1String("ping")) {
        if (request->vision) {
            if (!wantsWebClient) {
                wantsWebClient = true;
                // Web items become usable with this flag, so the list has to go out again.
                lastList.clear();
            }
            wantsVision = *request->vision;
            seen = request->seen.value_or(QString());
        }
        send(QJsonObject{{"type", "pong"}, {"seq", request->seq}});
        if (!wasLive) push();
        return;
    }
    // The web take, tap and scroll answer once their page probe is back, and renew `generation` themselves.
    if (request->action == QLatin1String("take") && needsWebTake()) return confirmWeb(*request);
    if (request->action == QLatin1String("webTap") || request->action == QLatin1String("webScroll"))
        return webAction(*request);
    const auto error = execute(*request);
    // Listing only changes the page of items shown, so it keeps `generation`.
    if (request->action != QLatin1String("list")) generation = QUuid::createUuid();
    push(request->seq, error);
}
