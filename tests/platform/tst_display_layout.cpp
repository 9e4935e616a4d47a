/*
 * Tests which displays DisplayLayout offers as targets, which member of a mirror set it would
 * detach, and how extend() carries that out. Layouts are written by hand with display(), and
 * FakeDisplays records detach requests in place of a real system. extend() first finds the chosen
 * display again with resolve(), then asks memberToDetach(), and calls the system only if there is
 * a member to detach. Refusals arrive as ShowError, and their exact sentences are compared.
 */
#include "base/ShowError.h"
#include "platform/DisplayLayout.h"
#include "platform/FakeDisplays.h"

#include <QtTest>

namespace {

// A leader of 0 means the display follows no other. Without an explicit identity the id's digits
// are used, so display(2) has identity "2"; the reconnection cases depend on that.
ProjectorDisplay display(quint32 id, bool builtIn = false, bool mirrored = false, quint32 leader = 0,
                         QString identity = {}) {
    return {id,      identity.isEmpty() ? QString::number(id) : identity,
            builtIn, mirrored,
            leader,  QStringLiteral("D%1").arg(id)};
}

QList<quint32> ids(const QList<ProjectorDisplay>& displays) {
    QList<quint32> result;
    for (const ProjectorDisplay& d : displays) result << d.id;
    return result;
}

// Returns the message of a ShowError, or an empty string when the action succeeds. Other
// exceptions pass through and fail the test.
QString refusal(const std::function<void()>& action) {
    try {
        action();
    } catch (const ShowError& error) {
        return error.message();
    }
    return {};
}

// A missing display has two sentences: memberToDetach() answers with this one, while extend(),
// which fails earlier in resolve(), answers with `lost`.
const QString unplugged = QStringLiteral("这块大屏已断开，请重新选择。");
const QString combination =
    QStringLiteral("当前镜像组合无法单独切换这块大屏，请在系统「显示器」中将它设为扩展显示器。");
const QString lost = QStringLiteral("找不到刚才选择的大屏，请检查连接。");

}  // namespace

Q_DECLARE_METATYPE(DisplayLayout)
Q_DECLARE_METATYPE(DetachResult)

class DisplayLayoutTest : public QObject {
    Q_OBJECT
  private slots:
    void targets_data() {
        QTest::addColumn<DisplayLayout>("layout");
        QTest::addColumn<QList<quint32>>("expected");
        // With a built-in panel present, the projector stays a target even though it is the main
        // display.
        QTest::newRow("laptop and projector, projector main")
            << DisplayLayout{{display(1, true), display(2)}, 2} << QList<quint32>{2};
        // Without a built-in panel the main display is held back, so of 2 and 3 only 3 is offered;
        // a single external leaves no target.
        QTest::newRow("clamshell with two externals")
            << DisplayLayout{{display(2), display(3)}, 2} << QList<quint32>{3};
        QTest::newRow("clamshell with one external") << DisplayLayout{{display(2)}, 2} << QList<quint32>{};
        QTest::newRow("nothing online") << DisplayLayout{} << QList<quint32>{};
    }
    void targets() {
        QFETCH(DisplayLayout, layout);
        QFETCH(QList<quint32>, expected);
        QCOMPARE(ids(layout.targets()), expected);
    }

    void memberToDetach_data() {
        QTest::addColumn<DisplayLayout>("layout");
        QTest::addColumn<quint32>("chosen");
        QTest::addColumn<quint32>("member");  // 0: none
        QTest::addColumn<QString>("error");
        QTest::newRow("standing alone") << DisplayLayout{{display(1, true), display(2)}, 1} << 2u << 0u << QString();
        // The projector follows the panel, so the projector itself is detached.
        QTest::newRow("projector mirrors the panel")
            << DisplayLayout{{display(1, true, true), display(2, false, true, 1)}, 1} << 2u << 2u << QString();
        // Here the panel follows the projector. A leader is freed by detaching its follower, so
        // the answer is 1 although 2 was chosen.
        QTest::newRow("projector leads, panel mirrors it")
            << DisplayLayout{{display(1, true, true, 2), display(2, false, true)}, 2} << 2u << 1u << QString();
        // Displays 1 and 3 both follow 2; detaching one would still leave 2 mirrored by the other,
        // so the request is refused.
        QTest::newRow("projector leads two members")
            << DisplayLayout{{display(1, true, true, 2), display(2, false, true), display(3, false, true, 2)}, 1} << 2u
            << 0u << combination;
        // The built-in panel is online but is no target, and is refused in the same words as a
        // display that has gone.
        QTest::newRow("not a target") << DisplayLayout{{display(1, true), display(2)}, 1} << 1u << 0u << unplugged;
        QTest::newRow("gone") << DisplayLayout{{display(1, true)}, 1} << 2u << 0u << unplugged;
    }
    void memberToDetach() {
        QFETCH(DisplayLayout, layout);
        QFETCH(quint32, chosen);
        QFETCH(quint32, member);
        QFETCH(QString, error);
        auto found = std::find_if(layout.displays.begin(), layout.displays.end(),
                                  [&](const ProjectorDisplay& d) { return d.id == chosen; });
        // For the "gone" row the layout has no such display, so one is built from the id alone.
        const ProjectorDisplay pick = found != layout.displays.end() ? *found : display(chosen);
        std::optional<quint32> result;
        QCOMPARE(refusal([&] { result = layout.memberToDetach(pick); }), error);
        // A refusal leaves result unset, so it is compared only on success; there 0 stands for
        // "nothing to detach".
        if (error.isEmpty()) QCOMPARE(result.value_or(0), member);
    }

    void resolveFollowsTheIdentityAcrossReconnection() {
        const ProjectorDisplay seen = display(7, false, false, 0, "uuid-a");
        QCOMPARE(seen.resolve({display(3), seen}), seen);
        const ProjectorDisplay reconnected = display(9, false, false, 0, "uuid-a");
        // The id went from 7 to 9 but the identity matches, and the answer is the display as it is
        // now, not as remembered.
        QCOMPARE(seen.resolve({display(3), reconnected}), reconnected);
        // Two displays with that identity and neither has the old id: no answer.
        QCOMPARE(seen.resolve({reconnected, display(10, false, false, 0, "uuid-a")}), std::nullopt);
        QCOMPARE(seen.resolve({display(3)}), std::nullopt);
    }

    void extendDetachesTheMemberOrChangesNothing() {
        FakeDisplays system;
        system.layout = {{display(1, true), display(2)}, 1};
        // Neither display is mirrored, so extend() succeeds without sending a request.
        DisplayLayout::extend(system, display(2));
        QVERIFY(system.detached.isEmpty());

        system.layout = {{display(1, true, true), display(2, false, true, 1)}, 1};
        DisplayLayout::extend(system, display(2, false, true, 1));
        QCOMPARE(system.detached, QList<quint32>{2});

        // Chosen before a reconnection gave it a new id: resolved by identity.
        system.detached.clear();
        system.layout = {{display(1, true, true), display(5, false, true, 1, "2")}, 1};
        // The remembered identity "2" matches display 5, and the detach must carry the current id
        // 5, not the old 2.
        DisplayLayout::extend(system, display(2));
        QCOMPARE(system.detached, QList<quint32>{5});
    }

    void extendRefusals_data() {
        QTest::addColumn<DisplayLayout>("layout");
        QTest::addColumn<DetachResult>("detach");
        QTest::addColumn<QString>("error");
        // Display 2 follows 1 here, so extend() gets as far as detach(). The rows using this
        // layout therefore test the DetachResult, while the others are refused earlier and leave
        // it at its default.
        const DisplayLayout mirrored{{display(1, true, true), display(2, false, true, 1)}, 1};
        QTest::newRow("unplugged") << DisplayLayout{{display(1, true)}, 1} << DetachResult{} << lost;
        // Displays 5 and 6 both carry identity "2" and neither has id 2, so choosing one would be
        // a guess.
        QTest::newRow("two share the identity")
            << DisplayLayout{{display(1, true), display(5, false, false, 0, "2"), display(6, false, false, 0, "2")}, 1}
            << DetachResult{} << lost;
        QTest::newRow("mirror combination")
            << DisplayLayout{{display(1, true, true, 2), display(2, false, true), display(3, false, true, 2)}, 1}
            << DetachResult{} << combination;
        QTest::newRow("not begun") << mirrored << DetachResult{DetachResult::Stage::notBegun, 0}
                                   << QStringLiteral("系统未能开始切换显示模式，请稍后重试。");
        // From this stage on the sentence includes the system's error code, here -8; the notBegun
        // sentence carries none.
        QTest::newRow("not unmirrored") << mirrored << DetachResult{DetachResult::Stage::notUnmirrored, -8}
                                        << QStringLiteral(
                                               "系统无法解除这块大屏的镜像（-8），可在系统「显示器」中手动设置。");
        QTest::newRow("not completed") << mirrored << DetachResult{DetachResult::Stage::notCompleted, 1001}
                                       << QStringLiteral("系统未能切换为扩展显示（1001），请检查系统「显示器」设置。");
    }
    void extendRefusals() {
        QFETCH(DisplayLayout, layout);
        QFETCH(DetachResult, detach);
        QFETCH(QString, error);
        FakeDisplays system;
        system.layout = layout;
        system.detachResult = detach;
        QCOMPARE(refusal([&] { DisplayLayout::extend(system, display(2)); }), error);
    }
};

QTEST_GUILESS_MAIN(DisplayLayoutTest)
#include "tst_display_layout.moc"
