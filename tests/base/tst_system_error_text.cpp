#include "base/SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

// Real failures of the machine, as the sentences quote them: in Chinese from
// our own table whatever the system's locale (the suite runs under C.UTF-8).
class SystemErrorTextTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

  private slots:
    void failedFilesTellTheirCauseInChinese_data() {
        QTest::addColumn<QString>("path");  // "": a file over the size limit in the temporary folder
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("cause");
        QTest::newRow("no space") << "/dev/full" << int(QIODevice::WriteOnly) << "磁盘空间不足";
        QTest::newRow("missing") << "/no/such/folder/m3c.bin" << int(QIODevice::ReadOnly) << "文件或文件夹不存在";
        QTest::newRow("a folder") << "/tmp" << int(QIODevice::WriteOnly) << "这是一个文件夹";
        QTest::newRow("too large") << "" << int(QIODevice::WriteOnly) << "文件太大";
    }
    void failedFilesTellTheirCauseInChinese() {
        QFETCH(QString, path);
        QFETCH(int, mode);
        QFETCH(QString, cause);
        const bool limited = path.isEmpty();
        rlimit before{};
        if (limited) {
            // With no room under the size limit the first write fails with EFBIG, once its signal is ignored.
            path = dir_.filePath(QStringLiteral("big.bin"));
            QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit small{0, before.rlim_max};
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        QFile file(path);
        bool failed = !file.open(QIODevice::OpenMode(mode));
        if (!failed) failed = file.write(QByteArray(8192, 'x')) < 0 || !file.flush();
        if (limited) ::setrlimit(RLIMIT_FSIZE, &before);
        QVERIFY(failed);
        QCOMPARE(fileErrorText(file), cause);
    }

    void busyAndUnknownCauses() {
        QCOMPARE(::rmdir("/proc"), -1);  // a mount point
        QCOMPARE(systemErrorText(errno), QStringLiteral("设备或文件正忙"));
        // A cause the table does not know keeps the system's own text.
        QCOMPARE(systemErrorText(ECONNREFUSED), QString::fromLocal8Bit(std::strerror(ECONNREFUSED)));
    }
};

QTEST_GUILESS_MAIN(SystemErrorTextTest)
#include "tst_system_error_text.moc"
