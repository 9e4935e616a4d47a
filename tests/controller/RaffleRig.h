#pragma once

#include "controller/DeskRig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

// A controller over fakes whose temporary folder (and so its draw journal)
// lies in a folder of the test's own, with a raffle of `tickets` numbers.
struct RaffleRig {
    QTemporaryDir temp;
    QByteArray savedTemp = qgetenv("TMPDIR");
    std::unique_ptr<DeskRig> rig;

    explicit RaffleRig(int tickets = 30, qint64 perRound = 3) {
        qputenv("TMPDIR", temp.path().toUtf8());
        rig = std::make_unique<DeskRig>();
        Raffle raffle;
        QStringList numbers;
        for (int n = 1; n <= tickets; ++n) numbers << QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        raffle.addTickets(numbers);
        raffle.batches[raffle.tier] = perRound;
        desk().mutateProject([&](Project& project) { project.raffle = raffle; });
    }
    ~RaffleRig() {
        rig.reset();
        if (savedTemp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTemp);
    }

    Desk& desk() { return *rig->desk; }
    const Raffle& raffle() { return *desk().project().raffle; }
    const RaffleShow& show() { return *desk().raffleShow.get(); }

    // Where the journal folder of this rig lies, and its file for the selected project.
    QString journalFolder() const {
        return temp.path() + QStringLiteral("/talvik-orvane-%1/Talvik投屏/开奖存档").arg(::geteuid());
    }
    QString journalFile() {
        return journalFolder() + QLatin1Char('/') + desk().project().id.toString(QUuid::WithoutBraces).toUpper() +
               QStringLiteral(".json");
    }
    // The project as its journal holds it; none when there is no readable journal.
    std::optional<Project> journaled() {
        QFile file(journalFile());
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return Project::fromJson(json::parse(file.readAll()));
    }
    // A plain file where the journal folder goes: every write fails.
    void blockJournal() {
        desk().journalURL(desk().project().id);  // the private folders above it
        QDir(journalFolder()).removeRecursively();
        QFile blocker(journalFolder());
        blocker.open(QIODevice::WriteOnly);
    }
    void unblockJournal() { QFile::remove(journalFolder()); }

    // Rolls a round and reveals it; the new round.
    DrawRound drawRound(const DrawRequest& request = DrawRequest()) {
        desk().presentRaffle(true, request);
        desk().revealRaffle();
        return raffle().rounds.last();
    }
};
