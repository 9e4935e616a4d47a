#include "controller/DeskRig.h"

#include <QtTest>

namespace {

const QString noScreen = QStringLiteral("未检测到可独立显示的宾客大屏。请检查连接，并在系统「显示器」中确认扩展模式。");

ProjectorDisplay display(quint32 id, bool mirrored = false, quint32 leader = 0) {
    return {id, QStringLiteral("uuid-%1").arg(id), false, mirrored, leader, QStringLiteral("D%1").arg(id)};
}

// The operator's display (main) and a guest display that mirrors it.
DisplayLayout mirroredGuest() {
    return {{display(1, true), display(2, true, 1)}, 1};
}

}  // namespace

// Starting projection over fake displays: the fake knows no screen of the
// window system, so no display ever stands alone and every search fails.
class DeskProjectionTest : public QObject {
    Q_OBJECT
  private slots:
    void theTargetsAreTheDisplaysRead() {
        DeskRig rig;
        rig.displays->layout = {{display(1), display(2)}, 1};
        rig.desk->displaysChanged();
        QCOMPARE(rig.desk->projectorTargets.get(), QList<ProjectorDisplay>{display(2)});
    }

    // Extends the mirrored display, then checks 30 times 0.18 s apart, and
    // one pause after the 30th check fails: 5.4 s in all. A second start
    // meanwhile changes nothing.
    void withoutAnIndependentScreenTheSearchGivesUpAfterThirtyChecks() {
        DeskRig rig;
        rig.displays->layout = mirroredGuest();
        rig.desk->displaysChanged();
        rig.desk->message = QStringLiteral("旧消息");
        const int waiting = rig.clock.pendingCount();
        rig.desk->startProjection(display(2, true, 1));
        QVERIFY(rig.desk->preparingScreen);
        QVERIFY(!rig.desk->message.get());
        // The first check runs as soon as the extension returns, then pauses.
        QTRY_COMPARE(rig.clock.pendingCount(), waiting + 1);
        QCOMPARE(rig.displays->detached, QList<quint32>{2});

        rig.desk->startProjection(display(2, true, 1));
        rig.clock.advance(5.39);
        QVERIFY(rig.desk->preparingScreen);
        QVERIFY(!rig.desk->message.get());
        rig.clock.advance(0.02);
        QVERIFY(!rig.desk->preparingScreen);
        QCOMPARE(rig.desk->message.get(), noScreen);
        QCOMPARE(rig.clock.pendingCount(), waiting);
        QCOMPARE(rig.displays->detached, QList<quint32>{2});
        QCOMPARE(rig.guest.opened, 0);
    }

    void aFailedExtensionIsToldAndNothingIsSearched() {
        DeskRig rig;
        rig.displays->layout = mirroredGuest();
        rig.displays->detachResult = {DetachResult::Stage::notUnmirrored, -7};
        rig.desk->displaysChanged();
        const int waiting = rig.clock.pendingCount();
        rig.desk->startProjection(display(2, true, 1));
        QTRY_VERIFY(!rig.desk->preparingScreen);
        QCOMPARE(rig.desk->message.get(),
                 QStringLiteral("系统无法解除这块大屏的镜像（-7），可在系统「显示器」中手动设置。"));
        QCOMPARE(rig.clock.pendingCount(), waiting);
        QCOMPARE(rig.guest.opened, 0);
    }

    // The live project's inset counts, else the selected project's.
    void theScreenScaleFollowsTheProjectShown() {
        DeskRig rig;
        QCOMPARE(rig.desk->screenScale(), 1.0);
        rig.desk->mutateProject([](Project& p) { p.safeInset = 10; });
        QCOMPARE(rig.desk->screenScale(), 0.8);
        const Clip clip = rig.add(Clip{.url = rig.file("a.jpg")});
        rig.desk->liveProjectID = rig.projectID();
        rig.desk->liveID = clip.id;
        rig.desk->nameProject(QStringLiteral("第二场"), true);
        QCOMPARE(rig.desk->screenScale(), 0.8);
    }
};

QTEST_MAIN(DeskProjectionTest)
#include "tst_desk_projection.moc"
