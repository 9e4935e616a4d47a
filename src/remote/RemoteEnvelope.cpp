/*
 * Encrypts and decrypts boxes through OpenSSL's EVP interface and turns them into text frames and
 * back. A sender goes through authenticatedData, seal and frame; a receiver goes through unframe
 * and then open, with the same authenticated bytes. The functions share no state: each seal or
 * open makes its own cipher context, and a failed step ends the call with an empty optional.
 */
#include "remote/RemoteEnvelope.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace RemoteEnvelope {

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The result is null when OpenSSL cannot allocate, so callers test it before use; the deleter
// frees the context on every early return.
CipherContext newContext() {
    return CipherContext(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
}

const unsigned char* bytes(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

unsigned char* bytes(QByteArray& data) {
    return reinterpret_cast<unsigned char*>(data.data());
}

}  // namespace

QByteArray authenticatedData(const char* label, const QString& linkTag) {
    return QByteArray(label) + linkTag.toUtf8();
}

std::optional<QByteArray> seal(const QByteArray& key, const QByteArray& authenticated, const QByteArray& plain) {
    if (key.size() != keyBytes) return std::nullopt;
    // GCM ciphertext is as long as its plain text, so 5 bytes give a box of 12 + 5 + 16 = 33.
    QByteArray box(overheadBytes + plain.size(), Qt::Uninitialized);
    if (RAND_bytes(bytes(box), nonceBytes) != 1) return std::nullopt;
    CipherContext context = newContext();
    int written = 0;
    // The order is fixed: cipher, nonce length, key and nonce, then the authenticated data. The
    // null output pointer in the last call makes EVP authenticate those bytes without encrypting
    // them.
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_128_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, nonceBytes, nullptr) != 1 ||
        EVP_EncryptInit_ex(context.get(), nullptr, nullptr, bytes(key), bytes(box)) != 1 ||
        EVP_EncryptUpdate(context.get(), nullptr, &written, bytes(authenticated), int(authenticated.size())) != 1)
        return std::nullopt;
    unsigned char* cipher = bytes(box) + nonceBytes;
    if (!plain.isEmpty() && EVP_EncryptUpdate(context.get(), cipher, &written, bytes(plain), int(plain.size())) != 1)
        return std::nullopt;
    int tail = 0;
    // Finishing adds no ciphertext in GCM but completes the tag, so the tag can only be fetched
    // afterwards.
    if (EVP_EncryptFinal_ex(context.get(), cipher + plain.size(), &tail) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, tagBytes, cipher + plain.size()) != 1)
        return std::nullopt;
    return box;
}

std::optional<QByteArray> open(const QByteArray& key, const QByteArray& authenticated, const QByteArray& box) {
    // The size check keeps cipherBytes from going negative; a box of exactly 28 bytes passes and
    // holds an empty plain text.
    if (key.size() != keyBytes || box.size() < overheadBytes) return std::nullopt;
    const qsizetype cipherBytes = box.size() - overheadBytes;
    const unsigned char* nonce = bytes(box);
    const unsigned char* cipher = nonce + nonceBytes;
    // A copy, because the control call that sets the tag takes a non-const pointer and the box is
    // const.
    QByteArray tag = box.right(tagBytes);
    QByteArray plain(cipherBytes, Qt::Uninitialized);
    CipherContext context = newContext();
    int written = 0;
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_128_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, nonceBytes, nullptr) != 1 ||
        EVP_DecryptInit_ex(context.get(), nullptr, nullptr, bytes(key), nonce) != 1 ||
        EVP_DecryptUpdate(context.get(), nullptr, &written, bytes(authenticated), int(authenticated.size())) != 1)
        return std::nullopt;
    if (cipherBytes > 0 && EVP_DecryptUpdate(context.get(), bytes(plain), &written, cipher, int(cipherBytes)) != 1)
        return std::nullopt;
    int tail = 0;
    // The bytes in `plain` are unauthenticated until the final call has compared the tag, so
    // nothing may use or return them earlier. The expected tag has to be set before that call.
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, tagBytes, bytes(tag)) != 1 ||
        EVP_DecryptFinal_ex(context.get(), bytes(plain) + cipherBytes, &tail) != 1)
        return std::nullopt;
    return plain;
}

QString frame(const QByteArray& box) {
    return QLatin1Char('!') + QString::fromLatin1(box.toBase64());
}

std::optional<QByteArray> unframe(QStringView frame) {
    if (!frame.startsWith(QLatin1Char('!'))) return std::nullopt;
    // Characters outside Latin-1 become '?', which the alphabet refuses.
    const QByteArray text = frame.sliced(1).toLatin1();
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    // Re-encoding catches what the decoder lets pass: missing padding and stray trailing bits.
    if (!decoded || decoded.decoded.toBase64() != text) return std::nullopt;
    if (decoded.decoded.size() < overheadBytes) return std::nullopt;
    return decoded.decoded;
}

}  // namespace RemoteEnvelope
