/*
 * Builds a small project on real temporary files and checks which target comes next, what an
 * advance does with it, and when the home clip stands in. nextTarget walks the cues when it is
 * given an active cue, and the project's clips or the album when it is not; its result then feeds
 * isReady, notReadySentence and advanceStep. Tests that need a project make their own Show, so an
 * edit stays within one row. A slot ending in _data fills the columns that the slot of the same
 * name fetches.
 */
#include "controller/RunningOrder.h"

#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(std::optional<Target>)

namespace {

QUrl writtenFile(const QTemporaryDir& dir, const QString& name) {
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write("x");
    return QUrl::fromLocalFile(file.fileName());
}

// Three readable clips A, B, C in cues of the same names, a fourth cue D
// whose clip is missing, and an album of two photos between other clips.
struct Show {
    // Declared first, so it exists before the clips are written and is destroyed last. The files
    // go with it, so a URL taken from a Show is readable only while that Show lives.
    QTemporaryDir dir;
    Clip a, b, c, photo1, photo2;
    Cue cueA, cueB, cueC, cueD;
    Project project;

    Show() {
        a = {.url = writtenFile(dir, "a.jpg")};
        b = {.url = writtenFile(dir, "b.mp4")};
        c = {.url = writtenFile(dir, "c.jpg")};
        photo1 = {.url = writtenFile(dir, "p1.jpg"), .section = Shelf::album};
        photo2 = {.url = writtenFile(dir, "p2.jpg"), .section = Shelf::album};
        cueA = Cue::made(a);
        cueA.name = "A";
        cueB = Cue::made(b);
        cueB.name = "B";
        cueC = Cue::made(c);
        cueC.name = "C";
        // The random id matches no clip. D is left out of the project below; a test either puts it
        // in the order itself or uses it as a cue the order does not know.
        cueD = Cue{.clipID = QUuid::createUuid(), .name = "D"};
        // The index rows of throughClipsAndAlbum count on this order: photo1 0, a 1, b 2, photo2
        // 3, c 4. The photos are kept apart so that an album step and a plain step land on
        // different clips.
        project = {.clips = {photo1, a, b, photo2, c}, .cues = QList<Cue>{cueA, cueB, cueC}};
    }
};

}  // namespace

class RunningOrderWalkTest : public QObject {
    Q_OBJECT
  private slots:
    void throughCues_data() {
        QTest::addColumn<bool>("wraps");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("expected");  // empty: no target
        QTest::newRow("A +1") << false << "A" << 1 << "B";
        QTest::newRow("B -1") << false << "B" << -1 << "A";
        QTest::newRow("C +1, no wrap") << false << "C" << 1 << "";
        QTest::newRow("C +1, wraps") << true << "C" << 1 << "A";
        QTest::newRow("A -1, no wrap") << false << "A" << -1 << "";
        // Stepping back from index 0 gives -1, which must become 2 of three cues; a bare C++
        // remainder would leave it at -1.
        QTest::newRow("A -1, wraps") << true << "A" << -1 << "C";
    }
    void throughCues() {
        QFETCH(bool, wraps);
        QFETCH(QString, from);
        QFETCH(int, offset);
        QFETCH(QString, expected);
        Show show;
        show.project.wraps = wraps;
        const Cue& live = from == "A" ? show.cueA : from == "B" ? show.cueB : show.cueC;
        const std::optional<Target> next =
            nextTarget(show.project, {.activeCue = live, .liveID = *live.clipID}, offset);
        if (expected.isEmpty()) {
            QVERIFY(!next);
            return;
        }
        QVERIFY(next);
        QCOMPARE(next->cue->name, expected);
        QCOMPARE(next->clip.id, *next->cue->clipID);
        QCOMPARE(next->project, show.project.id);
    }

    // The order is A, D, C, and one step from A must stop at D although its clip is missing; going
    // on to C would drop a cue without a word.
    void placeholderIsNotSkipped() {
        Show show;
        show.project.cues = QList<Cue>{show.cueA, show.cueD, show.cueC};
        const std::optional<Target> next = nextTarget(show.project, {.activeCue = show.cueA}, 1);
        QVERIFY(next);
        QCOMPARE(next->cue, show.cueD);
        // Two separate calls are compared, so missingMaterial must build equal clips for the same
        // cue.
        QCOMPARE(next->clip, missingMaterial(show.cueD));
        QVERIFY(!isReady(*next));
        QCOMPARE(notReadySentence(*next), QStringLiteral("「D」未就绪，未跳过环节。"));
        // Automatic with no stand-in holds, so the next advance tries D again.
        QCOMPARE(advanceStep(next, true, false), AdvanceStep::hold);
        QCOMPARE(advanceStep(next, false, false), AdvanceStep::nothing);
        QCOMPARE(advanceStep(next, true, true), AdvanceStep::home);
        QCOMPARE(advanceStep(next, false, true), AdvanceStep::home);
    }

    // The live clip is in the project, but an active cue outside the order still ends the walk; it
    // does not fall back to walking the clips.
    void activeCueNotInOrderGivesNothing() {
        Show show;
        QVERIFY(!nextTarget(show.project, {.activeCue = show.cueD, .liveID = show.a.id}, 1));
    }

    void throughClipsAndAlbum_data() {
        QTest::addColumn<bool>("wraps");
        QTest::addColumn<bool>("album");
        QTest::addColumn<int>("fromIndex");  // in the project's clips
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("expected");  // index in the project's clips, -1: none
        QTest::newRow("clips +1") << false << false << 0 << 1 << 1;
        QTest::newRow("clips last +1, no wrap") << false << false << 4 << 1 << -1;
        QTest::newRow("clips last +1, wraps") << true << false << 4 << 1 << 0;
        QTest::newRow("clips first -1, wraps") << true << false << 0 << -1 << 4;
        // Only indices 0 and 3 are photos, so one step from 0 gives 3 and not 1.
        QTest::newRow("album +1 skips other shelves") << false << true << 0 << 1 << 3;
        // The album is a loop of its own: from 3 the walk returns to 0 though wraps is false.
        QTest::newRow("album wraps without wraps") << false << true << 3 << 1 << 0;
        QTest::newRow("album -1 from the first") << false << true << 0 << -1 << 3;
        QTest::newRow("album, live clip not a photo") << true << true << 1 << 1 << -1;
    }
    void throughClipsAndAlbum() {
        QFETCH(bool, wraps);
        QFETCH(bool, album);
        QFETCH(int, fromIndex);
        QFETCH(int, offset);
        QFETCH(int, expected);
        Show show;
        show.project.wraps = wraps;
        const std::optional<Target> next =
            nextTarget(show.project, {.liveID = show.project.clips[fromIndex].id, .albumRunning = album}, offset);
        if (expected < 0) {
            QVERIFY(!next);
            return;
        }
        QVERIFY(next);
        QCOMPARE(next->clip, show.project.clips[expected]);
        // A walk through clips picks up no cue even where one fits: from index 0 it reaches clip
        // a, which cue A uses, and the target still has none.
        QVERIFY(!next->cue);
        QCOMPARE(next->album, album);
    }

    void readiness() {
        Show show;
        QVERIFY(isReady(Target{.clip = show.a}));
        QVERIFY(!isReady(Target{.clip = Clip{.url = QUrl::fromLocalFile(show.dir.filePath("gone.jpg"))}}));
        Clip placeholder = show.a;
        placeholder.placeholder = true;
        QVERIFY(!isReady(Target{.clip = placeholder}));
        // A web address is ready without a network check; a local page must be readable.
        QVERIFY(isReady(Target{.clip = Clip{.url = QUrl("https://example.com/"), .section = Shelf::web}}));
        QVERIFY(!isReady(Target{.clip = Clip{.url = QUrl::fromLocalFile("/nope/index.html"), .section = Shelf::web}}));
        // The raffle screen has no file.
        const Cue raffle{.name = "抽奖", .raffle = true};
        QVERIFY(isReady(*show.project.target(raffle)));
    }

    void advanceSteps() {
        Show show;
        const Target photo{.clip = show.a};
        const Target web{.clip = Clip{.url = QUrl("https://example.com/"), .section = Shelf::web}};
        const Target raffle = *show.project.target(Cue{.raffle = true});
        QCOMPARE(advanceStep(std::nullopt, true, true), AdvanceStep::black);
        QCOMPARE(advanceStep(std::nullopt, false, true), AdvanceStep::nothing);
        QCOMPARE(advanceStep(photo, true, false), AdvanceStep::take);
        QCOMPARE(advanceStep(photo, false, false), AdvanceStep::take);
        // Web pages and the raffle only go to standby when the advance is automatic; a manual one
        // takes them like a photo.
        QCOMPARE(advanceStep(web, true, false), AdvanceStep::standby);
        QCOMPARE(advanceStep(raffle, true, false), AdvanceStep::standby);
        QCOMPARE(advanceStep(web, false, false), AdvanceStep::take);
        QCOMPARE(advanceStep(raffle, false, false), AdvanceStep::take);
    }

    void fallbackTable_data() {
        QTest::addColumn<std::optional<bool>>("fallback");
        QTest::addColumn<bool>("homeSet");
        QTest::addColumn<bool>("homeIsLive");
        QTest::addColumn<bool>("homeReadable");
        QTest::addColumn<bool>("standsIn");
        // An absent setting counts as true. Each later row changes one column of this one, so a
        // failing row names the condition that broke.
        QTest::newRow("absent") << std::optional<bool>() << true << false << true << true;
        QTest::newRow("true") << std::optional<bool>(true) << true << false << true << true;
        QTest::newRow("false") << std::optional<bool>(false) << true << false << true << false;
        QTest::newRow("no home clip") << std::optional<bool>() << false << false << true << false;
        QTest::newRow("home is live") << std::optional<bool>() << true << true << true << false;
        QTest::newRow("home unreadable") << std::optional<bool>() << true << false << false << false;
    }
    void fallbackTable() {
        QFETCH(std::optional<bool>, fallback);
        QFETCH(bool, homeSet);
        QFETCH(bool, homeIsLive);
        QFETCH(bool, homeReadable);
        QFETCH(bool, standsIn);
        Show show;
        Clip home{.url = homeReadable ? writtenFile(show.dir, "logo.png") : QUrl::fromLocalFile("/gone/logo.png"),
                  .section = Shelf::couple};
        // Added in every row, so in the row without a home clip it is the unset homeID that
        // decides and not a clip missing from the project.
        show.project.clips.append(home);
        show.project.fallback = fallback;
        if (homeSet) show.project.homeID = home.id;
        QCOMPARE(homeStandsIn(show.project, homeIsLive ? home.id : show.a.id), standsIn);
    }

    void titleWithoutCue() {
        const Target alone{.clip = Clip{.url = QUrl::fromLocalFile("/a/开场.mp4")}};
        QCOMPARE(notReadySentence(alone), QStringLiteral("「开场」未就绪，未跳过环节。"));
    }
};

QTEST_GUILESS_MAIN(RunningOrderWalkTest)
#include "tst_running_order_walk.moc"
