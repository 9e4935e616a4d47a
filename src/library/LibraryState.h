#pragma once

#include "base/Json.h"
#include "library/Project.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class Preferences;

// The whole persistent library: every project and the one being edited.
// Every member has an initializer, so designated initializers may leave any out.
struct LibraryState {
    QList<Project> projects{};
    QUuid selected{};

    Json toJson() const;
    static LibraryState fromJson(const Json& json);

    // The preferences keys of the stored library, its backup and the file
    // list of the older release that is migrated into a first project.
    static constexpr const char* storeKey = "orvane.projects.v2";
    static constexpr const char* backupKey = "orvane.backup22";
    static constexpr const char* legacyKey = "orvane.filePaths.v1";

    // The stored library, else its backup, else a new project made from the
    // legacy file list. Always usable: at least one project, `selected` names
    // one of them. Never fails. It writes only when the stored library is there
    // but does not decode: those bytes are kept aside at once (unreadableKey),
    // and `unreadable` then receives the sentence that tells the operator which
    // library was loaded instead and whether the bytes are safe.
    static LibraryState load(Preferences& defaults, std::optional<QString>* unreadable = nullptr);

    // Where a stored library that did not decode is kept, once: the key ends
    // in a digest of its bytes. Nothing reads it back.
    static QString unreadableKey(const QByteArray& bytes);

    // Stores the library whole, keeping the previous, different and readable
    // stored library as the backup (an unreadable one under its own key), and
    // writes the store through. Gives nothing when saved, else the sentence
    // for the operator; a library that cannot be encoded writes nothing at all.
    // A one-off save: LibraryStore saves the same way and remembers what it wrote.
    [[nodiscard]] std::optional<QString> save(Preferences& defaults) const;
};
