// The relay under the load of a show night: rooms of a scripted desk and phone on loopback, each desk
// sending two state messages and one 90 KB picture a second, each phone a ping every two seconds.
// Prints the relay's CPU, its memory per room and the forwarding latency, p50 and p99; then the flood
// row: one address opening, joining and closing rooms as fast as it can, the rooms it holds, and how
// long a desk of another address takes to pair meanwhile.
// Usage: bench_relay [seconds per run, 10] [client threads, 4] [picture bytes, 90000]

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <atomic>

#include "BenchFigures.h"
#include "relay/RelayPeer.h"
#include "relay/RelayProcess.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {

QElapsedTimer clock_;
int pictureBytes = 90000;

// "!" + the send time in hex + padding: the relay forwards it like any envelope.
QString stampedFrame(int bytes) {
    const QString stamp = QStringLiteral("%1").arg(quint64(clock_.nsecsElapsed()), 16, 16, QLatin1Char('0'));
    return QLatin1Char('!') + stamp + QString(bytes - 17, QLatin1Char('A'));
}

double latencyMs(const QString& frame) {
    return (clock_.nsecsElapsed() - qint64(frame.mid(1, 16).toULongLong(nullptr, 16))) / 1e6;
}

qint64 residentKiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// User and system time of a process, in seconds.
double cpuSeconds(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

double percentile(std::vector<double> values, double share) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * values.size()))];
}

struct BenchRoom {
    Pairing pairing;
    std::unique_ptr<RelayPeer> host;
    std::unique_ptr<RelayPeer> phone;
};

// Opens `count` rooms, each with its phone linked.
std::vector<BenchRoom> openRooms(const RelayProcess& relay, int count) {
    std::vector<BenchRoom> rooms(count);
    for (BenchRoom& room : rooms) room.host = joined(relay.socketUrl(), room.pairing.hostHello(true));
    for (BenchRoom& room : rooms) room.host->waitFrames(1);
    for (BenchRoom& room : rooms) room.phone = joined(relay.socketUrl(), room.pairing.phoneHello(Pairing::newId()));
    for (BenchRoom& room : rooms) room.host->waitFrames(2);
    return rooms;
}

// One room's round trip, phone to desk and back, with nothing else running: the floor.
double idleRoundTripMs(const RelayProcess& relay) {
    auto rooms = openRooms(relay, 1);
    BenchRoom& room = rooms.front();
    std::vector<double> trips;
    for (int i = 0; i < 200; ++i) {
        const int phoneSeen = room.phone->frames.size();
        const int hostSeen = room.host->frames.size();
        QElapsedTimer timer;
        timer.start();
        room.phone->send(QStringLiteral("!cGluZw=="));
        room.host->waitFrames(hostSeen + 1);
        room.host->send(room.host->frames.last());
        room.phone->waitFrames(phoneSeen + 1);
        trips.push_back(timer.nsecsElapsed() / 1e6);
        spin(60);  // within the phone's frame rate
    }
    return median(trips);
}

// A share of the rooms, driven from a thread of its own so that the client side does not become the
// bottleneck that the figures measure.
struct LoadShare {
    std::vector<BenchRoom> rooms;
    std::vector<double> states;
    std::vector<double> pictures;
    std::vector<std::unique_ptr<QTimer>> timers;

    void start(const RelayProcess& relay, int count) {
        rooms = openRooms(relay, count);
        for (BenchRoom& room : rooms) {
            RelayPeer* host = room.host.get();
            RelayPeer* phone = room.phone.get();
            phone->onFrame = [this](const QString& frame) {
                if (frame.startsWith(QLatin1Char('!')))
                    (frame.size() > 10000 ? pictures : states).push_back(latencyMs(frame));
            };
            host->onFrame = [](const QString&) {};
            // Every third tick of the desk is a picture: two state messages and one picture a second.
            auto deskTimer = std::make_unique<QTimer>();
            deskTimer->setInterval(333);
            deskTimer->setTimerType(Qt::PreciseTimer);  // coarse timers would bunch the rooms into bursts
            QObject::connect(deskTimer.get(), &QTimer::timeout, [host, step = 0]() mutable {
                host->send(stampedFrame(++step % 3 == 0 ? pictureBytes : 2000));
            });
            auto phoneTimer = std::make_unique<QTimer>();
            phoneTimer->setInterval(2000);
            phoneTimer->setTimerType(Qt::PreciseTimer);
            QObject::connect(phoneTimer.get(), &QTimer::timeout, [phone] { phone->send(stampedFrame(300)); });
            const int offset = int(QRandomGenerator::global()->bounded(333));
            QTimer::singleShot(offset, deskTimer.get(), qOverload<>(&QTimer::start));
            QTimer::singleShot(offset, phoneTimer.get(), qOverload<>(&QTimer::start));
            timers.push_back(std::move(deskTimer));
            timers.push_back(std::move(phoneTimer));
        }
    }
    void stop() {
        for (auto& timer : timers) timer->stop();
        for (BenchRoom& room : rooms) {
            room.phone->onFrame = [](const QString&) {};
            room.host->send(QStringLiteral("end"));
        }
        spin(300);
        timers.clear();
        rooms.clear();
    }
};

void underLoad(const RelayProcess& relay, int count, int seconds, int threads, double floorOneWayMs) {
    const qint64 before = residentKiB(relay.pid());
    std::vector<std::unique_ptr<QThread>> workers;
    std::vector<std::unique_ptr<LoadShare>> shares;
    std::vector<std::unique_ptr<QObject>> contexts;
    const auto inEach = [&](const std::function<void(LoadShare&)>& work) {
        for (size_t i = 0; i < shares.size(); ++i)
            QMetaObject::invokeMethod(
                contexts[i].get(), [&, i] { work(*shares[i]); }, Qt::BlockingQueuedConnection);
    };
    for (int i = 0; i < threads; ++i) {
        workers.push_back(std::make_unique<QThread>());
        contexts.push_back(std::make_unique<QObject>());
        contexts.back()->moveToThread(workers.back().get());
        shares.push_back(std::make_unique<LoadShare>());
        workers.back()->start();
    }
    for (size_t i = 0; i < shares.size(); ++i)
        QMetaObject::invokeMethod(
            contexts[i].get(), [&, i] { shares[i]->start(relay, count / threads); }, Qt::BlockingQueuedConnection);
    spin(300);
    const qint64 after = residentKiB(relay.pid());
    spin(1000);  // every room under way
    inEach([](LoadShare& share) {
        share.states.clear();
        share.pictures.clear();
    });
    const double cpuStart = cpuSeconds(relay.pid());
    QElapsedTimer wall;
    wall.start();
    spin(seconds * 1000);
    const double cpu = (cpuSeconds(relay.pid()) - cpuStart) / (wall.nsecsElapsed() / 1e9);
    std::vector<double> states;
    std::vector<double> pictures;
    inEach([&](LoadShare& share) {
        share.stop();
        states.insert(states.end(), share.states.begin(), share.states.end());
        pictures.insert(pictures.end(), share.pictures.begin(), share.pictures.end());
    });
    for (size_t i = 0; i < workers.size(); ++i) {
        QMetaObject::invokeMethod(
            contexts[i].get(), [&, i] { contexts[i].reset(); }, Qt::BlockingQueuedConnection);
        workers[i]->quit();
        workers[i]->wait();
    }
    std::printf(
        "%4d rooms: relay CPU %5.1f %% of a core, memory %5.1f KiB a room;"
        " state p50 %.2f ms p99 %.2f ms (%zu), picture p50 %.2f ms p99 %.2f ms (%zu); forwarding adds %.2f ms at p50\n",
        count, cpu * 100, double(after - before) / count, percentile(states, 0.5), percentile(states, 0.99),
        states.size(), percentile(pictures, 0.5), percentile(pictures, 0.99), pictures.size(),
        percentile(states, 0.5) - floorOneWayMs);
    std::fflush(stdout);
    spin(500);
}

// One pairing from `address`: the desk's connection to its phone linked on both sides; -1 if refused.
double pairingMs(const RelayProcess& relay, const QByteArray& address) {
    QElapsedTimer timer;
    timer.start();
    Pairing pairing;
    auto host = joined(relay.socketUrl(), pairing.hostHello(true), std::nullopt, address);
    if (host->opName(0) != QLatin1String("ready")) return -1;
    auto phone = joined(relay.socketUrl(), pairing.phoneHello(Pairing::newId()), std::nullopt, address);
    if (phone->opName(0) != QLatin1String("linked") || host->opName(1) != QLatin1String("linked")) return -1;
    const double ms = timer.nsecsElapsed() / 1e6;
    host->send(QStringLiteral("end"));
    phone->waitClosed();
    return ms;
}

// The flooder on a thread of its own: open a room, join it as its own phone, drop both, again.
struct Flooder {
    std::atomic<bool> stop{false};
    int attempts = 0;
    int ready = 0;
    int refusedForAddress = 0;
    int otherwise = 0;

    void run(const RelayProcess& relay, const QByteArray& address) {
        while (!stop) {
            ++attempts;
            Pairing pairing;
            auto host = joined(relay.socketUrl(), pairing.hostHello(true), std::nullopt, address);
            host->waitAnswer();
            if (!host->frames.isEmpty() && host->opName(0) == QLatin1String("ready")) {
                ++ready;
                auto phone = joined(relay.socketUrl(), pairing.phoneHello(Pairing::newId()), std::nullopt, address);
                phone->waitFrames(1);
                phone->abort();
                host->abort();
            } else if (host->closed && host->closeCode == 4006) {
                ++refusedForAddress;
            } else {
                ++otherwise;
            }
        }
    }
};

void flood(int seconds) {
    RelayProcess relay({"--rooms-per-client", "8", "--stats-seconds", "3600"});  // the shipped room limit
    Flooder flooder;
    QThread thread;
    QObject context;
    context.moveToThread(&thread);
    thread.start();
    QMetaObject::invokeMethod(&context, [&] { flooder.run(relay, "203.0.113.9"); });
    std::vector<double> pairings;
    int refused = 0;
    QElapsedTimer wall;
    wall.start();
    while (wall.elapsed() < seconds * 1000) {
        const double ms = pairingMs(relay, "198.51.100.2");
        if (ms < 0)
            ++refused;
        else
            pairings.push_back(ms);
        spin(200);
    }
    flooder.stop = true;
    thread.quit();
    thread.wait();
    std::printf(
        "flood: one address, %d attempts in %d s: holds %d rooms (of its 8), %d refused with 4006, %d otherwise;"
        " another address paired %zu times meanwhile (%d refused), p50 %.2f ms, max %.2f ms\n",
        flooder.attempts, seconds, flooder.ready, flooder.refusedForAddress, flooder.otherwise, pairings.size(),
        refused, percentile(pairings, 0.5), percentile(pairings, 1.0));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    clock_.start();
    const int seconds = argc > 1 ? QByteArray(argv[1]).toInt() : 10;
    const int threads = argc > 2 ? QByteArray(argv[2]).toInt() : 4;
    if (argc > 3) pictureBytes = QByteArray(argv[3]).toInt();
    RelayProcess relay({"--rooms", "600", "--per-client", "4000", "--stats-seconds", "3600"});
    if (relay.port() == 0) {
        std::fprintf(stderr, "relay did not start\n");
        return 1;
    }
    const double floorMs = idleRoundTripMs(relay);
    std::printf("floor: one idle room's round trip, median %.2f ms (one way %.2f ms)\n", floorMs, floorMs / 2);
    std::printf("one-way forwarding under load, %d s each, clients on %d threads:\n", seconds, threads);
    for (int count : {100, 500}) underLoad(relay, count, seconds, threads, floorMs / 2);
    flood(seconds);
    return 0;
}
