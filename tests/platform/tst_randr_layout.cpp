#include "base/ShowError.h"
#include "platform/DisplayLayout.h"
#include "platform/RandRLayout.h"

#include "ScriptedRandR.h"

#include <QtTest>

namespace {

// The display seam over the scripted server, as the X11 displays put it over the real one.
class ScriptedDisplays final : public Displays {
  public:
    ScriptedRandR randr;
    DisplayLayout read(const QHash<quint32, QString>& names) override { return readRandRLayout(randr, names); }
    DetachResult detach(quint32 member) override { return detachOnRandR(randr, member); }
    std::optional<quint32> displayID(const QScreen*) const override { return std::nullopt; }
};

constexpr quint32 panelOutput = 11, hdmiOutput = 12, panelMonitor = 101, hdmiMonitor = 102, fullHd = 50;

// A laptop panel (the primary monitor) mirrored by an HDMI projector, both
// 1920 by 1080 at the origin: on one CRTC, or each on its own. CRTC 2, or 3,
// is free for either output.
void mirroredPair(ScriptedRandR& randr, bool oneCrtc) {
    randr.modes = {{fullHd, QSize(1920, 1080)}};
    randr.outputs = {{panelOutput, {"eDP-1", {1, 2, 3}}}, {hdmiOutput, {"HDMI-1", {1, 2, 3}}}};
    if (oneCrtc)
        randr.crtcs = {{1, {{}, fullHd, {panelOutput, hdmiOutput}}}, {2, {}}};
    else
        randr.crtcs = {{1, {{}, fullHd, {panelOutput}}}, {2, {{}, fullHd, {hdmiOutput}}}, {3, {}}};
    randr.monitorList = {{panelMonitor, "eDP-1", true, {panelOutput}}, {hdmiMonitor, "HDMI-1", false, {hdmiOutput}}};
    randr.screen = QSize(1920, 1080);
}

ProjectorDisplay displayOf(const DisplayLayout& layout, quint32 id) {
    for (const ProjectorDisplay& display : layout.displays)
        if (display.id == id) return display;
    return {};
}

}  // namespace

// Un-mirroring over RandR, asked of a scripted server: the requests sent for
// a mirrored pair, the arrangement they leave, and what a refusal leaves.
class RandRLayoutTest : public QObject {
    Q_OBJECT

  private slots:
    void aMirroredPairIsSeenAsOne_data() {
        QTest::addColumn<bool>("oneCrtc");
        QTest::newRow("two outputs on one CRTC") << true;
        QTest::newRow("two CRTCs at one origin") << false;
    }
    void aMirroredPairIsSeenAsOne() {
        QFETCH(bool, oneCrtc);
        ScriptedRandR randr;
        mirroredPair(randr, oneCrtc);
        const DisplayLayout layout = readRandRLayout(randr, {});
        QCOMPARE(layout.main, panelMonitor);
        const ProjectorDisplay panel = displayOf(layout, panelMonitor), projector = displayOf(layout, hdmiMonitor);
        QVERIFY(panel.builtIn && panel.mirrored && panel.leader == 0);
        QVERIFY(!projector.builtIn && projector.mirrored);
        QCOMPARE(projector.leader, panelMonitor);
        QCOMPARE(layout.targets(), QList<ProjectorDisplay>{projector});
        QCOMPARE(layout.memberToDetach(projector), std::optional(hdmiMonitor));
    }

    void extendSplitsAMirroredPair_data() {
        QTest::addColumn<bool>("oneCrtc");
        QTest::addColumn<QStringList>("requests");
        // The screen grows first, or the moved CRTC would not fit in it; the
        // panel keeps its CRTC and the projector takes the free one.
        QTest::newRow("two outputs on one CRTC")
            << true << QStringList{"screen 3840x1080", "crtc 1 +0+0 eDP-1", "crtc 2 +1920+0 HDMI-1"};
        QTest::newRow("two CRTCs at one origin") << false << QStringList{"screen 3840x1080", "crtc 2 +1920+0 HDMI-1"};
    }
    void extendSplitsAMirroredPair() {
        QFETCH(bool, oneCrtc);
        ScriptedDisplays displays;
        mirroredPair(displays.randr, oneCrtc);
        const ProjectorDisplay projector = displayOf(displays.read({}), hdmiMonitor);
        DisplayLayout::extend(displays, projector);
        QTEST(displays.randr.requests, "requests");

        const DisplayLayout after = displays.read({});
        QVERIFY(!displayOf(after, panelMonitor).mirrored && !displayOf(after, hdmiMonitor).mirrored);
        const std::vector<RandR::Monitor> monitors = displays.randr.monitors();
        QCOMPARE(monitors[0].rect, QRect(0, 0, 1920, 1080));
        QCOMPARE(monitors[1].rect, QRect(1920, 0, 1920, 1080));
        // Standing alone now: extending again asks nothing more.
        displays.randr.requests.clear();
        DisplayLayout::extend(displays, displayOf(after, hdmiMonitor));
        QVERIFY(displays.randr.requests.isEmpty());
    }

    // Whatever is refused, the arrangement ends as it was, and the operator
    // is told which step failed.
    void aRefusalLeavesThePairAsItWas_data() {
        QTest::addColumn<bool>("oneCrtc");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QString>("sentence");
        const QString notUnmirrored =
            QStringLiteral("系统无法解除这块大屏的镜像（%1），可在系统「显示器」中手动设置。");
        const QString notCompleted = QStringLiteral("系统未能切换为扩展显示（%1），请检查系统「显示器」设置。");
        QTest::newRow("no free CRTC") << true << "no spare" << QStringList{} << notUnmirrored.arg(0);
        QTest::newRow("the free CRTC cannot drive the projector")
            << true << "projector on CRTC 1 only" << QStringList{} << notUnmirrored.arg(0);
        QTest::newRow("the screen cannot grow")
            << true << "refuse screen 3840x1080" << QStringList{"screen 3840x1080"} << notUnmirrored.arg(8);
        QTest::newRow("the free CRTC refuses the projector")
            << true << "refuse crtc 2 +1920+0 HDMI-1"
            << QStringList{"screen 3840x1080", "crtc 1 +0+0 eDP-1", "crtc 2 +1920+0 HDMI-1", "crtc 1 +0+0 eDP-1,HDMI-1",
                           "screen 1920x1080"}
            << notCompleted.arg(8);
        QTest::newRow("the projector's CRTC refuses to move")
            << false << "refuse crtc 2 +1920+0 HDMI-1"
            << QStringList{"screen 3840x1080", "crtc 2 +1920+0 HDMI-1", "screen 1920x1080"} << notUnmirrored.arg(8);
    }
    void aRefusalLeavesThePairAsItWas() {
        QFETCH(bool, oneCrtc);
        QFETCH(QString, script);
        ScriptedDisplays displays;
        ScriptedRandR& randr = displays.randr;
        mirroredPair(randr, oneCrtc);
        if (script == "no spare") randr.crtcs.erase(2);
        if (script == "projector on CRTC 1 only") randr.outputs[hdmiOutput].possible = {1};
        if (script.startsWith("refuse ")) randr.refusals[script.mid(7)] = ScriptedRandR::badMatch;
        const auto crtcsBefore = randr.crtcs;
        const DisplayLayout before = displays.read({});

        QString sentence;
        try {
            DisplayLayout::extend(displays, displayOf(before, hdmiMonitor));
        } catch (const ShowError& error) {
            sentence = error.message();
        }
        QTEST(sentence, "sentence");
        QTEST(randr.requests, "requests");
        QVERIFY(randr.crtcs == crtcsBefore);
        QCOMPARE(randr.screen, QSize(1920, 1080));
        QCOMPARE(displays.read({}), before);
    }
};

QTEST_GUILESS_MAIN(RandRLayoutTest)
#include "tst_randr_layout.moc"
