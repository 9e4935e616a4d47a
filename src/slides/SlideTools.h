#pragma once

#include <QString>

#include <QtGlobal>

#include <atomic>
#include <memory>

class SlideCacheRoom;

// The outside programs the slide work runs and how long each may take. The
// composition root names LibreOffice; tests pass fakes and short limits.
struct SlideTools {
    // LibreOffice's launcher: a path, or a name looked up on PATH.
    QString soffice = QStringLiteral("soffice");
    QString unzip = QStringLiteral("/usr/bin/unzip");
    // The bound Keynote puts on its commands, kept for LibreOffice too: a
    // hung converter must not hold every waiter for ever.
    int officeSeconds = 300;
    // LibreOffice's address space: a deck that inflates past it fails to
    // convert instead of taking the machine's memory (an ordinary deck stays
    // under 1.5 GiB).
    qint64 officeMemory = qint64(4) << 30;
    // A member read is a few milliseconds; a minute means unzip is stuck.
    int unzipSeconds = 60;
    // The rewritten interactive deck gets its pages in one zip run.
    QString zip = QStringLiteral("/usr/bin/zip");
    int zipSeconds = 120;
    // What bounds the slide cache; none leaves it unbounded (tests that do not look at it).
    std::shared_ptr<SlideCacheRoom> cacheRoom;
    // Set when the run ends: running programs are stopped at once.
    std::shared_ptr<const std::atomic_bool> stop;
};
