#pragma once

#include "library/Project.h"
#include "media/CoverImage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

// A scratch folder for package tests: the package "pkg", its sibling
// "pkg2", a "victim" folder that hostile links aim at, and the slide cache
// "cache", with a picture of the whole tree to show that nothing changed.
struct PackageFixture {
    QTemporaryDir dir;

    PackageFixture() {
        write("victim/secret.jpg", "victim");
        write("victim/deck.pdf", "%PDF-victim");
        write("pkg2/Media/x.jpg", "sibling");
        QDir().mkpath(path("cache"));
    }

    QString path(const QString& relative) const { return dir.filePath(relative); }
    QUrl url(const QString& relative) const { return QUrl::fromLocalFile(path(relative)); }

    void write(const QString& relative, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile file(path(relative));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QByteArray read(const QString& relative) const {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void remove(const QString& relative) const {
        std::filesystem::remove_all(QFile::encodeName(path(relative)).toStdString());
    }
    void link(const QString& relative, const QString& target) const {
        remove(relative);
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QVERIFY(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path(relative)).constData()) == 0);
    }
    void fifo(const QString& relative) const {
        remove(relative);
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QVERIFY(::mkfifo(QFile::encodeName(path(relative)).constData(), 0644) == 0);
    }
    // A readable PDF of one page, made by hand.
    static QByteArray onePagePdf() {
        const QList<QByteArray> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                           "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 960 540] >>"};
        QByteArray pdf = "%PDF-1.4\n";
        QByteArray table = "xref\n0 4\n0000000000 65535 f \n";
        for (int i = 0; i < objects.size(); ++i) {
            table += QByteArray::number(pdf.size()).rightJustified(10, '0') + " 00000 n \n";
            pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
        }
        const qsizetype start = pdf.size();
        return pdf + table + "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(start) +
               "\n%%EOF\n";
    }
    // That PDF holding `bytes` of blocks on the disk beyond its length.
    void preallocate(const QString& relative, qint64 bytes) const {
        write(relative, onePagePdf());
        const int fd = ::open(QFile::encodeName(path(relative)).constData(), O_WRONLY);
        QVERIFY(fd >= 0);
        const int made = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(bytes));
        ::close(fd);
        QCOMPARE(made, 0);
    }
    void sparse(const QString& relative, qint64 size) const {
        remove(relative);
        write(relative, "%PDF-");
        QVERIFY(::truncate(QFile::encodeName(path(relative)).constData(), off_t(size)) == 0);
    }

    // Every entry under the folder with its type, and for files their size and time, for links
    // their target; links are not followed. A folder's own time changes when an entry comes and goes.
    QStringList tree() const {
        QStringList entries;
        const std::filesystem::path root = QFile::encodeName(dir.path()).toStdString();
        for (auto it = std::filesystem::recursive_directory_iterator(root);
             it != std::filesystem::recursive_directory_iterator(); ++it) {
            struct stat info {};
            ::lstat(it->path().c_str(), &info);
            QString entry = QFile::decodeName(QByteArray::fromStdString(it->path().lexically_relative(root).string())) +
                            QStringLiteral(" %1").arg(info.st_mode);
            if (!S_ISDIR(info.st_mode))
                entry += QStringLiteral(" %1 %2")
                             .arg(info.st_size)
                             .arg(info.st_mtim.tv_nsec + info.st_mtim.tv_sec * 1000000000LL);
            if (S_ISLNK(info.st_mode))
                entry += QStringLiteral(" -> ") +
                         QFile::symLinkTarget(QFile::decodeName(QByteArray::fromStdString(it->path().string())));
            entries.append(entry);
        }
        entries.sort();
        return entries;
    }

    // The test's slide cache: "cache/<digest of the deck's path>.pdf".
    SlideCacheLookup cache() const {
        const QString folder = path("cache");
        return [folder](const QUrl& deck) -> std::optional<QUrl> {
            const QByteArray digest = QCryptographicHash::hash(deck.toLocalFile().toUtf8(), QCryptographicHash::Sha256);
            return QUrl::fromLocalFile(folder + QLatin1Char('/') + QString::fromLatin1(digest.toHex()) +
                                       QStringLiteral(".pdf"));
        };
    }
};

inline QString upperId(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}
