#include "library/FolderAssets.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace {

// Depth first, in the order the file system lists entries. An unreadable
// folder lists nothing.
void collect(const QString& folder, Shelf shelf, QStringList& taken) {
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink()) continue;
        const QUrl url = QUrl::fromLocalFile(entry.filePath());
        if (entry.isDir()) {
            if (!isPackageName(url))
                collect(entry.filePath(), shelf, taken);
            else if (accepts(shelf, url))
                taken.append(entry.filePath());
        } else if (entry.isFile() && accepts(shelf, url)) {
            taken.append(entry.filePath());
        }
    }
}

// Finder order: case-insensitive, runs of digits by value; equal paths keep
// the order in which they were found.
void sortLikeFinder(QStringList& paths) {
    // Qt compares plainly under the C locale, ignoring numeric mode, so a
    // process without a locale sorts as English does.
    const QLocale system;
    QCollator collator(system.language() == QLocale::C ? QLocale(QLocale::English) : system);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(paths.begin(), paths.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}

}  // namespace

namespace FolderAssets {

QList<QUrl> files(const QList<QUrl>& urls, Shelf shelf) {
    QList<QUrl> result;
    for (const QUrl& url : urls) {
        const QFileInfo info = url.isLocalFile() ? QFileInfo(url.toLocalFile()) : QFileInfo();
        // A link is never a folder here, as a dropped link to a folder is not
        // expanded; it passes through like a file.
        const bool expands = url.isLocalFile() && !info.isSymLink() && info.isDir() && !accepts(shelf, url);
        if (!expands) {
            result.append(url);
            continue;
        }
        QStringList taken;
        collect(info.filePath(), shelf, taken);
        sortLikeFinder(taken);
        for (const QString& path : taken) result.append(QUrl::fromLocalFile(path));
    }
    return result;
}

}  // namespace FolderAssets
