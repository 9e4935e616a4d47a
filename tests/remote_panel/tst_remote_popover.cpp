#include "controller/DeskRig.h"
#include "kit/Theme.h"
#include "remote/PhoneRemote.h"
#include "remote/RemoteEnvelope.h"
#include "remote/ScriptedRelay.h"
#include "remote_panel/RemoteButton.h"
#include "remote_panel/RemoteColours.h"
#include "remote_panel/RemotePopover.h"
#include "remote_panel/RemoteWebSwitch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

const QString overviewText = QStringLiteral(
    "手机和电脑都需联网，可以使用不同网络。手机可查看本场素材名称、流程和本轮中奖号码，控制切屏、播放、PPT "
    "和抽奖。手机会显示当前 PPT。网页支持手机预览、点击和确认切出。请勿转发二维码。");
const QString scanText =
    QStringLiteral("用手机相机扫码，在浏览器中打开。仅限一部手机，二维码 10 分钟内有效，请勿转发。");
const QString pairedText =
    QStringLiteral("收起此窗口后仍可遥控。手机断网不会打断投屏。换手机或结束本场时，请先结束遥控。");

// The header button and the web switch over a remote on the scripted relay, in one window.
struct PanelRig {
    PanelRig() : remote(*rig.desk, clock, rig.defaults, relay.base()) {
        window.resize(900, 700);
        header = new RemoteButton(remote, &window);
        webSwitch = new RemoteWebSwitch(remote, &window);
        webSwitch->move(0, 40);
        window.show();
        QTest::mouseClick(header, Qt::LeftButton);
        popover = header->popover();
    }

    template <typename T = QWidget>
    T* part(const char* name) const {
        return popover->findChild<T*>(QString::fromLatin1(name));
    }
    bool shows(const char* name) const { return part(name)->isVisibleTo(popover); }
    // The visible buttons of the button row, in row order.
    QStringList buttons() const {
        QStringList visible;
        for (const char* name : {"remoteStart", "remoteEnd", "remoteHide", "remoteRefresh"})
            if (shows(name)) visible << part<QPushButton>(name)->text();
        return visible;
    }
    // Lets the views' queued refresh run.
    static void settle() { QTest::qWait(20); }

    // Drives the remote into one of the popover's states: idle, starting, waiting, paired, online.
    bool enter(const QString& state) {
        if (state == "starting") relay.page.clear();  // the page check never ends
        if (state != "idle") remote.start();
        if ((state == "waiting" || state == "paired" || state == "online") && !waitCode()) return false;
        const QString tag = QUuid::createUuid().toString(QUuid::WithoutBraces);
        if ((state == "paired" || state == "online") && !link(tag)) return false;
        if (state == "online" && !goOnline(tag)) return false;
        settle();
        return true;
    }

    bool waitCode() {
        return QTest::qWaitFor([&] { return !remote.qr().isNull() && shows("remoteCode"); }, 5000);
    }
    bool link(const QString& tag) {
        relay.last().sendJson({{"op", "linked"}, {"tag", tag}});
        return QTest::qWaitFor([&] { return remote.paired && !relay.last().texts.isEmpty(); }, 5000);
    }
    // The phone's first ping on the desk's hello: the phone is then online.
    bool goOnline(const QString& tag) {
        const QByteArray key = QByteArray::fromHex(remote.code.toLatin1());
        QString stamp;
        if (!QTest::qWaitFor(
                [&] {
                    for (const QString& text : relay.last().texts) {
                        const auto box = RemoteEnvelope::unframe(text);
                        const auto plain =
                            box ? RemoteEnvelope::open(
                                      key, RemoteEnvelope::authenticatedData(RemoteEnvelope::deskLabel, tag), *box)
                                : std::nullopt;
                        if (plain) stamp = QJsonDocument::fromJson(*plain).object().value("stamp").toString();
                    }
                    return !stamp.isEmpty();
                },
                5000))
            return false;
        const QJsonObject ping{{"seq", 1}, {"stamp", stamp}, {"action", "ping"}};
        relay.last().sendText(
            RemoteEnvelope::frame(
                *RemoteEnvelope::seal(key, RemoteEnvelope::authenticatedData(RemoteEnvelope::phoneLabel, tag),
                                      QJsonDocument(ping).toJson(QJsonDocument::Compact)))
                .toUtf8());
        return QTest::qWaitFor([&] { return remote.online && header->text() == QStringLiteral("手机已连"); }, 5000);
    }

    DeskRig rig;
    ManualClock clock{0};
    ScriptedRelay relay;
    PhoneRemote remote;
    QWidget window;
    RemoteButton* header = nullptr;
    RemoteWebSwitch* webSwitch = nullptr;
    RemotePopover* popover = nullptr;
};

// How far the ink of a label's text reaches when it is drawn as the label draws it, at the label's
// width but with room to spare below and to the right: a label smaller than that cuts its text.
QSize inkExtent(const QLabel& label) {
    const QRect room = label.contentsRect();
    QImage canvas(room.width() + 200, 1000, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setFont(label.font());
    painter.setPen(Qt::black);
    const int horizontal = int(label.alignment() & Qt::AlignHorizontal_Mask);
    painter.drawText(QRect(0, 0, room.width(), canvas.height()),
                     horizontal | Qt::AlignTop | Qt::TextDontClip | (label.wordWrap() ? Qt::TextWordWrap : 0),
                     label.text());
    painter.end();
    QSize reach;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (qAlpha(canvas.pixel(x, y)) > 0) reach = reach.expandedTo(QSize(x + 1, y + 1));
    return reach;
}

QString newTag() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

}  // namespace

class RemotePopoverTest : public QObject {
    Q_OBJECT
  private slots:
    void states_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("instruction");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("idle") << "idle"
                              << "none" << overviewText << QStringList{QStringLiteral("生成配对二维码")};
        QTest::newRow("starting") << "starting"
                                  << "spinner" << overviewText
                                  << QStringList{QStringLiteral("结束遥控"), QStringLiteral("收起")};
        QTest::newRow("waiting for the scan")
            << "waiting"
            << "code" << scanText << QStringList{QStringLiteral("结束遥控"), QStringLiteral("刷新二维码")};
        QTest::newRow("paired") << "paired"
                                << "none" << pairedText
                                << QStringList{QStringLiteral("结束遥控"), QStringLiteral("收起")};
    }
    // Each state of the remote shows its picture, instruction, buttons and caption.
    void states() {
        QFETCH(QString, state);
        QFETCH(QString, picture);
        QFETCH(QString, instruction);
        QFETCH(QStringList, buttons);
        PanelRig panel;
        QVERIFY(panel.popover && panel.popover->isVisible());
        QVERIFY(panel.enter(state));

        QCOMPARE(panel.shows("remoteCode"), picture == "code");
        QCOMPARE(panel.shows("remoteSpinner"), picture == "spinner");
        QCOMPARE(panel.part<QLabel>("remoteInstruction")->text(), instruction);
        QCOMPARE(panel.buttons(), buttons);
        QCOMPARE(panel.part<QLabel>("remoteStatus")->text(), panel.remote.status());
        QCOMPARE(panel.part<QLabel>("remoteStatusSymbol")->property("symbol").toString(), QStringLiteral("iphone"));
        QCOMPARE(panel.shows("remoteCaption"), state != "idle");
        QCOMPARE(panel.part<QLabel>("remoteCaption")->text(), QStringLiteral("配对最长 8 小时 · 切换场次或退出后失效"));
        QCOMPARE(panel.shows("remoteRelay"), state == "idle");
        QVERIFY(panel.shows("remoteWebEnabled"));
        QCOMPARE(panel.header->text(), QStringLiteral("手机遥控"));
        QCOMPARE(panel.header->property("tint").toString(),
                 (state == "idle" ? QColor(Qt::white) : Theme::accent()).name());
        QVERIFY(!panel.webSwitch->isVisible());
        const QFont title = panel.part<QLabel>("remoteTitle")->font();
        QVERIFY(title.pixelSize() > Theme::font(Theme::TextStyle::headline).pixelSize());
        QCOMPARE(title.weight(), QFont::Bold);
        // The long texts wrap inside the fixed width.
        QCOMPARE(panel.popover->width(), RemotePopover::panelWidth);
        QVERIFY(panel.part<QLabel>("remoteInstruction")->wordWrap());
    }

    void textsFitTheirPlaces_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("status");
        const QStringList statuses{
            QStringLiteral("未开启"),
            QStringLiteral("手机页面未就绪，请检查网络或部署投屏遥控网页"),
            QStringLiteral("本网络开启的遥控过多，请先结束不用的遥控再重试"),
            QStringLiteral("本网络连接中转服务的设备过多，请稍后重试"),
        };
        for (const char* state : {"idle", "starting", "waiting", "paired", "online"})
            for (const QString& status : statuses)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(state), status.left(6))))
                    << QString::fromLatin1(state) << status;
    }
    // Every text of the popover is laid out whole in every state: each label's rectangle holds its
    // text as wrapped at the label's width, each button its title, and all lie inside the panel.
    void textsFitTheirPlaces() {
        QFETCH(QString, state);
        QFETCH(QString, status);
        PanelRig panel;
        QVERIFY(panel.enter(state));
        panel.remote.status = status;
        PanelRig::settle();
        QCOMPARE(panel.part<QLabel>("remoteStatus")->text(), status);
        QCOMPARE(panel.popover->width(), RemotePopover::panelWidth);
        const QRect inside = panel.popover->contentsRect();
        int checked = 0;
        for (QWidget* widget : panel.popover->findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(panel.popover)) continue;
            const QRect place(widget->mapTo(panel.popover, QPoint(0, 0)), widget->size());
            QVERIFY2(inside.contains(place), qPrintable(widget->objectName()));
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                const QRect room = label->contentsRect();
                if (!label->pixmap().isNull()) {
                    const QSizeF picture = label->pixmap().deviceIndependentSize();
                    QVERIFY2(picture.width() <= room.width() && picture.height() <= room.height(),
                             qPrintable(label->objectName()));
                    continue;
                }
                const QSize needed = inkExtent(*label);
                QVERIFY2(needed.width() <= room.width() && needed.height() <= room.height(),
                         qPrintable(QStringLiteral("%1: %2×%3 in %4×%5")
                                        .arg(label->objectName())
                                        .arg(needed.width())
                                        .arg(needed.height())
                                        .arg(room.width())
                                        .arg(room.height())));
                ++checked;
            } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                const QSize hint = button->sizeHint();
                QVERIFY2(hint.width() <= button->width() && hint.height() <= button->height(),
                         qPrintable(button->objectName()));
                ++checked;
            }
        }
        QVERIFY(checked >= 5);
    }

    // The close button is a cross in a circle, the cross cut out so that it shows on any panel.
    void closeButtonShowsItsCross() {
        PanelRig panel;
        auto* close = panel.part<QPushButton>("remotePopoverClose");
        QCOMPARE(close->accessibleName(), QStringLiteral("收起"));
        const QImage icon = close->icon().pixmap(QSize(40, 40)).toImage();
        QVERIFY(!icon.isNull());
        const auto alpha = [&](double x, double y) {
            return qAlpha(icon.pixel(int(x * icon.width()), int(y * icon.height())));
        };
        QCOMPARE(alpha(0.5, 0.5), 0);                         // the crossing of the strokes
        QCOMPARE(alpha(0.4, 0.4), 0);                         // along a stroke
        const int disc = Theme::secondaryText().alpha() - 8;  // the disc, in the secondary colour
        QVERIFY(alpha(0.5, 0.2) >= disc);                     // between the strokes
        QVERIFY(alpha(0.2, 0.5) >= disc);
        QCOMPARE(alpha(0.02, 0.02), 0);  // outside the circle
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!panel.popover->isVisible());
    }

    // "刷新二维码" ends the old room (the relay hears "end") and, after the spinner, shows a new one.
    void refreshMakesANewRoom() {
        PanelRig panel;
        panel.remote.start();
        QVERIFY(panel.waitCode());
        const QString oldRoom = panel.remote.room;
        const QString oldLink = panel.remote.pairingURL();
        panel.relay.page.clear();
        QTest::mouseClick(panel.part<QPushButton>("remoteRefresh"), Qt::LeftButton);
        PanelRig::settle();
        QVERIFY(panel.shows("remoteSpinner"));
        QCOMPARE(panel.buttons(), (QStringList{QStringLiteral("结束遥控"), QStringLiteral("收起")}));
        QVERIFY(QTest::qWaitFor([&] { return panel.relay.peers.front()->texts.contains("end"); }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return panel.relay.peers.front()->closeCode == 1000; }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return panel.relay.pageRequests == 2; }, 5000));
        panel.relay.releasePage();
        QVERIFY(panel.waitCode());
        QVERIFY(panel.relay.waitHellos(2));
        QCOMPARE(panel.relay.hellos().at(1).value("room").toString(), panel.remote.room);
        QVERIFY(panel.remote.room != oldRoom);
        QVERIFY(panel.remote.pairingURL() != oldLink);
        QCOMPARE(panel.buttons(), (QStringList{QStringLiteral("结束遥控"), QStringLiteral("刷新二维码")}));
    }

    // "结束遥控" always returns to idle with "未开启"; closing the popover leaves the pairing running.
    void endReturnsToIdleAndHidingKeepsThePairing() {
        PanelRig panel;
        panel.remote.start();
        QVERIFY(panel.waitCode());
        QTest::mouseClick(panel.part<QPushButton>("remoteEnd"), Qt::LeftButton);
        PanelRig::settle();
        QCOMPARE(panel.remote.status(), QStringLiteral("未开启"));
        QCOMPARE(panel.part<QLabel>("remoteStatus")->text(), QStringLiteral("未开启"));
        QCOMPARE(panel.buttons(), QStringList{QStringLiteral("生成配对二维码")});

        QTest::mouseClick(panel.part<QPushButton>("remoteStart"), Qt::LeftButton);
        QVERIFY(panel.waitCode());
        QVERIFY(panel.link(newTag()));
        PanelRig::settle();
        QTest::mouseClick(panel.part<QPushButton>("remoteHide"), Qt::LeftButton);
        QVERIFY(!panel.popover->isVisible());
        QVERIFY(panel.remote.active && panel.remote.paired);
        QTest::mouseClick(panel.header, Qt::LeftButton);
        QVERIFY(panel.popover->isVisible());
        QTest::mouseClick(panel.part<QPushButton>("remotePopoverClose"), Qt::LeftButton);
        QVERIFY(!panel.popover->isVisible());
        QVERIFY(panel.remote.active);
    }

    // Online: green "手机已连", the check-mark status, the web switch; when the phone goes away the
    // button falls back to the accent colour while the pairing runs.
    void onlineColoursAndBothSwitchesInStep() {
        PanelRig panel;
        panel.remote.start();
        QVERIFY(panel.waitCode());
        const QString tag = newTag();
        QVERIFY(panel.link(tag));
        QVERIFY(panel.goOnline(tag));
        PanelRig::settle();
        QCOMPARE(panel.header->property("tint").toString(), RemoteColours::green().name());
        QCOMPARE(panel.part<QLabel>("remoteStatus")->property("tint").toString(), RemoteColours::green().name());
        QCOMPARE(panel.part<QLabel>("remoteStatus")->text(), QStringLiteral("手机已连接"));
        QCOMPARE(panel.part<QLabel>("remoteStatusSymbol")->property("symbol").toString(),
                 QStringLiteral("checkmark.circle.fill"));
        QVERIFY(panel.webSwitch->isVisible());
        QCOMPARE(panel.webSwitch->text(), QStringLiteral("停止看控"));

        auto* web = panel.part<QCheckBox>("remoteWebEnabled");
        QVERIFY(web->isChecked());
        QTest::mouseClick(web, Qt::LeftButton);
        PanelRig::settle();
        QVERIFY(!panel.remote.webEnabled);
        QCOMPARE(panel.webSwitch->text(), QStringLiteral("手机看控"));
        QTest::mouseClick(panel.webSwitch, Qt::LeftButton);
        PanelRig::settle();
        QVERIFY(panel.remote.webEnabled);
        QVERIFY(web->isChecked());
        QCOMPARE(panel.webSwitch->text(), QStringLiteral("停止看控"));

        panel.relay.last().sendJson({{"op", "away"}});
        QVERIFY(QTest::qWaitFor([&] { return panel.header->text() == QStringLiteral("手机遥控"); }, 5000));
        QCOMPARE(panel.header->property("tint").toString(), Theme::accent().name());
        QVERIFY(!panel.webSwitch->isVisible());
        QCOMPARE(panel.part<QLabel>("remoteStatus")->text(), QStringLiteral("手机已离线，等待重连"));
    }

    // The switch is absent with no phone online, even when web control is off.
    void webSwitchAbsentWhileOffline() {
        PanelRig panel;
        panel.remote.setWebEnabled(false);
        PanelRig::settle();
        QVERIFY(!panel.webSwitch->isVisible());
        QVERIFY(!panel.part<QCheckBox>("remoteWebEnabled")->isChecked());
    }

    // The relay address field: an invalid address says so and keeps the start button off.
    void relayAddressField() {
        PanelRig panel;
        auto* field = panel.part<QLineEdit>("remoteRelay");
        QCOMPARE(field->text(), panel.relay.base());
        QCOMPARE(field->placeholderText(), QStringLiteral("中转服务地址"));
        field->clear();
        QTest::keyClicks(field, QStringLiteral("http://relay.example.com"));
        QVERIFY(panel.shows("remoteRelayError"));
        QCOMPARE(panel.part<QLabel>("remoteRelayError")->text(), QStringLiteral("请输入有效的 HTTPS 中转服务地址。"));
        QVERIFY(!panel.part<QPushButton>("remoteStart")->isEnabled());
        QVERIFY(!panel.rig.defaults.value(RelayAddress::preferenceKey).isValid());  // nothing stored
        field->clear();
        QTest::keyClicks(field, QStringLiteral("https://relay.example.com"));
        QVERIFY(!panel.shows("remoteRelayError"));
        QVERIFY(panel.part<QPushButton>("remoteStart")->isEnabled());
        QCOMPARE(panel.rig.defaults.value(RelayAddress::preferenceKey).toString(),
                 QStringLiteral("https://relay.example.com"));
    }
};

QTEST_MAIN(RemotePopoverTest)
#include "tst_remote_popover.moc"
