/*
 * Holds the remote's construction, teardown, key generation and relay setting. The setting lives
 * in the preferences as text and is parsed at each use, so start() picks up a change at the next
 * pairing.
 */
#include "remote/PhoneRemote.h"

#include "platform/Preferences.h"
#include "remote/PairingCode.h"

#include <QWebSocket>

#include <openssl/rand.h>

PhoneRemote::PhoneRemote(Desk& model, Clock& time, Preferences& preferences, QString defaultRelay, QObject* parent)
    : QObject(parent), time_(time), preferences_(preferences), defaultRelay_(std::move(defaultRelay)), model(model) {
    key = newKey();
}

// The sockets go first, quietly: closing one signals this object, whose fields would be gone.
PhoneRemote::~PhoneRemote() {
    if (socket) socket->disconnect(this);
    for (const auto& closing : closing_) closing->disconnect(this);
    socket.reset();
    closing_.clear();
}

// 16 bytes from OpenSSL's random generator; an empty array when it reports failure.
QByteArray PhoneRemote::newKey() {
    QByteArray bytes(16, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), int(bytes.size())) != 1) return {};
    return bytes;
}

std::optional<RelayAddress> PhoneRemote::relayAddress() const {
    return RelayAddress::parse(relayText());
}

// A stored value wins over the default even when it does not parse; relayAddress() then gives
// none.
QString PhoneRemote::relayText() const {
    const QVariant stored = preferences_.value(RelayAddress::preferenceKey);
    return stored.isValid() ? stored.toString() : defaultRelay_;
}

bool PhoneRemote::setRelayAddress(const QString& text) {
    const auto address = RelayAddress::parse(text);
    if (!address) return false;
    // The parsed address's own text is stored, not the typed one, and written out at once.
    preferences_.setValue(RelayAddress::preferenceKey, address->text());
    preferences_.sync();
    emit changed();
    return true;
}

QImage PhoneRemote::image(const QString& text) {
    return pairingImage(text);
}
