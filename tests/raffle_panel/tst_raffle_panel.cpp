// The raffle panel's shell: steps and footer, the designer's height, the
// panel following a roll, the header, and the background decoded for it.
#include "controller/StandbyRules.h"
#include "raffle_panel/PanelRig.h"

#include <QImageWriter>
#include <QPushButton>

// Each test has its own PanelRig, so no state passes from one to the next. A test changes
// something through the desk, the raffle or a click, lets the rig settle, then reads both the
// panel's state and the widgets, which it finds by object name; renaming a widget breaks the
// lookup here. What the panel shows must follow the controller, whether the change began in the
// panel or elsewhere.
class RafflePanelTest : public QObject {
    Q_OBJECT
  private slots:
    void startsAtTheFirstStepWithNothingOpen() {
        PanelRig rig;
        RafflePanel& panel = rig.open();
        const RafflePanelState& state = panel.state();
        QCOMPARE(state.tab, RaffleStep::design);
        QVERIFY(!state.preset && !state.rehearsal && !state.fullscreenCanvas && !state.generating && !state.undo);
        QVERIFY(!state.adjusting && !state.editing && state.selection.isEmpty() && state.search.isEmpty());
        QCOMPARE(rig.find<QWidget>(QStringLiteral("stepPicker"))->accessibleName(), QStringLiteral("抽奖操作"));
        QVERIFY(rig.find<QPushButton>(QStringLiteral("stepDesign"))->isChecked());
    }

    // The ends of the walk are marked by hiding a button: no previous on the first step, no next
    // on the last. The next button also names the step it leads to.
    void footerWalksWithoutWrapping() {
        PanelRig rig;
        rig.open();
        QVERIFY(!rig.shown(QStringLiteral("previousStep")));
        QCOMPARE(rig.text(QStringLiteral("nextStep")), QStringLiteral("下一步 · 号码名单"));
        // Counting from 1 gives one click fewer than there are steps, which ends exactly on the
        // last one.
        for (int step = 1; step < raffleSteps().size(); ++step) rig.click(QStringLiteral("nextStep"));
        QCOMPARE(rig.panel->state().tab, RaffleStep::history);
        QVERIFY(rig.shown(QStringLiteral("previousStep")));
        QVERIFY(!rig.shown(QStringLiteral("nextStep")));
        QVERIFY(rig.find<QPushButton>(QStringLiteral("stepHistory"))->isChecked());
        rig.click(QStringLiteral("previousStep"));
        QCOMPARE(rig.panel->state().tab, RaffleStep::stage);
        QCOMPARE(rig.text(QStringLiteral("nextStep")), QStringLiteral("下一步 · 中奖名单"));
        // The step tabs jump straight to a step, so the footer's order does not bind them.
        rig.click(QStringLiteral("stepMode"));
        QCOMPARE(rig.panel->state().tab, RaffleStep::mode);
    }

    // The designer gets a shrinking share of the space: going from 200 to 350 adds 79 to its
    // height, and the next 250 add only 79 again.
    void designerHeight_data() {
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("height");
        QTest::newRow("short") << 200 << 112;
        QTest::newRow("middle") << 350 << 191;
        QTest::newRow("tall") << 600 << 270;
    }
    // designHeight is a free function, so this check needs no rig or window.
    void designerHeight() {
        QFETCH(int, available);
        QFETCH(int, height);
        QCOMPARE(designHeight(available), height);
    }

    void followsARollStartedElsewhere() {
        PanelRig rig;
        rig.open(RaffleStep::settings);
        QVERIFY(rig.find(QStringLiteral("settingsStep"))->isEnabled());
        // The steps not chosen before and during the roll, as drawn.
        const auto looks = [&] {
            // Settings is the chosen step before the roll and stage from then on. Either would be
            // drawn differently for being chosen, so only tabs that are neither can show the
            // change in usability alone.
            QList<QImage> drawn;
            for (const char* name : {"stepRoster", "stepHistory"})
                drawn << rig.find(QString::fromLatin1(name))->grab().toImage();
            return drawn;
        };
        // Taken before the roll starts; it is the reference for both later comparisons.
        const QList<QImage> usable = looks();
        // The phone, or any caller of the controller, starts the round.
        rig.desk().presentRaffle(true);
        rig.settle();
        QCOMPARE(rig.panel->state().tab, RaffleStep::stage);
        QVERIFY(!rig.enabled(QStringLiteral("stepPicker")));
        // The tabs take no click now, and look it, with the reason at hand.
        const QList<QImage> idle = looks();
        // Each tab is compared with its own earlier picture. Comparing the lists as a whole would
        // pass if just one of them had changed.
        for (qsizetype at = 0; at < idle.size(); ++at) QVERIFY(idle[at] != usable[at]);
        QCOMPARE(rig.find(QStringLiteral("stepPicker"))->toolTip(), StandbyText::drawing);
        QVERIFY(!rig.shown(QStringLiteral("raffleFooter")));
        QVERIFY(!rig.shown(QStringLiteral("rehearsalButton")));
        // Asks whether the step is disabled somewhere below the panel, leaving out the state of
        // the panel itself and of the window above it.
        QVERIFY(!rig.find(QStringLiteral("settingsStep"))->isEnabledTo(rig.panel.get()));

        // The reveal ends the roll. The panel stays on the stage step and gives back what it had
        // locked or hidden.
        rig.desk().revealRaffle();
        rig.settle();
        QCOMPARE(rig.panel->state().tab, RaffleStep::stage);
        QVERIFY(rig.enabled(QStringLiteral("stepPicker")));
        // The tabs must match their first pictures exactly, so nothing of the idle look may stay
        // behind.
        QCOMPARE(looks(), usable);
        QVERIFY(rig.find(QStringLiteral("stepPicker"))->toolTip().isEmpty());
        QVERIFY(rig.shown(QStringLiteral("raffleFooter")));
        QVERIFY(rig.shown(QStringLiteral("rehearsalButton")));
    }

    // Here the roll begins before the panel exists, so there is no later change to react to: the
    // panel has to read the current show as it opens.
    void opensOnTheLiveDrawMidRoll() {
        PanelRig rig;
        rig.desk().presentRaffle(true);
        RafflePanel& panel = rig.open();
        QCOMPARE(panel.state().tab, RaffleStep::stage);
        QVERIFY(panel.rolling());
        QVERIFY(!rig.enabled(QStringLiteral("stepPicker")));
    }

    // Tells the two questions apart: rolling() is about this panel's project, anyRolling() about
    // whatever round is on. The first moves and locks the steps, the second only holds back the
    // editing.
    void anotherProjectsRollIsNotThisPanels() {
        PanelRig rig;
        rig.open(RaffleStep::mode);
        // The show is put in place directly under a fresh project id, which cannot be that of the
        // rig's project.
        rig.desk().raffleShow = RaffleShow{.project = QUuid::createUuid(), .phase = RaffleShow::Phase::rolling};
        rig.settle();
        QVERIFY(!rig.panel->rolling() && rig.panel->anyRolling());
        QCOMPARE(rig.panel->state().tab, RaffleStep::mode);
        QVERIFY(rig.enabled(QStringLiteral("stepPicker")));
        QVERIFY(rig.shown(QStringLiteral("raffleFooter")));
        // The controller drops raffle edits while any round rolls: the steps made of them wait.
        QVERIFY(!rig.find(QStringLiteral("modeStep"))->isEnabledTo(rig.panel.get()));
        // The write goes through the panel's binding, as an editor's would, and must be dropped,
        // so the title read back is still the default one.
        rig.panel->binding(&Raffle::title).set(QStringLiteral("新标题"));
        QCOMPARE(rig.panel->binding(&Raffle::title).value(), Raffle().title);
    }

    void headerSaysWhatTheGuestScreenDoes() {
        PanelRig rig;
        rig.open();
        QCOMPARE(rig.text(QStringLiteral("connectionStatus")), QStringLiteral("本机预演"));
        QVERIFY(!rig.shown(QStringLiteral("blackoutNote")));
        // Setting the desk's fields is enough for the header, so no second screen is needed.
        rig.desk().activeScreen = GuestScreen{.name = QStringLiteral("GUEST"), .frame = QRectF(1280, 0, 1920, 1080)};
        rig.desk().isBlackedOut = true;
        rig.settle();
        QCOMPARE(rig.text(QStringLiteral("connectionStatus")), QStringLiteral("宾客大屏已连接"));
        QVERIFY(rig.shown(QStringLiteral("blackoutNote")));
        QCOMPARE(rig.text(QStringLiteral("blackoutNote")), QStringLiteral("黑屏已开启"));
        rig.desk().isBlackedOut = false;
        rig.settle();
        QVERIFY(!rig.shown(QStringLiteral("blackoutNote")));
    }

    void rehearsalOpensItsSheet() {
        PanelRig rig;
        rig.open();
        rig.click(QStringLiteral("rehearsalButton"));
        auto* sheet = rig.find<QDialog>(QStringLiteral("rehearsal"));
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        // Closing the dialog itself must clear the flag in the state; if the flag stayed set,
        // state and screen would disagree about the sheet.
        sheet->reject();
        rig.settle();
        QVERIFY(!rig.panel->state().rehearsal);
    }

    // Both sheets are asked for in a single change. The canvas opens first, the prize form stays
    // wanted in the state, and it opens once the canvas is done.
    void sheetsOpenOneAtATime() {
        PanelRig rig;
        rig.open();
        rig.panel->change([](RafflePanelState& state) {
            state.fullscreenCanvas = true;
            state.editing = DrawPrize();
        });
        rig.settle();
        auto* canvas = rig.find<QDialog>(QStringLiteral("enlargedCanvas"));
        QVERIFY(canvas && canvas->isVisible());
        QCOMPARE(canvas->size(), QSize(820, 565));
        // The form must not exist yet, which is stricter than being hidden.
        QVERIFY(!rig.panel->findChild<QDialog*>(QStringLiteral("prizeForm")));
        rig.click(QStringLiteral("canvasDone"), canvas);
        QVERIFY(!rig.panel->state().fullscreenCanvas);
        auto* form = rig.find<QDialog>(QStringLiteral("prizeForm"));
        QVERIFY(form && form->isVisible());
    }

    void backgroundIsDecodedOffTheGuiThread() {
        PanelRig rig;
        const QString good = rig.temp.filePath(QStringLiteral("bg.png"));
        QImage picture(64, 32, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(good));
        const QString bad = rig.temp.filePath(QStringLiteral("bad.png"));
        // The file exists and is named like a picture, so the failure comes from decoding its
        // content and not from a missing file.
        QFile junk(bad);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a picture");
        // Closing writes out the buffered bytes before the panel is given the file.
        junk.close();

        rig.setRaffle([&](Raffle& raffle) { raffle.background = QUrl::fromLocalFile(good); });
        rig.open();
        // The decoded picture arrives later from another thread, so the check is repeated until it
        // holds or times out.
        QTRY_COMPARE(rig.panel->state().preview.size(), QSize(64, 32));
        // A picture that cannot be decoded, then none: the preview empties.
        rig.setRaffle([&](Raffle& raffle) { raffle.background = QUrl::fromLocalFile(bad); });
        QTRY_VERIFY(rig.panel->state().preview.isNull());
        // The good picture is brought back first, so that the removal below has a preview to
        // clear.
        rig.setRaffle([&](Raffle& raffle) { raffle.background = QUrl::fromLocalFile(good); });
        QTRY_VERIFY(!rig.panel->state().preview.isNull());
        rig.setRaffle([&](Raffle& raffle) { raffle.background = std::nullopt; });
        // With no background there is nothing to decode, so settling is enough and no repeated
        // check is needed.
        rig.settle();
        QVERIFY(rig.panel->state().preview.isNull());
    }

    // Covers the order in which the answer to an old request arrives after the background has
    // already gone.
    void staleDecodeIsDropped() {
        PanelRig rig;
        const QString first = rig.temp.filePath(QStringLiteral("a.png"));
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(first));
        rig.setRaffle([&](Raffle& raffle) { raffle.background = QUrl::fromLocalFile(first); });
        rig.open();
        // Removed before the decode could come back: its answer must not bring the photo back.
        rig.setRaffle([&](Raffle& raffle) { raffle.background = std::nullopt; });
        rig.settle();
        // A fixed wait is used because the preview is expected to be empty from the start: a
        // repeated check would pass at once, before the late answer had time to arrive.
        QTest::qWait(200);
        rig.settle();
        QVERIFY(rig.panel->state().preview.isNull());
    }

    void framingNumbersAreStoredThroughTheController() {
        PanelRig rig;
        RafflePanel& panel = rig.open();
        // No framing is stored yet, so the panel reads as the default one.
        QCOMPARE(panel.frameSetting(), Framing());
        panel.setFrameValue(&Framing::zoom, 2.5);
        QCOMPARE(panel.frameValue(&Framing::zoom), 2.5);
        // Reading the raffle itself shows that the value was stored there and not just kept in the
        // panel. The framing is optional and exists now because setting one number stored a whole
        // framing.
        QCOMPARE(rig.raffle().framing->zoom, 2.5);
    }
};

QTEST_MAIN(RafflePanelTest)
#include "tst_raffle_panel.moc"
