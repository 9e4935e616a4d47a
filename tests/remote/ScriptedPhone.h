#pragma once

#include "relay/RelayPeer.h"
#include "remote/PhoneRemote.h"
#include "remote/RemoteEnvelope.h"

#include <QJsonDocument>

// The phone's side of a pairing, scripted over a relay socket: it joins the desk's room with the
// room and ticket of the pairing link, learns its tag, opens the desk's envelopes and seals requests.
class ScriptedPhone {
  public:
    // How long a wait for a condition may last before a test gives up. Long, since a busy machine
    // is slow; no test relies on it passing.
    static constexpr int patienceMs = 60000;

    ScriptedPhone(const QUrl& relay, const PhoneRemote& remote, QString tab = Pairing::newId())
        : tab(tab),
          key(QByteArray::fromHex(remote.code.toLatin1())),
          peer(joined(relay, {{"role", "phone"}, {"room", remote.room}, {"join", remote.ticket}, {"tab", tab}})) {}

    // Waits for the relay's "linked" and keeps the tag.
    bool waitLinked() {
        if (!peer->waitFrames(1)) return false;
        tag = QJsonDocument::fromJson(peer->frames.first().toUtf8()).object().value("tag").toString();
        return !tag.isEmpty();
    }

    // The desk's messages opened so far, oldest first.
    QList<QJsonObject> messages() const {
        QList<QJsonObject> opened;
        for (const QString& frame : peer->frames) {
            const auto box = RemoteEnvelope::unframe(frame);
            if (!box) continue;
            const auto plain =
                RemoteEnvelope::open(key, RemoteEnvelope::authenticatedData(RemoteEnvelope::deskLabel, tag), *box);
            if (plain) opened << QJsonDocument::fromJson(*plain).object();
        }
        return opened;
    }
    bool waitMessages(int count) {
        return QTest::qWaitFor([&] { return messages().size() >= count; }, patienceMs);
    }
    QString latestStamp() const {
        const auto opened = messages();
        return opened.isEmpty() ? QString() : opened.last().value("stamp").toString();
    }

    QString seal(const QJsonObject& request, const QString& label = RemoteEnvelope::phoneLabel,
                 const QByteArray& withKey = {}, const QString& forTag = {}) const {
        const auto box = RemoteEnvelope::seal(
            withKey.isEmpty() ? key : withKey,
            RemoteEnvelope::authenticatedData(label.toLatin1().constData(), forTag.isEmpty() ? tag : forTag),
            QJsonDocument(request).toJson(QJsonDocument::Compact));
        return RemoteEnvelope::frame(*box);
    }
    static QJsonObject request(qint64 seq, const QString& stamp, const QString& action = QStringLiteral("ping")) {
        return {{"seq", seq}, {"stamp", stamp}, {"action", action}};
    }

    QString tab;
    QByteArray key;
    QString tag;
    std::unique_ptr<RelayPeer> peer;
};
