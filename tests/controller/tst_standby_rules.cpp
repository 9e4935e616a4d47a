/*
 * Checks the rules around standby with plain values; the paths name files that need not exist. A
 * choice is first judged foreign or not, and that helps decide whether it queues, while
 * takeRefusal comes to its own answer from the same ids. resolveTarget holds a prepared target
 * against the project as it is now, so edits made in between either carry over or make it stale.
 * Resume points keep ids and a page, from which a new target is built again.
 */
#include "controller/StandbyRules.h"

#include <QTest>

class StandbyRulesTest : public QObject {
    Q_OBJECT

    QUuid selected = QUuid::createUuid();
    // selected is the project the choice is made in, other the one on air; one test object serves
    // every slot, so both ids stay the same throughout.
    QUuid other = QUuid::createUuid();

    // Two clips but only one in the order: sequence() has the cue of the movie at 0, then a raffle
    // cue without a clip at 1. The photo, at index 1 of clips, has no cue.
    static Project sample() {
        Project project;
        project.clips = {Clip{.url = QUrl::fromLocalFile("/show/a.mp4")},
                         Clip{.url = QUrl::fromLocalFile("/show/b.jpg")}};
        Cue first = Cue::made(project.clips[0]);
        first.clipID = project.clips[0].id;
        Cue raffle{.name = QStringLiteral("抽奖"), .raffle = true};
        project.cues = QList<Cue>{first, raffle};
        return project;
    }

  private slots:
    // Safe mode × another wedding live × authorised: what a plain choice does
    // and whether the cut may go on.
    void choice_data() {
        QTest::addColumn<bool>("safeMode");
        QTest::addColumn<bool>("otherLive");
        QTest::addColumn<bool>("authorised");
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<bool>("queues");
        QTest::addColumn<bool>("mayTake");
        QTest::newRow("quick, nothing live") << false << false << false << false << false << true;
        QTest::newRow("quick, authorised without need") << false << false << true << false << false << true;
        // Even without safe mode a choice has to queue while another project is live and no
        // permission is given.
        QTest::newRow("quick, other live") << false << true << false << true << true << false;
        QTest::newRow("quick, other live, authorised") << false << true << true << false << false << true;
        QTest::newRow("safe, nothing live") << true << false << false << false << true << true;
        QTest::newRow("safe, other live") << true << true << false << true << true << false;
        // Permission lifts the refusal but not safe mode, so the choice still queues.
        QTest::newRow("safe, other live, authorised") << true << true << true << false << true << true;
    }
    void choice() {
        QFETCH(bool, safeMode);
        QFETCH(bool, otherLive);
        QFETCH(bool, authorised);
        const std::optional<QUuid> live = otherLive ? std::optional(other) : std::nullopt;
        // Permission names the project being taken, not the one it pushes off air.
        const std::optional<QUuid> allowed = authorised ? std::optional(selected) : std::nullopt;
        const bool foreign = isForeign(live, selected, allowed);
        QTEST(foreign, "foreign");
        QTEST(choiceQueues(safeMode, foreign), "queues");
        // Takes the ids and not the result above, so the two rules must agree: in each row mayTake
        // is the opposite of foreign.
        const std::optional<QString> refusal = takeRefusal(false, live, selected, allowed);
        QTEST(!refusal.has_value(), "mayTake");
        if (refusal) QCOMPARE(*refusal, StandbyText::otherWedding);
    }

    void liveProjectItselfAndDrawing() {
        QVERIFY(!isForeign(selected, selected, std::nullopt));
        QVERIFY(!takeRefusal(false, selected, selected, std::nullopt));
        // A rolling draw refuses before anything else, the live project too.
        QCOMPARE(takeRefusal(true, std::nullopt, selected, std::nullopt), StandbyText::drawing);
        // Everything else here would allow the cut, so only the draw can be the reason.
        QCOMPARE(takeRefusal(true, selected, selected, selected), StandbyText::drawing);
    }

    // A target keeps copies of its cue and clip. A changed cue name or note makes it stale, and so
    // does a new file, but a clip's label or end mode may change.
    void staleTargets_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("outcome");
        QTest::newRow("unchanged") << "none" << int(ResolvedTarget::Outcome::clip);
        QTest::newRow("cue renamed") << "cueName" << int(ResolvedTarget::Outcome::staleCue);
        QTest::newRow("cue note") << "cueNote" << int(ResolvedTarget::Outcome::staleCue);
        QTest::newRow("cue removed") << "cueGone" << int(ResolvedTarget::Outcome::staleCue);
        QTest::newRow("clip relinked") << "clipUrl" << int(ResolvedTarget::Outcome::staleClip);
        QTest::newRow("clip removed") << "clipGone" << int(ResolvedTarget::Outcome::staleClip);
        QTest::newRow("clip label edited") << "clipLabel" << int(ResolvedTarget::Outcome::clip);
        QTest::newRow("clip end mode edited") << "clipEnd" << int(ResolvedTarget::Outcome::clip);
    }
    void staleTargets() {
        QFETCH(QString, edit);
        Project project = sample();
        // Made before the edits below, so it holds the old values.
        const Target target{.project = project.id, .clip = project.clips[0], .cue = project.sequence()[0]};
        QList<Cue> cues = project.sequence();
        if (edit == "cueName") cues[0].name = QStringLiteral("新名字");
        if (edit == "cueNote") cues[0].note = QStringLiteral("主持词");
        if (edit == "cueGone") cues.removeFirst();
        project.cues = cues;
        if (edit == "clipUrl") project.clips[0].url = QUrl::fromLocalFile("/show/other.mp4");
        if (edit == "clipGone") project.clips.removeFirst();
        if (edit == "clipLabel") project.clips[0].label = QStringLiteral("改过的标题");
        if (edit == "clipEnd") project.clips[0].end = EndMode::black;

        const ResolvedTarget resolved = resolveTarget(project, target);
        QTEST(int(resolved.outcome), "outcome");
        if (resolved.outcome == ResolvedTarget::Outcome::clip) {
            // The current clip plays, with its edits, under the current cue.
            QCOMPARE(*resolved.clip, project.clips[0]);
            QCOMPARE(resolved.cue->id, target.cue->id);
        }
    }

    void raffleCueAndCuelessTarget() {
        const Project project = sample();
        // The empty clip matches nothing in the project, so the raffle cue must be recognised
        // before a missing clip can make the target stale.
        const Target raffle{.project = project.id, .clip = Clip{}, .cue = project.sequence()[1]};
        QCOMPARE(resolveTarget(project, raffle).outcome, ResolvedTarget::Outcome::raffle);
        const Target plain{.project = project.id, .clip = project.clips[1]};
        const ResolvedTarget resolved = resolveTarget(project, plain);
        QCOMPARE(resolved.outcome, ResolvedTarget::Outcome::clip);
        QVERIFY(!resolved.cue);
    }

    void warmup_data() {
        QTest::addColumn<Target>("target");
        QTest::addColumn<int>("warmup");
        const QUrl movie = QUrl::fromLocalFile("/show/a.mp4");
        QTest::newRow("movie") << Target{.clip = Clip{.url = movie}} << int(Warmup::movie);
        QTest::newRow("photo") << Target{.clip = Clip{.url = QUrl::fromLocalFile("/show/a.jpg")}} << int(Warmup::photo);
        // An extension that is not known falls to photo and not to none.
        QTest::newRow("unknown kind") << Target{.clip = Clip{.url = QUrl::fromLocalFile("/show/a.xyz")}}
                                      << int(Warmup::photo);
        QTest::newRow("slides") << Target{.clip =
                                              Clip{.url = QUrl::fromLocalFile("/show/a.pdf"), .section = Shelf::slides}}
                                << int(Warmup::slides);
        QTest::newRow("web") << Target{.clip = Clip{.url = QUrl("https://example.org/"), .section = Shelf::web}}
                             << int(Warmup::web);
        // The file is a movie in this row and the next, yet the placeholder flag and the raffle
        // cue each win over it.
        QTest::newRow("placeholder") << Target{.clip = Clip{.url = movie, .placeholder = true}} << int(Warmup::none);
        QTest::newRow("raffle cue") << Target{.clip = Clip{.url = movie}, .cue = Cue{.raffle = true}}
                                    << int(Warmup::none);
    }
    void warmup() {
        QFETCH(Target, target);
        QTEST(int(warmupFor(target)), "warmup");
    }

    void resumePointRoundTrip() {
        const Project project = sample();
        const Cue cue = project.sequence()[0];
        const ResumePoint point = resumePointOf(project.id, project.clips[0].id, cue, 3, std::nullopt);
        QCOMPARE(point.cue, cue.id);
        const std::optional<Target> first = restoredTarget(project, point);
        const std::optional<Target> second = restoredTarget(project, point);
        QVERIFY(first && second);
        QVERIFY(first->id != second->id);  // every target made is a new one
        QCOMPARE(first->clip, project.clips[0]);
        QCOMPARE(first->cue, cue);
        QCOMPARE(first->page, 3);
        // Compared field by field, since the two targets differ in id.
        QCOMPARE(second->clip, first->clip);
        QCOMPARE(second->cue, first->cue);
        QVERIFY(!first->album);

        // A point of the raffle screen has no clip; a removed cue is simply left out.
        QVERIFY(!restoredTarget(project, resumePointOf(project.id, std::nullopt, std::nullopt, {}, QUuid())));
        // A new Cue is in no project. The clip still comes back, only without it, whereas
        // resolveTarget calls a target stale when its cue is gone.
        const ResumePoint staleCue = resumePointOf(project.id, project.clips[1].id, Cue{}, {}, {});
        QVERIFY(!restoredTarget(project, staleCue)->cue);
    }
};

QTEST_GUILESS_MAIN(StandbyRulesTest)
#include "tst_standby_rules.moc"
