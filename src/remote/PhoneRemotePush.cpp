// The messages to the phone: stamps, the hello, the state message, and the commands' outcome.
#include "remote/PhoneRemote.h"

#include "controller/Desk.h"

namespace {

QString newStamp() {
    return QUuid::createUuid().toString(QUuid::Id128);
}

QString idText(const std::optional<QUuid>& id) {
    return id ? id->toString(QUuid::WithoutBraces).toUpper() : QString();
}

QString flag(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

}  // namespace

void PhoneRemote::push(std::optional<qint64> ack, const std::optional<QString>& error) {
    if (link.isEmpty() || !valid()) return;
    const QString stamp = newStamp();
    const double at = now();
    sent.removeIf([&](const auto& entry) { return !(at - entry.value() < stampSeconds); });
    contexts.removeIf([&](const auto& entry) { return !sent.contains(entry.key()); });
    sent.insert(stamp, at);
    contexts.insert(stamp, context());
    if (!live) {
        send(QJsonObject{{"type", "hello"}, {"stamp", stamp}});
        return;
    }
    // The show's state joins this message with the state messages proper.
    QJsonObject message{{"type", "state"}, {"stamp", stamp}};
    if (ack) message.insert(QStringLiteral("ack"), *ack);
    if (error) message.insert(QStringLiteral("error"), *error);
    send(message);
}

QString PhoneRemote::context() const {
    const QStringList ids{
        idText(generation),
        idText(model.remoteRevision),
        idText(model.outputEpoch),
        idText(model.staged() ? std::optional(model.staged()->id) : std::nullopt),
        idText(model.liveID()),
        idText(model.activeCue() ? std::optional(model.activeCue()->id) : std::nullopt),
        idText(model.raffleShow() ? model.raffleShow()->roundID : std::nullopt),
    };
    const QStringList flags{
        flag(model.isBlackedOut),    flag(model.taking),       flag(model.paused),
        flag(model.ended),           flag(model.albumRunning), flag(model.soundHold().has_value()),
        flag(model.checkingSound),   flag(model.disconnected), flag(model.inspection().has_value()),
        flag(model.preparingScreen), flag(model.isDrawing()),
    };
    const QString screen = model.activeScreen() ? model.activeScreen()->name : QString();
    return ids.join(QLatin1Char(',')) + QLatin1Char('|') + QLatin1Char('[') + flags.join(QLatin1Char(',')) +
           QLatin1Char(']') + QLatin1Char('|') + screen;
}

std::optional<QString> PhoneRemote::execute(const Request&) {
    // Every command is refused until the show's commands are wired to the phone.
    return QStringLiteral("未知操作");
}
