#include "platform/Preferences.h"

#include <QtTest>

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

    void onlyTheApplicationStoreIsStandard() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(SettingsPreferences().isStandard());
        QVERIFY(!MemoryPreferences().isStandard());
    }
};

QTEST_GUILESS_MAIN(PreferencesTest)
#include "tst_preferences.moc"
