#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The sealed box between desk and phone: AES-128-GCM, box = nonce (12) ‖ ciphertext ‖ tag (16),
// authenticated data = the sender's direction label followed by the relay's link tag, so a box opens
// only with the session key, in the direction it was sent and for the phone the relay linked.
// On the relay socket a box travels as "!" followed by its standard, padded base64 text.
namespace RemoteEnvelope {

inline constexpr int keyBytes = 16;
inline constexpr int nonceBytes = 12;
inline constexpr int tagBytes = 16;
inline constexpr int overheadBytes = nonceBytes + tagBytes;

// Direction labels, the same constants as in the phone page's channel.js.
inline constexpr char deskLabel[] = "orvane-desk:";
inline constexpr char phoneLabel[] = "orvane-phone:";

QByteArray authenticatedData(const char* label, const QString& linkTag);

// Seals under a fresh random nonce; nothing when the key is not 16 bytes or the cipher fails.
std::optional<QByteArray> seal(const QByteArray& key, const QByteArray& authenticated, const QByteArray& plain);

// Opens a box; nothing for a box under 28 bytes, a wrong key, label or tag, or any changed byte.
std::optional<QByteArray> open(const QByteArray& key, const QByteArray& authenticated, const QByteArray& box);

QString frame(const QByteArray& box);

// The box of an envelope frame; nothing unless the text after "!" is canonical standard base64
// (no line breaks, no URL-safe alphabet, padding present) and at least 28 bytes long.
std::optional<QByteArray> unframe(QStringView frame);

}  // namespace RemoteEnvelope
