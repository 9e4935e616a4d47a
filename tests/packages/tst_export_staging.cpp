// Staging folders of exports that never finished (the run was killed while
// it copied) are removed at the next start and the next export, and only
// folders that are surely such a staging folder of ours.
#include "controller/DeskRig.h"
#include "packages/Bundles.h"
#include "packages/PackageFixture.h"

#include <QtTest>

#include <unistd.h>

namespace {

const QString stagingKey = QStringLiteral("orvane.exportStaging");

QStringList recorded(const Preferences& store) {
    return store.value(stagingKey).toStringList();
}

// A staging folder as a killed export leaves it: a few copied files inside.
QString leftStaging(PackageFixture& files, const QString& name) {
    files.write(QStringLiteral("out/") + name + QStringLiteral("/Media/A/film.mp4"), "film");
    files.write(QStringLiteral("out/") + name + QStringLiteral("/.project.json.part"), "{");
    return files.path(QStringLiteral("out/") + name);
}

QString stagingName() {
    return QStringLiteral(".talvik-") + upperId(QUuid::createUuid());
}

}  // namespace

class ExportStaging : public QObject {
    Q_OBJECT
  private slots:
    // A recorded path is removed only when it is a folder, not a link, named
    // ".talvik-<UUID>" and ours; every record that leaves nothing to remove is dropped.
    void recordedFoldersAreRemovedAtStart_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("removed");
        QTest::newRow("a staging folder") << "staging" << true;
        QTest::newRow("a name without a UUID") << "no uuid" << false;
        QTest::newRow("a lower-case UUID") << "lower case" << false;
        QTest::newRow("another name") << "other name" << false;
        QTest::newRow("a link to a folder") << "link" << false;
        QTest::newRow("a file") << "file" << false;
        QTest::newRow("another user's folder") << "foreign" << false;
    }
    void recordedFoldersAreRemovedAtStart() {
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        PackageFixture files;
        QString path;
        if (kind == QLatin1String("staging")) {
            path = leftStaging(files, stagingName());
        } else if (kind == QLatin1String("no uuid")) {
            path = leftStaging(files, QStringLiteral(".talvik-backup"));
        } else if (kind == QLatin1String("lower case")) {
            path = leftStaging(files, QStringLiteral(".talvik-") + upperId(QUuid::createUuid()).toLower());
        } else if (kind == QLatin1String("other name")) {
            path = leftStaging(files, QStringLiteral("婚礼素材"));
        } else if (kind == QLatin1String("link")) {
            leftStaging(files, QStringLiteral("victim folder"));
            path = files.path(QStringLiteral("out/") + stagingName());
            files.link(QStringLiteral("out/") + QFileInfo(path).fileName(), files.path("out/victim folder"));
        } else if (kind == QLatin1String("file")) {
            path = files.path(QStringLiteral("out/") + stagingName());
            files.write(QStringLiteral("out/") + QFileInfo(path).fileName(), "a file");
        } else {
            path = leftStaging(files, stagingName());
            if (::geteuid() != 0) QSKIP("only the superuser can give a folder away");
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        }
        const QStringList before = files.tree();

        DeskRig rig([&](MemoryPreferences& store) { store.setValue(stagingKey, QStringList{path}); });
        QTRY_VERIFY_WITH_TIMEOUT(recorded(rig.defaults).isEmpty(), 10000);  // waits for the removal to come back
        if (removed) {
            QVERIFY(!QFileInfo::exists(path));
            QVERIFY(QFileInfo::exists(files.path("out")));
        } else {
            QCOMPARE(files.tree(), before);
        }
    }

    // An export records its staging folder before it makes it and drops the
    // record when it ends; it removes what an earlier, killed export left.
    void anExportRecordsItsStagingFolderUntilItEnds() {
        PackageFixture files;
        files.write("素材/照片.jpg", "photo");
        const QString killed = leftStaging(files, stagingName());
        DeskRig rig;
        rig.add(Clip{.url = files.url("素材/照片.jpg")});
        rig.defaults.setValue(stagingKey, QStringList{killed});  // left by a run killed after this one started

        rig.dialogs->saveAnswers = {files.url("out/林 & 周-投屏项目")};
        rig.desk->exportShow(false);
        const QStringList during = recorded(rig.defaults);
        QCOMPARE(during.size(), 2);
        QCOMPARE(during.first(), killed);
        QCOMPARE(QFileInfo(during.last()).path(), files.path("out"));
        QVERIFY(QFileInfo(during.last()).fileName().startsWith(QStringLiteral(".talvik-")));
        QTRY_VERIFY_WITH_TIMEOUT(!rig.desk->progressNote.get() && recorded(rig.defaults).isEmpty(), 10000);
        QCOMPARE(rig.desk->message.get(), std::optional(QStringLiteral("项目已打包到「林 & 周-投屏项目」。")));
        QCOMPARE(QDir(files.path("out")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("林 & 周-投屏项目")});
    }
};

QTEST_GUILESS_MAIN(ExportStaging)
#include "tst_export_staging.moc"
