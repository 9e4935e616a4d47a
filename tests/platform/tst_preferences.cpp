#include "platform/Preferences.h"

#include <QLockFile>
#include <QProcess>
#include <QtTest>

namespace {

// What QLockFile writes for this process, with `pid` and `host` put in its place.
QByteArray lockContent(qint64 pid, const QString& host) {
    QTemporaryDir dir;
    QLockFile lock(dir.filePath("probe.lock"));
    if (!lock.tryLock()) return {};
    QFile file(dir.filePath("probe.lock"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.size() < 3) return {};
    lines[0] = QByteArray::number(pid);
    lines[2] = host.toUtf8();
    return lines.join('\n');
}

// The id of a process that has just ended.
qint64 endedProcess() {
    QProcess process;
    process.start("true", {});
    if (!process.waitForStarted()) return 0;
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

}  // namespace

class PreferencesTest : public QObject {
    Q_OBJECT
private slots:
    void valuesKeepTheirTypeThroughAFreshStore_data() {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("false") << QVariant(false);
        QTest::newRow("true") << QVariant(true);
        QTest::newRow("bytes") << QVariant(QByteArray("{\"a\":\"婚礼\"}\0\xff", 14));
        QTest::newRow("string false") << QVariant(QStringLiteral("false"));
        QTest::newRow("string with at sign") << QVariant(QStringLiteral("@Variant(x)"));
        QTest::newRow("double") << QVariant(2.5);
        QTest::newRow("integer") << QVariant(qlonglong(7));
        QTest::newRow("string list") << QVariant(QStringList{"/a/1.jpg", "/b/2.mov"});
    }
    void valuesKeepTheirTypeThroughAFreshStore() {
        QFETCH(QVariant, value);
        QTemporaryDir dir;
        const QString file = dir.filePath("prefs.conf");
        {
            SettingsPreferences prefs(file);
            prefs.setValue("key", value);
            QVERIFY(prefs.sync());
        }
        // Qt keeps parsed settings files per process; a copy under a new name
        // makes the second store parse what reached the disk.
        const QString copy = dir.filePath("reread.conf");
        QVERIFY(QFile::copy(file, copy));
        SettingsPreferences reread(copy);
        const QVariant back = reread.value("key");
        QCOMPARE(back.typeId(), value.typeId());
        QCOMPARE(back, value);
    }

    void absentAndRemovedKeysReadAsInvalid() {
        QTemporaryDir dir;
        SettingsPreferences prefs(dir.filePath("prefs.conf"));
        QVERIFY(!prefs.value("missing").isValid());
        prefs.setValue("kept", true);
        prefs.setValue("gone", true);
        prefs.remove("gone");
        QVERIFY(prefs.sync());
        QVERIFY(QFile::copy(dir.filePath("prefs.conf"), dir.filePath("reread.conf")));
        QVERIFY(!SettingsPreferences(dir.filePath("reread.conf")).value("gone").isValid());
    }

    void syncReportsAStoreThatCannotBeWritten() {
        QTemporaryDir dir;
        const QString blocker = dir.filePath("not-a-folder");
        QFile(blocker).open(QIODevice::WriteOnly);
        SettingsPreferences prefs(blocker + "/prefs.conf");
        prefs.setValue("key", true);
        QVERIFY(!prefs.sync());
    }

    // A lock file that no live process holds is cleared when the store opens,
    // before its first save; one a live process may hold stays.
    void staleLockFilesAreCleared_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("cleared");
        const QString host = QSysInfo::machineHostName();
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("a process that ended") << lockContent(endedProcess(), host) << true;
        QTest::newRow("a live process") << lockContent(QCoreApplication::applicationPid(), host) << false;
        QTest::newRow("another machine") << lockContent(endedProcess(), host + "-elsewhere") << false;
    }
    void staleLockFilesAreCleared() {
        QFETCH(QByteArray, content);
        QFETCH(bool, cleared);
        QTemporaryDir dir;
        const QString lock = dir.filePath("prefs.conf.lock");
        QFile file(lock);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        SettingsPreferences prefs(dir.filePath("prefs.conf"));
        QCOMPARE(!QFile::exists(lock), cleared);
    }

    // An empty lock left by a crash: the first save does not wait for it to go
    // stale (QSettings waits 30 s), and what it writes reaches the disk.
    void theFirstSaveAfterACrashDoesNotWait() {
        QTemporaryDir dir;
        QFile(dir.filePath("prefs.conf.lock")).open(QIODevice::WriteOnly);
        QElapsedTimer timer;
        timer.start();
        SettingsPreferences prefs(dir.filePath("prefs.conf"));
        prefs.setValue("key", QByteArray("library"));
        QVERIFY(prefs.sync());
        QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(QFile::copy(dir.filePath("prefs.conf"), dir.filePath("reread.conf")));
        QCOMPARE(SettingsPreferences(dir.filePath("reread.conf")).value("key").toByteArray(), QByteArray("library"));
    }

    void onlyTheApplicationStoreIsStandard() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(SettingsPreferences().isStandard());
        QVERIFY(!MemoryPreferences().isStandard());
    }
};

QTEST_GUILESS_MAIN(PreferencesTest)
#include "tst_preferences.moc"
