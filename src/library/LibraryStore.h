#pragma once

#include "library/LibraryState.h"

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <optional>

class Preferences;

// Saves the library on one preferences store, by the rules of
// LibraryState::save. Before a save replaces the stored library it must know
// whether the stored bytes decode: readable ones become the backup, others are
// kept under a key of their own. Those bytes are nearly always the ones this
// store set last, so right after setting them it checks on a worker thread
// whether they decode, and the next save compares the stored bytes with them
// instead of decoding a whole library on the GUI thread again. Bytes that
// differ in any way (another writer's, a damaged file's) are decoded as before.
class LibraryStore {
  public:
    explicit LibraryStore(Preferences& defaults) : defaults_(defaults) {}
    LibraryStore(const LibraryStore&) = delete;
    LibraryStore& operator=(const LibraryStore&) = delete;

    // The library's stored form; none when it holds a number that cannot be stored.
    static std::optional<QByteArray> encoded(const LibraryState& state);

    // Stores the library whole; nothing when saved, else the sentence for the operator.
    [[nodiscard]] std::optional<QString> save(const LibraryState& state);
    // The same for the bytes `encoded` gave for the library being stored.
    [[nodiscard]] std::optional<QString> save(const QByteArray& bytes);

  private:
    // Whether the stored value's bytes decode as a library.
    bool decodes(const QByteArray& stored) const;

    Preferences& defaults_;
    QByteArray written_;            // the bytes this store set last under the store key
    QFuture<bool> writtenDecodes_;  // whether they decode, found on a worker thread
};
