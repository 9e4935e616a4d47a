// Packages written to a stick's file system: a FAT image mounted through
// FUSE, whose rename cannot refuse to replace (EINVAL) and which refuses
// names with "?" (this FUSE driver takes ASCII names only, so the names here are).
#include "ToolRun.h"
#include "base/ShowError.h"
#include "packages/Bundles.h"
#include "packages/PackageFixture.h"

#include <QStandardPaths>
#include <QtTest>

namespace {

// A 64 MiB FAT image mounted under the fixture while the test runs.
struct FatStick {
    PackageFixture& files;
    QString mountPoint;
    bool mounted = false;

    explicit FatStick(PackageFixture& f) : files(f), mountPoint(f.path("stick")) {
        if (QStandardPaths::findExecutable("mkfs.vfat", {"/usr/sbin", "/sbin"}).isEmpty() ||
            QStandardPaths::findExecutable("fusefat").isEmpty())
            return;
        const QString image = files.path("stick.img");
        QFile(image).open(QIODevice::WriteOnly);
        QFile(image).resize(qint64(64) << 20);
        QDir().mkpath(mountPoint);
        const QString mkfs = QStandardPaths::findExecutable("mkfs.vfat", {"/usr/sbin", "/sbin"});
        mounted = runTool(mkfs, {image}).succeeded &&
                  runTool(QStringLiteral("fusefat"), {QStringLiteral("-o"), QStringLiteral("rw+"), image, mountPoint})
                      .succeeded &&
                  QFileInfo(mountPoint).isWritable() && QDir(mountPoint).entryList(QDir::NoDotAndDotDot).isEmpty();
        mounted =
            mounted && QFile(mountPoint + "/probe").open(QIODevice::WriteOnly) && QFile::remove(mountPoint + "/probe");
    }
    ~FatStick() {
        if (!runTool(QStringLiteral("fusermount"), {QStringLiteral("-u"), mountPoint}).succeeded)
            runTool(QStringLiteral("umount"), {mountPoint});
    }
};

std::optional<QString> write(const Project& project, const QString& target) {
    try {
        Bundles::write(project, QUrl::fromLocalFile(target), {});
        return std::nullopt;
    } catch (const ShowError& error) {
        return error.message();
    }
}

QStringList stagingLeft(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral(".talvik-*")}, QDir::AllEntries | QDir::Hidden);
}

}  // namespace

class PackageFat : public QObject {
    Q_OBJECT
  private slots:
    void packagesOnAFatStick() {
        PackageFixture files;
        FatStick stick(files);
        if (!stick.mounted) QSKIP("no FAT image can be mounted here (mkfs.vfat and fusefat)");
        files.write("media/wedding cut final.mp4", QByteArray(3 << 20, 'v'));
        files.write("media/photo ?1.jpg", "photo");
        Project project{.name = QStringLiteral("Lin & Zhou")};
        project.clips.append(Clip{.url = files.url("media/wedding cut final.mp4")});

        // The move falls back to a checked plain rename. (This FUSE driver loses a renamed
        // folder's entries, which the kernel's FAT driver does not, so the copy is not read back.)
        const QString target = stick.mountPoint + QStringLiteral("/Lin & Zhou package");
        const std::optional<QString> written = write(project, target);
        QVERIFY2(!written, qPrintable(written.value_or(QString())));
        QVERIFY(QFileInfo(target).isDir());

        // Without RENAME_NOREPLACE the writer still never replaces what is there.
        QCOMPARE(write(project, target), Bundles::targetTaken);
        QDir().mkpath(stick.mountPoint + QStringLiteral("/empty"));
        QCOMPARE(write(project, stick.mountPoint + QStringLiteral("/empty")), Bundles::targetTaken);
        QVERIFY(QDir(stick.mountPoint + QStringLiteral("/empty")).isEmpty());

        // A name the file system refuses is told with its name.
        project.clips.append(Clip{.url = files.url("media/photo ?1.jpg")});
        const std::optional<QString> refused = write(project, stick.mountPoint + QStringLiteral("/second"));
        QVERIFY(refused);
        QVERIFY2(refused->startsWith(QStringLiteral("无法写入「photo ?1.jpg」（")), qPrintable(*refused));
        QVERIFY(!QFileInfo::exists(stick.mountPoint + QStringLiteral("/second")));
        QCOMPARE(stagingLeft(stick.mountPoint), QStringList());
    }
};

QTEST_GUILESS_MAIN(PackageFat)
#include "tst_package_fat.moc"
