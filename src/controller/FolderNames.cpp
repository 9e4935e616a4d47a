/*
 * Walks downwards from a folder to collect its files by name, and upwards from a file to a folder
 * that exists. Both ask the file system anew on every call and keep nothing between calls.
 */
#include "controller/FolderNames.h"

#include "library/Shelf.h"

#include <QDir>
#include <QFileInfo>

QHash<QString, QList<QUrl>> filesByName(const QString& folder) {
    QHash<QString, QList<QUrl>> names;
    QList<QString> folders{folder};
    while (!folders.isEmpty()) {
        const QString current = folders.takeFirst();
        const QFileInfoList entries =
            QDir(current).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        QList<QString> inner;
        for (const QFileInfo& entry : entries) {
            if (entry.isSymLink() || entry.isHidden()) continue;
            if (entry.isDir()) {
                // A package folder is passed over whole: it is neither entered nor listed under
                // its own name.
                if (!isPackageName(QUrl::fromLocalFile(entry.filePath()))) inner.append(entry.filePath());
            } else if (entry.isFile()) {
                names[entry.fileName()].append(QUrl::fromLocalFile(entry.filePath()));
            }
        }
        // Depth first, as a file manager's walk goes.
        folders = inner + folders;
    }
    return names;
}

QString nearestFolder(const QUrl& file) {
    if (!file.isLocalFile()) return {};
    QString folder = QFileInfo(file.toLocalFile()).absolutePath();
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).path();
        // The root is its own parent, so without this test a missing root would loop forever.
        if (parent == folder) return {};
        folder = parent;
    }
    return folder;
}
