#include "console/ConsoleWindow.h"
#include "controller/DeskRig.h"
#include "kit/Theme.h"
#include "relay/RelayProcess.h"
#include "remote/ScriptedPhone.h"
#include "remote_panel/RemoteButton.h"
#include "remote_panel/RemoteColours.h"
#include "remote_panel/RemotePopover.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>

namespace {

QPushButton* button(QWidget* popover, const char* name) {
    return popover->findChild<QPushButton*>(QString::fromLatin1(name));
}

// What zbarimg reads in an X screenshot of the operator's monitor.
QString decodedFromScreen() {
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("operator.png"));
    QProcess::execute(QStringLiteral("import"), {"-window", "root", "-crop", "1280x800+0+0", "+repage", shot});
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {"--raw", "-q", shot});
    zbar.waitForFinished(20000);
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

}  // namespace

class RemotePanelScreenTest : public QObject {
    Q_OBJECT
  private slots:
    // From the header button to a phone online: the popover's states, the QR code as the screen
    // shows it, and the green button.
    void pairsFromTheHeader() {
        RelayProcess relay;
        QVERIFY(relay.port() != 0);
        DeskRig rig;
        ManualClock clock{0};
        PhoneRemote remote(*rig.desk, clock, rig.defaults, QStringLiteral("http://%1").arg(relay.origin()));
        ConsoleWindow window(*rig.desk, &remote);
        window.move(0, 0);
        window.resize(1160, 790);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        auto* header = window.findChild<RemoteButton*>(QStringLiteral("remoteButton"));
        QVERIFY(header);
        QCOMPARE(header->text(), QStringLiteral("手机遥控"));
        QTest::mouseClick(header, Qt::LeftButton);
        RemotePopover* popover = header->popover();
        QVERIFY(popover && popover->isVisible());
        QVERIFY(button(popover, "remoteStart")->isVisible());
        QVERIFY(button(popover, "remoteStart")->isEnabled());
        QVERIFY(!button(popover, "remoteEnd")->isVisible());

        QTest::mouseClick(button(popover, "remoteStart"), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !remote.qr().isNull(); }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return button(popover, "remoteRefresh")->isVisible(); }, 2000));
        QVERIFY(button(popover, "remoteEnd")->isVisible());
        QVERIFY(!button(popover, "remoteHide")->isVisible());
        QCOMPARE(header->property("tint").toString(), Theme::accent().name());
        QTest::qWait(300);  // the compositor-free X server draws on the next turns
        QCOMPARE(decodedFromScreen(), remote.pairingURL());

        ScriptedPhone phone(relay.socketUrl(), remote);
        QVERIFY(phone.waitLinked());
        QVERIFY(phone.waitMessages(1));
        QSignalSpy arrived(remote.socket.get(), &QWebSocket::textMessageReceived);
        phone.peer->send(phone.seal(ScriptedPhone::request(1, phone.latestStamp())));
        QVERIFY(arrived.wait(5000));
        QVERIFY(QTest::qWaitFor([&] { return header->text() == QStringLiteral("手机已连"); }, 2000));
        QCOMPARE(header->property("tint").toString(), RemoteColours::green().name());
        QVERIFY(button(popover, "remoteHide")->isVisible());
        QVERIFY(!button(popover, "remoteRefresh")->isVisible());

        QTest::mouseClick(button(popover, "remoteEnd"), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return button(popover, "remoteStart")->isVisible(); }, 2000));
        QCOMPARE(remote.status(), QStringLiteral("未开启"));
        QCOMPARE(header->text(), QStringLiteral("手机遥控"));
        QVERIFY(phone.peer->waitClosed());
        QCOMPARE(phone.peer->closeCode, 4001);  // the relay heard "end"
    }
};

QTEST_MAIN(RemotePanelScreenTest)
#include "tst_remote_panel_screen.moc"
