#include "console/ConsoleWindow.h"
#include "guest/GuestRig.h"
#include "guest/Screenshot.h"
#include "library/LibraryState.h"
#include "relay/RelayProcess.h"
#include "remote/ScriptedPhone.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

// The phone drives the show through the real relay: the scripted phone's commands reach the
// console's controller and show on the GUEST monitor.
class RemoteShowScreenTest : public QObject {
    Q_OBJECT

    static QColor guestCentre() {
        const QImage shot = screenshot(guestArea);
        return shot.isNull() ? QColor() : shot.pixelColor(shot.rect().center());
    }
    static bool guestShows(QColor colour) {
        return QTest::qWaitFor([&] { return near(guestCentre(), colour, 12); }, 5000);
    }

    // Sends a command on `stamp` and waits for the state message that answers it.
    static QJsonObject answer(ScriptedPhone& phone, qint64 seq, const QString& stamp, const QString& action,
                              const QJsonObject& fields = {}) {
        QJsonObject request = ScriptedPhone::request(seq, stamp, action);
        for (auto it = fields.begin(); it != fields.end(); ++it) request.insert(it.key(), it.value());
        phone.peer->send(phone.seal(request));
        QJsonObject answered;
        const bool came = QTest::qWaitFor(
            [&] {
                for (const QJsonObject& message : phone.messages())
                    if (message.value("ack").toInteger() == seq) answered = message;
                return !answered.isEmpty();
            },
            5000);
        return came ? answered : QJsonObject();
    }

  private slots:
    void thePhoneDrivesTheGuestScreen() {
        RelayProcess relay;
        QVERIFY(relay.port() != 0);
        Clip red, blue;
        GuestRig rig([&](GuestRig& r) {
            LibraryState stored = LibraryState::load(r.defaults);
            red = Clip{.url = r.photo("red.png", Qt::red), .section = Shelf::album};
            blue = Clip{.url = r.photo("blue.png", Qt::blue), .section = Shelf::album};
            stored.projects.front().clips << red << blue;
            QVERIFY(!stored.save(r.defaults));
        });
        ManualClock remoteClock{0};  // stamps stay fresh: the test decides what is stale
        PhoneRemote remote(*rig.desk, remoteClock, rig.defaults, QStringLiteral("http://%1").arg(relay.origin()));
        ConsoleWindow window(*rig.desk, &remote);
        window.move(0, 0);
        window.resize(1160, 790);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(rig.project());
        QVERIFY(rig.cut(red));
        QVERIFY(guestShows(Qt::red));

        remote.start();
        QVERIFY(QTest::qWaitFor([&] { return !remote.qr().isNull(); }, 5000));
        ScriptedPhone phone(relay.socketUrl(), remote);
        QVERIFY(phone.waitLinked());
        QVERIFY(phone.waitMessages(1));
        phone.peer->send(phone.seal(ScriptedPhone::request(1, phone.latestStamp())));
        QVERIFY(QTest::qWaitFor(
            [&] { return !phone.messages().isEmpty() && phone.messages().last().value("type") == "state"; }, 5000));

        QJsonObject state = answer(phone, 2, phone.latestStamp(), "black");
        QVERIFY(!state.contains("error"));
        QVERIFY(state.value("black").toBool());
        QVERIFY(guestShows(Qt::black));
        state = answer(phone, 3, state.value("stamp").toString(), "show");
        QVERIFY(!state.value("black").toBool());
        QVERIFY(guestShows(Qt::red));

        state = answer(phone, 4, state.value("stamp").toString(), "list", {{"id", "album"}, {"n", 0}});
        const QJsonArray rows = state.value("list").toObject().value("rows").toArray();
        QCOMPARE(rows.size(), 2);
        const QString token = rows[1].toObject().value("id").toString();
        QCOMPARE(token, "c" + blue.id.toString(QUuid::WithoutBraces).toUpper());
        state = answer(phone, 5, state.value("stamp").toString(), "queue", {{"id", token}});
        QVERIFY(!state.contains("error"));
        const QString staged = state.value("stage").toObject().value("id").toString();
        QCOMPARE(state.value("stage").toObject().value("name").toString(), QStringLiteral("blue"));
        const QString beforeTake = state.value("stamp").toString();
        state = answer(phone, 6, beforeTake, "take", {{"id", staged}});
        QVERIFY(!state.contains("error"));
        QVERIFY(QTest::qWaitFor([&] { return rig.desk->liveID() == blue.id && !rig.desk->taking(); }, 10000));
        QVERIFY(guestShows(Qt::blue));

        // The stamp the take was made on no longer matches: nothing happens on GUEST.
        state = answer(phone, 7, beforeTake, "black");
        QCOMPARE(state.value("error").toString(), QStringLiteral("电脑状态已变化，请核对后再操作"));
        QVERIFY(!rig.desk->isBlackedOut());
        QTest::qWait(200);
        QVERIFY(near(guestCentre(), Qt::blue, 12));
    }
};

QTEST_MAIN(RemoteShowScreenTest)
#include "tst_remote_show_screen.moc"
