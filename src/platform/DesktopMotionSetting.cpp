/*
 * Picks one source for the reduced-motion request in the constructor, KDE's files or a GSettings
 * key, and keeps the last answer in reduced_. Change notices from either source lead to reread,
 * which reads the whole answer again through readNow and emits changed() only when it differs. If
 * neither source answers, readNow gives false.
 */
#include "platform/DesktopMotionSetting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// GLib's headers name struct members `signals`, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace {

const char* const gnomeSchema = "org.gnome.desktop.interface";
const char* const gnomeKey = "enable-animations";

GSettings* settingsOf(void* gnome) {
    return static_cast<GSettings*>(gnome);
}

// Keys may carry KDE's markers ("AnimationDurationFactor[$i]"); a group header may too.
QByteArray bareName(QByteArray name) {
    const qsizetype marker = name.indexOf('[');
    if (marker >= 0) name.truncate(marker);
    return name.trimmed();
}

}  // namespace

DesktopMotionSetting::DesktopMotionSetting(const QProcessEnvironment& environment, QObject* parent)
    : MotionSetting(parent) {
    // The variable is a colon-separated list, so KDE has to match a whole entry: "X:KDE" counts,
    // "KDE2" does not.
    if (environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")).split(u':').contains(QStringLiteral("KDE")))
        followKde(environment);
    else
        followGnome();
    // Set directly, without changed(), since nobody can be connected during construction.
    reduced_ = readNow();
}

DesktopMotionSetting::~DesktopMotionSetting() {
    if (!gnome_) return;
    // The handler holds a bare pointer to this object, so it goes before the reference does; the
    // settings object could outlive this one if something else still held it.
    g_signal_handler_disconnect(settingsOf(gnome_), gnomeHandler_);
    g_object_unref(settingsOf(gnome_));
}

std::optional<bool> DesktopMotionSetting::kdeReduced(const QByteArray& kdeglobals) {
    bool inKde = false;
    for (const QByteArray& raw : kdeglobals.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            inKde = line == "[KDE]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inKde || equals < 0 || bareName(line.left(equals)) != "AnimationDurationFactor") continue;
        bool number = false;
        const double factor = line.mid(equals + 1).trimmed().toDouble(&number);
        // The first usable value decides: "0" gives true, "0.5" gives false. Text that is no
        // number, or a negative one, is passed over and the search goes on.
        if (number && factor >= 0) return factor == 0;
    }
    return std::nullopt;
}

void DesktopMotionSetting::followKde(const QProcessEnvironment& environment) {
    QString home = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    if (home.isEmpty()) home = QDir(environment.value(QStringLiteral("HOME"))).filePath(QStringLiteral(".config"));
    QStringList folders{home};
    const QString system = environment.value(QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral("/etc/xdg"));
    for (const QString& folder : system.split(u':', Qt::SkipEmptyParts)) folders << folder;
    for (const QString& folder : folders) kdeFiles_ << QDir(folder).filePath(QStringLiteral("kdeglobals"));
    // The folder too: KDE replaces the file by a renamed new one, which a file watch loses.
    if (QFileInfo(home).isDir()) kdeWatch_.addPath(home);
    // A file watch needs an existing file. If the user has none yet, the folder watch reports its
    // creation and reread adds the file then.
    if (QFileInfo::exists(kdeFiles_.first())) kdeWatch_.addPath(kdeFiles_.first());
    connect(&kdeWatch_, &QFileSystemWatcher::directoryChanged, this, &DesktopMotionSetting::reread);
    connect(&kdeWatch_, &QFileSystemWatcher::fileChanged, this, &DesktopMotionSetting::reread);
}

void DesktopMotionSetting::followGnome() {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) return;
    // TRUE searches the parent sources as well. The lookup returns a reference of its own,
    // released at the end.
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, gnomeSchema, TRUE);
    if (!schema) return;
    // GSettings also aborts on a key missing from a known schema, for example an older one, so the
    // key is checked before any read.
    if (g_settings_schema_has_key(schema, gnomeKey)) {
        GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
        gnome_ = settings;
        const QByteArray signal = QByteArray("changed::") + gnomeKey;
        // The swapped form passes `this` as the first argument, which lets the handler take just
        // that one.
        gnomeHandler_ = g_signal_connect_swapped(settings, signal.constData(),
                                                 G_CALLBACK(+[](DesktopMotionSetting* self) { self->reread(); }), this);
    }
    g_settings_schema_unref(schema);
}

bool DesktopMotionSetting::readNow() const {
    // GSettings tells of changes only to a key that has been read.
    if (gnome_) return !g_settings_get_boolean(settingsOf(gnome_), gnomeKey);
    // The user's file comes first, so its answer hides the system ones; a file that cannot be
    // opened or does not answer passes the question on.
    for (const QString& path : kdeFiles_) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        if (const std::optional<bool> answer = kdeReduced(file.readAll())) return *answer;
    }
    return false;
}

void DesktopMotionSetting::reread() {
    // The watcher drops a file that was removed or replaced, so the path is added again before
    // reading. With GNOME the list is empty and first() must not be called.
    if (!kdeFiles_.isEmpty() && QFileInfo::exists(kdeFiles_.first()) && !kdeWatch_.files().contains(kdeFiles_.first()))
        kdeWatch_.addPath(kdeFiles_.first());
    const bool now = readNow();
    // One save can trigger both the folder and the file watch; the second pass ends here.
    if (now == reduced_) return;
    reduced_ = now;
    emit changed();
}
