// Loading and saving the library on the preferences store.

#include "library/LibraryStore.h"
#include "library/LibraryState.h"
#include "library/LibraryText.h"

#include "platform/Preferences.h"

#include <QCryptographicHash>
#include <QDir>
#include <QtConcurrent>

#include <algorithm>
#include <functional>

namespace {

std::optional<LibraryState> decoded(const QByteArray& bytes) {
    try {
        return LibraryState::fromJson(json::parse(bytes));
    } catch (const JsonDecodingError&) {
        return std::nullopt;
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

// The bytes under `key` when it holds a data value.
std::optional<QByteArray> storedBytes(const Preferences& defaults, const char* key) {
    const QVariant value = defaults.value(QString::fromLatin1(key));
    if (value.typeId() != QMetaType::QByteArray) return std::nullopt;
    return value.toByteArray();
}

// The bytes of a value stored under `key` that does not decode as a library
// (bytes of damaged JSON, or whatever else a broken write left there).
std::optional<QByteArray> undecodable(const Preferences& defaults, const char* key) {
    const QVariant value = defaults.value(QString::fromLatin1(key));
    if (!value.isValid()) return std::nullopt;
    if (value.typeId() == QMetaType::QByteArray && decoded(value.toByteArray())) return std::nullopt;
    return value.toByteArray();
}

// A stored library whose selection names one of its projects.
std::optional<LibraryState> usable(const Preferences& defaults, const char* key) {
    const std::optional<QByteArray> bytes = storedBytes(defaults, key);
    if (!bytes) return std::nullopt;
    std::optional<LibraryState> state = decoded(*bytes);
    if (!state) return std::nullopt;
    const bool selects = std::any_of(state->projects.begin(), state->projects.end(),
                                     [&state](const Project& project) { return project.id == state->selected; });
    if (!selects) return std::nullopt;
    return state;
}

// The legacy value is a list of strings; the text store gives a one-element
// list back as a plain string. Anything else counts as no list.
QStringList legacyPaths(const Preferences& defaults) {
    const QVariant value = defaults.value(QString::fromLatin1(LibraryState::legacyKey));
    switch (value.typeId()) {
        case QMetaType::QStringList:
            return value.toStringList();
        case QMetaType::QString:
            return {value.toString()};
        case QMetaType::QVariantList: {
            QStringList paths;
            for (const QVariant& element : value.toList()) {
                if (element.typeId() != QMetaType::QString) return {};
                paths.append(element.toString());
            }
            return paths;
        }
        default:
            return {};
    }
}

const QString unencodableSentence = QStringLiteral("资料库中有无效的数值，本次修改未能保存。");

// Sets `bytes` as the stored library, keeping the value they replace when it
// differs: as the backup when `readable` says it decodes, else once under its
// own key. Then writes the store through.
std::optional<QString> storeBytes(Preferences& defaults, const QByteArray& bytes,
                                  const std::function<bool(const QByteArray&)>& readable) {
    const QVariant stored = defaults.value(QString::fromLatin1(LibraryState::storeKey));
    const QByteArray previous = stored.toByteArray();
    if (stored.isValid() && previous != bytes) {
        if (stored.typeId() == QMetaType::QByteArray && readable(previous)) {
            defaults.setValue(QString::fromLatin1(LibraryState::backupKey), previous);
        } else {
            // A stored library that does not decode is never lost to the save that replaces it.
            const QString key = LibraryState::unreadableKey(previous);
            if (!defaults.value(key).isValid()) defaults.setValue(key, previous);
        }
    }
    defaults.setValue(QString::fromLatin1(LibraryState::storeKey), bytes);
    if (!defaults.sync()) return QStringLiteral("资料库未能写入磁盘，请检查磁盘空间与权限。");
    return std::nullopt;
}

LibraryState migrated(const QStringList& paths) {
    Project project{.name = QStringLiteral("我的项目")};
    for (const QString& path : paths)
        project.clips.append(Clip{.url = QUrl::fromLocalFile(QDir::current().absoluteFilePath(path))});
    const QUuid selected = project.id;
    return LibraryState{.projects = {project}, .selected = selected};
}

// Keeps a stored value that does not decode under its own key, once, and
// writes the store through; true when the value is safely there.
bool keepAside(Preferences& defaults, const QByteArray& bytes) {
    const QString key = LibraryState::unreadableKey(bytes);
    if (!defaults.value(key).isValid()) defaults.setValue(key, bytes);
    return defaults.sync() && defaults.value(key).toByteArray() == bytes;
}

QString unreadableSentence(bool fromBackup, bool keptAside) {
    const QString loaded = fromBackup ? QStringLiteral("资料库数据无法读取，已载入备份；")
                                      : QStringLiteral("资料库数据无法读取，已新建资料库；");
    return loaded +
           (keptAside ? QStringLiteral("原数据已另存。") : QStringLiteral("原数据未能另存，请检查磁盘空间与权限。"));
}

}  // namespace

LibraryState LibraryState::load(Preferences& defaults, std::optional<QString>* unreadable) {
    if (std::optional<LibraryState> state = usable(defaults, storeKey)) return *state;
    std::optional<LibraryState> backup = usable(defaults, backupKey);
    if (const std::optional<QByteArray> damaged = undecodable(defaults, storeKey)) {
        // Said only once the bytes are kept: a crash before the next save then loses nothing either.
        const bool keptAside = keepAside(defaults, *damaged);
        if (unreadable) *unreadable = unreadableSentence(backup.has_value(), keptAside);
    }
    if (backup) return *backup;
    return migrated(legacyPaths(defaults));
}

QString LibraryState::unreadableKey(const QByteArray& bytes) {
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("orvane.unreadable.") + QString::fromLatin1(digest);
}

std::optional<QByteArray> LibraryStore::encoded(const LibraryState& state) {
    try {
        return libraryText(state);
    } catch (const JsonEncodingError&) {
        return std::nullopt;
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

std::optional<QString> LibraryState::save(Preferences& defaults) const {
    const std::optional<QByteArray> bytes = LibraryStore::encoded(*this);
    if (!bytes) return unencodableSentence;
    return storeBytes(defaults, *bytes, [](const QByteArray& stored) { return decoded(stored).has_value(); });
}

std::optional<QString> LibraryStore::save(const LibraryState& state) {
    const std::optional<QByteArray> bytes = encoded(state);
    if (!bytes) return unencodableSentence;
    return save(*bytes);
}

std::optional<QString> LibraryStore::save(const QByteArray& bytes) {
    const std::optional<QString> failure =
        storeBytes(defaults_, bytes, [this](const QByteArray& stored) { return decodes(stored); });
    if (written_ != bytes) {
        // The bytes are shared, not copied; the worker reads them while this thread goes on.
        written_ = bytes;
        writtenDecodes_ = QtConcurrent::run([bytes] { return decoded(bytes).has_value(); });
    }
    return failure;
}

bool LibraryStore::decodes(const QByteArray& stored) const {
    if (writtenDecodes_.isValid() && stored == written_) return writtenDecodes_.result();
    return decoded(stored).has_value();
}
