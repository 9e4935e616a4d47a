// Sends seeded mutations and replays of authentic phone frames through the remote's read() and
// prints how many were tried, opened, accepted and executed. Only the authentic fresh frames may
// be accepted; a crash ends the run. Usage: fuzz_remote [mutations] [seed]
#include "controller/DeskRig.h"
#include "remote/PhoneRemote.h"
#include "remote/RemoteEnvelope.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QRandomGenerator>

#include <cstdio>

namespace {

// The tag is bound into the authenticated data beside the phone label, so the box opens only with
// the same key, label and tag. main() therefore passes remote.link here and again when it opens
// the frame itself.
QString sealed(const QByteArray& key, const QString& tag, const QByteArray& plain) {
    return RemoteEnvelope::frame(
        *RemoteEnvelope::seal(key, RemoteEnvelope::authenticatedData(RemoteEnvelope::phoneLabel, tag), plain));
}

// Applies one to four edits, each at a position within the current length: flip a bit, drop a
// byte, insert one, or cut the tail. Later edits work on the result of earlier ones, so two can
// cancel out.
QString mutated(QString frame, QRandomGenerator& random) {
    QByteArray bytes = frame.toUtf8();
    const int edits = 1 + int(random.bounded(4));
    // The emptiness check ends the edits once a cut at 0 has left nothing to pick a position from.
    for (int i = 0; i < edits && !bytes.isEmpty(); ++i) {
        const int at = int(random.bounded(qsizetype(bytes.size())));
        switch (random.bounded(4)) {
            case 0:
                bytes[at] = char(bytes[at] ^ (1 << random.bounded(8)));
                break;
            case 1:
                bytes.remove(at, 1);
                break;
            case 2:
                bytes.insert(at, char(random.bounded(256)));
                break;
            default:
                bytes.truncate(at);
                break;
        }
    }
    // Byte sequences that are no longer valid UTF-8 decode to replacement characters.
    return QString::fromUtf8(bytes);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    const int mutations = argc > 1 ? std::atoi(argv[1]) : 100000;
    // The seed drives the choices and edits below; the stamps and the link come from createUuid()
    // and differ between runs.
    const quint32 seed = argc > 2 ? quint32(std::atoi(argv[2])) : 30;
    QRandomGenerator random(seed);

    DeskRig rig;
    ManualClock clock{0};
    PhoneRemote remote(*rig.desk, clock, rig.defaults, QStringLiteral("http://127.0.0.1:9"));
    // A linked pairing as the relay's "linked" leaves it; there is no socket, so nothing is sent.
    remote.active = true;
    remote.projectID = rig.desk->project().id;
    remote.link = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QByteArray key = remote.key;

    long tried = 0, opened = 0, accepted = 0, executed = 0, authentic = 0;
    qint64 seq = 0;
    QStringList replays;
    for (int i = 0; i < mutations; ++i) {
        const QString stamp = QUuid::createUuid().toString(QUuid::Id128);
        // The stamp has to be known as sent before read() runs, or even the authentic frame would
        // not count as fresh.
        remote.sent.insert(stamp, clock.now());
        const char* action = random.bounded(2) ? "ping" : "black";
        // seq rises in every round, also when the frame is then mutated, so an authentic frame
        // carries a higher number than any before it.
        const QByteArray plain = QJsonDocument(QJsonObject{{"seq", ++seq}, {"stamp", stamp}, {"action", action}})
                                     .toJson(QJsonDocument::Compact);
        const QString good = sealed(key, remote.link, plain);
        QString frame;
        // Of ten values, 0 sends the authentic frame and keeps it, 1 replays a kept one, and the
        // rest mutate. Until one is kept, 1 mutates too.
        const auto choice = random.bounded(10);
        bool fresh = false;
        if (choice == 0) {
            frame = good;
            replays << good;
        } else if (choice == 1 && !replays.isEmpty()) {
            frame = replays.at(int(random.bounded(qsizetype(replays.size()))));
        } else {
            frame = mutated(good, random);
        }
        // A mutation that undid itself is the authentic frame again.
        fresh = frame == good;
        if (fresh) ++authentic;
        // Opening is counted apart from acceptance: a replay still opens, being sealed with the
        // same key and link.
        const auto box = RemoteEnvelope::unframe(frame);
        if (box &&
            RemoteEnvelope::open(key, RemoteEnvelope::authenticatedData(RemoteEnvelope::phoneLabel, remote.link), *box))
            ++opened;
        // Both values are taken before read(), since a changed lastSeq is the sign of acceptance
        // and a changed generation that of execution.
        const qint64 lastSeq = remote.lastSeq;
        const QUuid generation = remote.generation;
        ++tried;
        remote.read(frame);
        if (remote.lastSeq != lastSeq) ++accepted;
        if (remote.generation != generation) ++executed;
        if ((remote.lastSeq != lastSeq) && !fresh) {
            std::printf("accepted a frame that was not authentic and fresh (mutation %d)\n", i);
            return 1;
        }
        // Forgetting the stamp after its round leaves a later replay without a matching one.
        remote.sent.clear();
        remote.contexts.clear();
    }
    std::printf("frames tried %ld, opened %ld, accepted %ld (authentic fresh %ld), executed %ld, crashes 0\n", tried,
                opened, accepted, authentic, executed);
    return accepted <= authentic ? 0 : 1;
}
