#include "platform/Preferences.h"

#include "platform/StaleLockFile.h"

namespace {

// Key of the wrapper map that carries a typed scalar through the text file.
const QString typedKey = QStringLiteral("typed");

bool needsWrapping(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

}  // namespace

SettingsPreferences::SettingsPreferences()
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Talvik"),
                                            QStringLiteral("TalvikOrvane"))),
      standard_(true) {
    clearStaleLock();
}

SettingsPreferences::SettingsPreferences(const QString& fileName)
    : settings_(std::make_unique<QSettings>(fileName, QSettings::NativeFormat)), standard_(false) {
    clearStaleLock();
}

// QSettings writes under a lock file beside the store. One left by a crash
// would make the first save wait half a minute for it to go stale.
void SettingsPreferences::clearStaleLock() {
    removeStaleLockFile(settings_->fileName() + QStringLiteral(".lock"));
}

QVariant SettingsPreferences::value(const QString& key) const {
    const QVariant stored = settings_->value(key);
    if (stored.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = stored.toMap();
        if (map.size() == 1 && map.contains(typedKey)) return map.value(typedKey);
    }
    return stored;
}

void SettingsPreferences::setValue(const QString& key, const QVariant& value) {
    if (needsWrapping(value))
        settings_->setValue(key, QVariantMap{{typedKey, value}});
    else
        settings_->setValue(key, value);
}

void SettingsPreferences::remove(const QString& key) { settings_->remove(key); }

bool SettingsPreferences::sync() {
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}
