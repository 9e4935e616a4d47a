// A controller over a real settings file and journal folder, driven from the
// command line, so that a test can kill it in the middle of a reveal or a
// pickup and check, in a fresh process, what the disk holds afterwards.
//
//   journal_child <settings file> prepare    a raffle of 40 tickets, 3 per round
//   journal_child <settings file> reveal     rolls a round and reveals it
//   journal_child <settings file> pickup     records the pickup of the last round's first winner
//   journal_child <settings file> check      prints the rounds; fails on a broken promise
//
// The journal lies in the private folder under $TMPDIR.
#include "controller/Desk.h"
#include "controller/DeskFakes.h"
#include "controller/FakeMediaPipeline.h"
#include "platform/FakeDisplays.h"
#include "platform/Preferences.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QSet>

#include <cstdio>

namespace {

std::unique_ptr<Desk> makeDesk(Preferences& defaults, Clock& clock) {
    return std::make_unique<Desk>(DeskPlatform{
        .defaults = defaults,
        .clock = clock,
        .motion = fullMotion(),
        .player = std::make_unique<MediaPlayer>(std::make_unique<FakeMediaPipeline>(),
                                                std::make_unique<FakeMediaPipeline>(), clock),
        .sound = std::make_unique<FakeSoundOutputs>(),
        .webPages = std::make_unique<FakeWebPages>(),
        .webFeed = std::make_unique<FakeWebFeed>(),
        .slides = std::make_unique<FakeSlideDecks>(clock),
        .displays = std::make_unique<FakeDisplays>(),
        .dialogs = {},
        .makeRemote = [](Desk&) { return std::make_unique<FakePhoneRemote>(); },
        .makeOutput = {},
    });
}

int fail(const char* what) {
    std::fprintf(stderr, "broken: %s\n", what);
    return 1;
}

// The promises of the journal towards the library, read from disk.
int check(Desk& desk) {
    const Project& project = desk.project();
    const QList<DrawRound> rounds = project.raffle ? project.raffle->rounds : QList<DrawRound>();
    QSet<QUuid> ids;
    QHash<QString, int> liveWins;
    for (const DrawRound& round : rounds) {
        if (ids.contains(round.id)) return fail("a round twice");
        ids.insert(round.id);
        if (round.isLive())
            for (const QString& ticket : round.winners)
                if (++liveWins[ticket] > 1) return fail("a ticket in two live rounds");
    }
    std::optional<Project> journaled;
    QFile file(desk.journalURL(project.id).toLocalFile());
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) return fail("journal unreadable");
        try {
            journaled = Project::fromJson(json::parse(file.readAll()));
        } catch (const std::exception&) {
            return fail("journal does not decode");
        }
    }
    for (const DrawRound& round : rounds) {
        const QList<DrawRound> kept = journaled && journaled->raffle ? journaled->raffle->rounds : QList<DrawRound>();
        const auto found = std::find_if(kept.begin(), kept.end(), [&](const DrawRound& k) { return k.id == round.id; });
        if (found == kept.end()) return fail("a round of the library is not in the journal");
        if (found->winners != round.winners) return fail("the journal holds other winners");
    }
    std::printf("rounds %lld journaled %lld\n", qlonglong(rounds.size()),
                qlonglong(journaled && journaled->raffle ? journaled->raffle->rounds.size() : -1));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) return 2;
    SettingsPreferences defaults(QString::fromLocal8Bit(argv[1]));
    SystemClock clock;
    std::unique_ptr<Desk> desk = makeDesk(defaults, clock);
    const QByteArray command = argv[2];
    if (command == "prepare") {
        QStringList tickets;
        for (int n = 1; n <= 40; ++n) tickets << QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        desk->updateRaffle([&](Raffle& raffle) {
            raffle.addTickets(tickets);
            raffle.batches[raffle.tier] = 3;
        });
        return desk->message.get() ? 1 : 0;
    }
    if (command == "reveal") {
        desk->presentRaffle(true);
        desk->revealRaffle();
        return desk->raffleShow.get() && desk->raffleShow->value().phase == RaffleShow::Phase::result ? 0 : 1;
    }
    if (command == "pickup") {
        const DrawRound round = desk->project().raffle->rounds.last();
        desk->markPickup(round.id, round.winners.first(), true);
        return desk->message.get() ? 1 : 0;
    }
    if (command == "check") return check(*desk);
    return 2;
}
