#pragma once

#include "base/ShowError.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <functional>

#include <sys/stat.h>

// What the slide tests share: a private data folder (the slide cache) and
// temporary folder per test process, PDFs and pictures made on the spot,
// converters faked by shell scripts, and a look at the processes left.
struct SlideFixture {
    QTemporaryDir root;
    int decks = 0;

    // Writes the builder's deck under a name of its own, so each case has its
    // own cache entry; empty when it cannot be written.
    template <typename Builder>
    QString deck(Builder& builder, const QString& extension = QStringLiteral("pptx")) {
        const QString file = path(QStringLiteral("deck%1.%2").arg(++decks).arg(extension));
        return builder.write(file) ? file : QString();
    }

    // Points the slide cache and the work folders into this process's own folder.
    void isolate() {
        QVERIFY(root.isValid());
        QDir().mkpath(path("data"));
        QDir().mkpath(path("tmp"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(path("data")));
        qputenv("TMPDIR", QFile::encodeName(path("tmp")));
    }

    QString path(const QString& name) const { return root.filePath(name); }
    QString cacheFolder() const { return path(QStringLiteral("data/Talvik投屏/幻灯片缓存")); }
    QStringList cached() const {
        return QDir(cacheFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    // Work folders still present in the private temporary folder.
    QStringList workFolders() const {
        QStringList all;
        for (const QString& user : QDir(path("tmp")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            all += QDir(path("tmp/" + user)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        return all;
    }

    QString write(const QString& name, const QByteArray& bytes) {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qWarning("cannot write %s", qPrintable(file));
        return file;
    }

    // A PDF of one page per colour, each `size` points large.
    static bool writePdf(const QString& file, const QList<QColor>& pages, QSizeF size = QSizeF(960, 540)) {
        QPdfWriter writer(file);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        for (int i = 0; i < pages.size(); ++i) {
            if (i > 0) writer.newPage();
            painter.fillRect(QRectF(QPointF(0, 0), size), pages[i]);
        }
        return painter.end();
    }

    // A PDF written by hand: one page per media box (x0 y0 x1 y1), none for no page.
    static QByteArray handPdf(const QStringList& mediaBoxes) {
        QList<QByteArray> objects;
        QByteArray kids;
        for (int i = 0; i < mediaBoxes.size(); ++i) kids += QByteArray::number(i + 3) + " 0 R ";
        objects << "<< /Type /Catalog /Pages 2 0 R >>";
        objects << "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(mediaBoxes.size()) + " >>";
        for (const QString& box : mediaBoxes)
            objects << "<< /Type /Page /Parent 2 0 R /MediaBox [" + box.toLatin1() + "] >>";
        QByteArray pdf = "%PDF-1.4\n";
        QList<qsizetype> offsets;
        for (int i = 0; i < objects.size(); ++i) {
            offsets << pdf.size();
            pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
        }
        const qsizetype xref = pdf.size();
        pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
        for (qsizetype offset : offsets) pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
               QByteArray::number(xref) + "\n%%EOF\n";
        return pdf;
    }

    static QByteArray picture(QColor colour, QSize size = QSize(320, 180), const char* format = "JPEG",
                              QImage::Format pixels = QImage::Format_RGB32) {
        QImage image(size, pixels);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    }

    // An executable shell script standing in for a converter. It appends its
    // arguments, one a line, to `<name>.args`, then runs `body`, where the work
    // folder that LibreOffice writes into is "$6".
    QString script(const QString& name, const QString& body) {
        const QString file = path(name);
        const QString log = path(name + QStringLiteral(".args"));
        write(name, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1'\n%2\n").arg(log, body).toUtf8());
        ::chmod(QFile::encodeName(file).constData(), 0755);
        return file;
    }
    // A converter that writes a copy of `pdf` as "slides.pdf".
    QString officeCopying(const QString& name, const QString& pdf, const QString& before = QString()) {
        return script(name, before + QStringLiteral("\ncp '%1' \"$6/slides.pdf\"").arg(pdf));
    }
    // How often the script ran, and the arguments of its runs.
    QStringList arguments(const QString& name) const {
        QFile log(path(name + QStringLiteral(".args")));
        if (!log.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    int runs(const QString& name) const {
        int count = 0;
        for (const QString& line : arguments(name)) count += line == QStringLiteral("--headless");
        return count;
    }

    // Whether a process of that id is still there (a zombie counts as gone).
    static bool alive(qint64 pid) {
        QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!status.open(QIODevice::ReadOnly)) return false;
        const QByteArray stat = status.readAll();
        const qsizetype close = stat.lastIndexOf(')');
        return close > 0 && stat.mid(close + 2, 1) != "Z";
    }
};

// The sentence `work` fails with; empty when it does not fail.
inline QString failure(const std::function<void()>& work) {
    try {
        work();
    } catch (const ShowError& error) {
        return error.message();
    }
    return QString();
}
