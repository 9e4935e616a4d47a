/*
 * Checks that DesktopMotionSetting turns the desktop's animation setting into reduced() and emits
 * changed() when it flips. The KDE tests write a kdeglobals file in a temporary folder, and the
 * GNOME test sets a GSettings key through a second object. Both kinds of change arrive through the
 * event loop, so the tests wait with QTRY_VERIFY. The program also starts itself as a child
 * process for the case in which no schema is installed.
 */
#include "platform/DesktopMotionSetting.h"

#include <QProcess>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <cstdio>

namespace {

// Argument that makes main() print one reading and exit instead of running the tests.
const char* const withoutSchema = "--read-without-schema";

// GNOME's key as the desktop's schema declares it, compiled here: the test needs no desktop installed.
const QByteArray interfaceSchema = R"(<schemalist>
  <schema id="org.gnome.desktop.interface" path="/org/gnome/desktop/interface/">
    <key name="enable-animations" type="b"><default>true</default></key>
  </schema>
</schemalist>)";

// Starts from an empty environment, so the session running the tests cannot influence the result.
// The system-wide folders point at a "none" subfolder that no test creates, leaving configHome as
// the one place a kdeglobals can be found.
QProcessEnvironment desktop(const QString& name, const QString& configHome = {}) {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), name);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), configHome + QStringLiteral("/none"));
    return environment;
}

// KDE writes its settings to a new file renamed over the old one.
bool writeKdeglobals(const QString& folder, const QByteArray& text) {
    QSaveFile file(folder + QStringLiteral("/kdeglobals"));
    // Until commit() renames the temporary file, nothing appears under the final name; a short
    // write returns false and leaves the old file in place.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

}  // namespace

class DesktopMotionTest : public QObject {
    Q_OBJECT
    QTemporaryDir schemas_;

  private slots:
    void initTestCase() {
        // Before GSettings first looks: it reads these once per process.
        QFile schema(schemas_.filePath(QStringLiteral("org.gnome.desktop.interface.gschema.xml")));
        QVERIFY(schema.open(QIODevice::WriteOnly) && schema.write(interfaceSchema) == interfaceSchema.size());
        // Closing flushes the XML to disk, where the compiler started next has to find it.
        schema.close();
        QCOMPARE(QProcess::execute(QStringLiteral("glib-compile-schemas"), {schemas_.path()}), 0);
        qputenv("GSETTINGS_SCHEMA_DIR", schemas_.path().toUtf8());
        // The memory backend keeps written values inside this process, so the tests leave the
        // user's real desktop settings alone.
        qputenv("GSETTINGS_BACKEND", "memory");
    }

    void kdeglobalsAnswer_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("answer");  // -1: the file does not say
        QTest::newRow("factor 0") << QByteArray("[General]\nName=x\n\n[KDE]\nAnimationDurationFactor=0\n") << 1;
        QTest::newRow("slower, not off") << QByteArray("[KDE]\nAnimationDurationFactor=0.5\n") << 0;
        // KDE appends [$i] to a key to make it immutable; the suffix must not hide the key.
        QTest::newRow("locked by the admin") << QByteArray("[KDE]\nAnimationDurationFactor[$i]=0\n") << 1;
        QTest::newRow("spaces around") << QByteArray("[KDE]\n  AnimationDurationFactor = 0 \n") << 1;
        // Only the [KDE] group counts. The expected -1 differs from 0: the file gives no answer,
        // rather than asking for full motion.
        QTest::newRow("another group") << QByteArray("[General]\nAnimationDurationFactor=0\n") << -1;
        QTest::newRow("not a number") << QByteArray("[KDE]\nAnimationDurationFactor=off\n") << -1;
        QTest::newRow("no factor") << QByteArray("[KDE]\nSingleClick=false\n") << -1;
    }
    void kdeglobalsAnswer() {
        QFETCH(QByteArray, text);
        QFETCH(int, answer);
        const std::optional<bool> read = DesktopMotionSetting::kdeReduced(text);
        // Folds the optional into one int: empty gives -1, false 0 and true 1.
        QCOMPARE(read ? int(*read) : -1, answer);
    }

    // In a Plasma session the factor is read at start and followed as KDE rewrites the file.
    void kdeIsFollowedWhileRunning() {
        QTemporaryDir config;
        QVERIFY(writeKdeglobals(config.path(), "[KDE]\nAnimationDurationFactor=0\n"));
        DesktopMotionSetting setting(desktop(QStringLiteral("KDE"), config.path()));
        QVERIFY(setting.reduced());
        QSignalSpy changes(&setting, &MotionSetting::changed);
        QVERIFY(writeKdeglobals(config.path(), "[KDE]\nAnimationDurationFactor=1\n"));
        QTRY_VERIFY(!setting.reduced());  // waits for the watcher to see the renamed file
        // One rewrite, one signal: a replacement already announced twice when the value flips
        // would fail here.
        QCOMPARE(changes.size(), 1);
        QVERIFY(writeKdeglobals(config.path(), "[KDE]\nAnimationDurationFactor=0\n"));
        QTRY_VERIFY(setting.reduced());
        // With the file gone nothing asks for reduced motion, so the setting falls back to full
        // motion instead of keeping its last value.
        QVERIFY(QFile::remove(config.filePath(QStringLiteral("kdeglobals"))));
        QTRY_VERIFY(!setting.reduced());
    }

    void kdeFileCreatedLaterCounts() {
        QTemporaryDir config;
        // No kdeglobals exists yet, so watching an existing file is not enough: its later
        // appearance in the folder must be noticed too.
        DesktopMotionSetting setting(desktop(QStringLiteral("KDE"), config.path()));
        QVERIFY(!setting.reduced());
        QVERIFY(writeKdeglobals(config.path(), "[KDE]\nAnimationDurationFactor=0\n"));
        QTRY_VERIFY(setting.reduced());
    }

    // Elsewhere GNOME's key is read through GSettings and its changes are heard.
    void gnomeIsFollowedWhileRunning() {
        // Plays the part of another program changing the key. It is set before the setting is
        // constructed, so the first check covers the initial read. The sense is inverted:
        // enable-animations FALSE means reduced() is true.
        GSettings* other = g_settings_new("org.gnome.desktop.interface");
        g_settings_set_boolean(other, "enable-animations", FALSE);
        DesktopMotionSetting setting(desktop(QStringLiteral("ubuntu:GNOME")));
        QVERIFY(setting.reduced());
        QSignalSpy changes(&setting, &MotionSetting::changed);
        g_settings_set_boolean(other, "enable-animations", TRUE);
        QTRY_VERIFY(!setting.reduced());  // waits for GSettings' change notice
        QCOMPARE(changes.size(), 1);
        g_settings_set_boolean(other, "enable-animations", FALSE);
        QTRY_VERIFY(setting.reduced());
        g_object_unref(other);
    }

    // Without the schema GSettings would abort the program: the setting reads as full motion.
    void aMissingSchemaIsNotRead() {
        QTemporaryDir empty;
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // initTestCase() put this variable into the process environment, and the child would
        // inherit it and find the schema after all.
        environment.remove(QStringLiteral("GSETTINGS_SCHEMA_DIR"));
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), empty.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), empty.path());
        child.setProcessEnvironment(environment);
        // A separate process is needed because GSettings has already looked up its schemas in this
        // one, and because an abort would end the whole test run.
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(withoutSchema)});
        QVERIFY(child.waitForFinished(60000));
        // An abort would show up as CrashExit, so this is checked before the exit code, which
        // means something only after a normal exit.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("full motion"));
    }
};

int main(int argc, char** argv) {
    // Handled before QTest::qExec(), which would reject the argument as an unknown option.
    if (argc == 2 && qstrcmp(argv[1], withoutSchema) == 0) {
        QCoreApplication app(argc, argv);
        DesktopMotionSetting setting(desktop(QStringLiteral("GNOME")));
        std::fputs(setting.reduced() ? "reduced\n" : "full motion\n", stdout);
        return 0;
    }
    QCoreApplication app(argc, argv);
    DesktopMotionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktop_motion.moc"
