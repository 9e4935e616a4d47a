/*
 * Plays hand-built SlidePlans through ScriptedPlayback and checks what a phone is offered, what
 * its presses do and what picture it gets. Buttons are known by their position in the plan, and
 * the list, remoteButton and phoneTap all act on the same playback state, so a press changes what
 * the next list holds. Time moves only when a test advances the scripted clock, which lets
 * busyUntil be compared exactly. A plan is complete before it goes to the playback.
 */
#include "ScriptedPlayback.h"

#include <QSignalSpy>
#include <QtTest>

// Lets SlideButton be a column of a data table, as labels_data needs; it has to stand at global
// scope, ahead of that use.
Q_DECLARE_METATYPE(SlideButton)

namespace {

// Columns are a hundredth of the page wide and touch without overlapping, so button 3 starts at
// 0.03 and a hundred would fill the page.
QRectF column(int i) {
    return QRectF(i / 100.0, 0, 0.01, 0.1);
}

QList<int> numbers(const QList<PhoneButton>& list) {
    QList<int> n;
    for (const PhoneButton& entry : list) n << entry.n;
    return n;
}

// A page of `count` triggers side by side, each showing a shape of its own.
SlidePlan triggers(int count) {
    SlidePlan plan{.base = 0};
    // Shape names begin with "x" and button names are bare numbers, so showing a shape never
    // changes whether a button is visible.
    for (int i = 0; i < count; ++i)
        plan.buttons << slideTrigger(QString::number(i), {slideAction("show", "x" + QString::number(i), 1)}, column(i));
    return plan;
}

}  // namespace

// What the phone may press on the live slide, its presses and taps, and its
// picture of the page.
class PhoneSlidesTest : public QObject {
    Q_OBJECT

  private slots:
    // Hidden buttons and fired triggers are left out; the others keep their positions.
    void listLeavesOutHiddenAndFiredButtons() {
        // Button 1 starts hidden and button 2 is fired, which leaves 0 and 3. The label of button
        // 3 says 4 because it counts from its place in the plan, not in the shortened list.
        SlidePlan plan = triggers(4);
        plan.initiallyHidden.insert("1");
        ScriptedPlayback playback({plan});
        QVERIFY(playback->remoteButton(2));
        const QList<PhoneButton> listed = playback->remoteButtons();
        QCOMPARE(numbers(listed), (QList<int>{0, 3}));
        QCOMPARE(json::dump(listed[1].toJson()),
                 QByteArray(R"({"n":3,"rect":[0.03,0.0,0.01,0.1],"name":"触发动画 4"})"));
    }

    void onlyTheFirst48ButtonsAreListed() {
        ScriptedPlayback all({triggers(60)});
        const QList<PhoneButton> listed = all->remoteButtons();
        QCOMPARE(listed.size(), 48);
        QCOMPARE(listed.front().n, 0);
        QCOMPARE(listed.back().n, 47);
        QVERIFY(!all->remoteButton(50));

        // The limit of 48 applies to positions, before hidden buttons are dropped: with button 0
        // hidden the list shrinks to 47 and still ends at 47, and button 48 does not move up.
        SlidePlan firstHidden = triggers(60);
        firstHidden.initiallyHidden.insert("0");
        ScriptedPlayback fewer({firstHidden});
        QCOMPARE(fewer->remoteButtons().size(), 47);
        QCOMPARE(fewer->remoteButtons().back().n, 47);
    }

    // Jump labels count slides from 1, so target 11 reads as 12. A spin decides the label even
    // when it is not the first effect.
    void labels_data() {
        QTest::addColumn<SlideButton>("button");
        QTest::addColumn<QString>("name");
        QTest::newRow("jump to the first slide") << slideJump("j", 0) << QStringLiteral("跳至第 1 页");
        QTest::newRow("jump to slide 12") << slideJump("j", 11) << QStringLiteral("跳至第 12 页");
        QTest::newRow("a spin among the effects")
            << slideTrigger("s", {slideAction("show", "a", 1), slideAction("spin", "w", 2)})
            << QStringLiteral("启动转盘");
        QTest::newRow("any other trigger")
            << slideTrigger("t", {slideAction("show", "a", 1)}) << QStringLiteral("触发动画 1");
    }
    void labels() {
        QFETCH(SlideButton, button);
        QFETCH(QString, name);
        ScriptedPlayback playback({SlidePlan{.base = 0, .buttons = {button}}, SlidePlan{.base = 1}});
        // value(0) gives a default entry when the list is empty, so the comparison fails instead
        // of reading past the end.
        QCOMPARE(playback->remoteButtons().value(0).name, name);
    }

    // A spin has no end of its own, hence the infinite busy time. Until it is stopped both
    // triggers are refused, the one that started it included, and a refused press leaves the spin
    // running.
    void whileASpinRunsOnlyTheStopEntry() {
        SlidePlan plan{.base = 0,
                       .buttons = {slideTrigger("s", {slideAction("spin", "w", 2)}, QRectF(0, 0, 0.5, 1)),
                                   slideTrigger("t", {slideAction("show", "a", 1)}, QRectF(0.5, 0, 0.5, 1))}};
        ScriptedPlayback playback({plan});
        QVERIFY(!playback->remoteButton(PhoneButton::stopSpin));
        QVERIFY(playback->remoteButton(0));
        QCOMPARE(playback->busyUntil(), std::numeric_limits<double>::infinity());
        const QList<PhoneButton> listed = playback->remoteButtons();
        QCOMPARE(listed, QList<PhoneButton>{PhoneButton::stop()});
        // The stop entry has no place on the page, so its JSON carries no rect.
        QCOMPARE(json::dump(phoneButtonsJson(listed)), QByteArray(R"([{"n":-1,"name":"停止转盘"}])"));

        QVERIFY(!playback->remoteButton(1));
        QVERIFY(!playback->remoteButton(0));
        QCOMPARE(playback->busyUntil(), std::numeric_limits<double>::infinity());
        QVERIFY(playback->remoteButton(PhoneButton::stopSpin));
        QCOMPARE(playback->busyUntil(), playback.clock.now());
        // The spin trigger is listed again after the stop, unlike a show trigger, which leaves the
        // list once fired.
        QCOMPARE(numbers(playback->remoteButtons()), (QList<int>{0, 1}));
    }

    void aButtonHiddenSinceTheListWasSentIsRefused() {
        // The second trigger hides "a", the shape that is itself the first button.
        SlidePlan plan{.base = 0,
                       .buttons = {slideTrigger("a", {slideAction("show", "x", 1)}, column(0)),
                                   slideTrigger("b", {slideAction("hide", "a", 0.5)}, column(1))}};
        ScriptedPlayback playback({plan});
        QCOMPARE(numbers(playback->remoteButtons()), (QList<int>{0, 1}));
        QVERIFY(playback->remoteButton(1));
        // One second is more than the 0.5 the hide takes, so the button is gone by now, though the
        // list read earlier still held it.
        playback.clock.advance(1);
        const QUuid revision = playback->revision();
        QVERIFY(!playback->remoteButton(0));
        // A refused press must not renew the revision, since that would announce a change that
        // never happened.
        QCOMPARE(playback->revision(), revision);
        QVERIFY(playback->remoteButtons().isEmpty());
    }

    // A tap counts when it renews the revision, which every press announces.
    void tapsReportWhetherTheyPressed() {
        ScriptedPlayback playback({triggers(2)});
        // The spy has to be attached before the first tap, or the counts would miss signals.
        QSignalSpy renewed(playback.playback.get(), &SlidePlayback::revisionChanged);
        QVERIFY(!playback->phoneTap(QPointF(0.5, 0.5)));
        QCOMPARE(renewed.count(), 0);
        // The point falls in column 1, which spans 0.01 to 0.02 across and 0 to 0.1 down; the
        // earlier tap at the centre hits no button.
        QVERIFY(playback->phoneTap(QPointF(0.015, 0.05)));
        QCOMPARE(playback->busyUntil(), playback.clock.now() + 1);
        QCOMPARE(renewed.count(), 1);
        // The fired trigger does nothing more, yet the press is announced.
        QVERIFY(playback->phoneTap(QPointF(0.015, 0.05)));
        QCOMPARE(renewed.count(), 2);
    }

    // The longer side becomes 1200 and the other follows the shape of the page: 2160 * 1200 / 3840
    // = 675. Smaller pages are enlarged, and an empty one still gives a picture of one pixel.
    void phonePictureSize_data() {
        QTest::addColumn<QSize>("base");
        QTest::addColumn<QSize>("picture");
        QTest::newRow("landscape 4K") << QSize(3840, 2160) << QSize(1200, 675);
        QTest::newRow("portrait 4K") << QSize(2160, 3840) << QSize(675, 1200);
        QTest::newRow("4:3") << QSize(1024, 768) << QSize(1200, 900);
        QTest::newRow("no picture") << QSize(0, 0) << QSize(1, 1);
    }
    void phonePictureSize() {
        QFETCH(QSize, base);
        QFETCH(QSize, picture);
        ScriptedPlayback playback({SlidePlan{.base = 0}}, SlideFrame{filled(base, Qt::white), {}});
        QCOMPARE(playback->phoneImage().size(), picture);
    }

    // Layers in their poses, clipped to the page; never the guides.
    void phonePictureShowsLayersWithoutGuides() {
        SlidePlan plan{.base = 0,
                       .layers = {SlideLayer{.id = "L", .box = QRectF(0.75, 0, 0.25, 1), .center = {0.875, 0.5}}},
                       .buttons = {slideJump("j", 0, QRectF(0.1, 0.1, 0.3, 0.3))}};
        ScriptedPlayback playback(
            {plan}, SlideFrame{filled(QSize(1920, 1080), Qt::white), {{"L", filled(QSize(10, 10), Qt::red)}}});
        // Guides are switched on so that their absence from the picture means something.
        playback->setGuides(true);
        const QImage picture = playback->phoneImage();
        QCOMPARE(picture.size(), QSize(1200, 675));
        // The layer covers 0.75 to 1 of the width, from x = 900, so 1100 is inside it and 600 is
        // not. Its 10 x 10 image is stretched to fill the box.
        QCOMPARE(picture.pixelColor(1100, 300), QColor(Qt::red));
        QCOMPARE(picture.pixelColor(600, 300), QColor(Qt::white));
        // The button's top edge is at 0.1 * 675 = 67.5 and it spans x = 120 to 480, so row 68
        // would cross its outline or fill if guides were drawn.
        for (int x = 0; x < 600; ++x) QCOMPARE(picture.pixelColor(x, int(0.1 * 675) + 1), QColor(Qt::white));
    }
};

QTEST_MAIN(PhoneSlidesTest)
#include "tst_phone_slides.moc"
