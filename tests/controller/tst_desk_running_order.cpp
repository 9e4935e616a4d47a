/*
 * Drives a Desk through a project's running order and checks what ends up live, staged, held or
 * refused. Each test builds its own Show and, where something must be on air, writes the live
 * state directly instead of taking a clip. `advance` gets an offset and whether it runs
 * automatically; the two modes part when the next cue is absent, not ready or interactive. A cut
 * may finish on a later turn of the event loop, so its result is awaited with QTRY_COMPARE, while
 * holds and refusals are checked right after the call.
 */
#include "controller/DeskRig.h"

#include <QtTest>

namespace {

// Photos A, B and C in cues of those names; the photos decode at once.
struct Show {
    DeskRig rig;
    // Must stay below `rig`: members are initialised in the order declared, and this reference
    // binds to the Desk that the rig owns.
    Desk& desk = *rig.desk;
    Clip a, b, c;
    Cue cueA, cueB, cueC;

    // The order matters: B becomes the second clip and the second cue, and tests below reach it as
    // clips[1] and sequence()[1].
    Show() {
        a = photo("A");
        b = photo("B");
        c = photo("C");
        cueA = cueFor(a);
        cueB = cueFor(b);
        cueC = cueFor(c);
        setCues({cueA, cueB, cueC});
    }
    // Adds the clip to the project and writes a real picture at its path, so that a take finds a
    // file to decode.
    Clip photo(const QString& name) {
        const Clip clip = rig.add(Clip{.url = rig.file(name + ".jpg")});
        whitePicture().save(clip.url.toLocalFile());
        return clip;
    }
    static Cue cueFor(const Clip& clip) {
        Cue cue = Cue::made(clip);
        // The cue is named after its clip's title, which is why the messages below can quote it as
        // 「B」.
        cue.name = clip.title();
        return cue;
    }
    void setCues(const QList<Cue>& cues) {
        desk.library.modify([&](LibraryState& s) { s.projects.first().cues = cues; });
    }
    void setWraps(bool wraps) {
        desk.library.modify([&](LibraryState& s) { s.projects.first().wraps = wraps; });
    }
    // Puts the clip live under the cue, as a commit leaves it.
    void makeLive(const Clip& clip, const std::optional<Cue>& cue) {
        desk.liveProjectID = rig.projectID();
        desk.liveID = clip.id;
        desk.activeCue = cue;
        desk.still = whitePicture();
    }
};

}  // namespace

class DeskRunningOrderTest : public QObject {
    Q_OBJECT
  private slots:
    void advancingThroughCues_data() {
        QTest::addColumn<bool>("wraps");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("expected");  // "black", "none" or the cue cut next
        QTest::newRow("A +1, by hand") << false << false << "A" << 1 << "B";
        QTest::newRow("A +1, automatic") << false << true << "A" << 1 << "B";
        // The end of the order is where the modes differ: running off it automatically goes to
        // black, while a step by hand leaves the last item on screen.
        QTest::newRow("C +1, no wrap, automatic") << false << true << "C" << 1 << "black";
        QTest::newRow("C +1, no wrap, by hand") << false << false << "C" << 1 << "none";
        QTest::newRow("C +1, wraps, automatic") << true << true << "C" << 1 << "A";
        QTest::newRow("C +1, wraps, by hand") << true << false << "C" << 1 << "A";
        // Wrapping works backwards too: one step before the first cue is the last one.
        QTest::newRow("A -1, wraps, by hand") << true << false << "A" << -1 << "C";
        QTest::newRow("A -1, no wrap, by hand") << false << false << "A" << -1 << "none";
    }
    void advancingThroughCues() {
        QFETCH(bool, wraps);
        QFETCH(bool, automatic);
        QFETCH(QString, from);
        QFETCH(int, offset);
        QFETCH(QString, expected);
        Show show;
        show.setWraps(wraps);
        const QHash<QString, std::pair<Clip, Cue>> byName{
            {"A", {show.a, show.cueA}}, {"B", {show.b, show.cueB}}, {"C", {show.c, show.cueC}}};
        show.makeLive(byName[from].first, byName[from].second);
        show.desk.advance(offset, automatic);
        if (expected == "black") {
            QVERIFY(!show.desk.liveID.get() && !show.desk.activeCue.get());
            // What is remembered as finished is the id of the clip, not the cue itself.
            QCOMPARE(show.desk.finishedCue.get(), show.c.id);
        } else if (expected == "none") {
            QCOMPARE(show.desk.liveID.get(), byName[from].first.id);
            // A step by hand past either end is silent: no take starts and no message appears.
            QVERIFY(!show.desk.taking.get() && !show.desk.message.get() && !show.desk.finishedCue.get());
        } else {
            QTRY_COMPARE(show.desk.liveID.get(), byName[expected].first.id);
            // The cue must change together with the clip, since the following advance counts from
            // it.
            QCOMPARE(show.desk.activeCue.get(), byName[expected].second);
        }
    }

    void aMissingClipIsNotSkipped() {
        Show show;
        // The random clipID matches no clip in the project, so the cue cannot be resolved. C
        // behind it is ready, which would show up as the live clip if the missing cue were
        // skipped.
        const Cue missing{.clipID = QUuid::createUuid(), .name = "敬酒"};
        show.setCues({show.cueA, missing, show.cueC});
        show.makeLive(show.a, show.cueA);
        const QString sentence = QStringLiteral("「敬酒」未就绪，未跳过环节。");

        show.desk.advance(1, false);  // by hand: nothing changes on screen
        QCOMPARE(show.desk.message.get(), sentence);
        QVERIFY(!show.desk.paused.get() && !show.desk.ended.get() && !show.desk.taking.get());

        show.desk.advance(1, true);  // automatic: the live item holds
        QCOMPARE(show.desk.message.get(), sentence);
        QVERIFY(show.desk.paused.get() && show.desk.ended.get());
        QCOMPARE(show.desk.liveID.get(), show.a.id);
        QCOMPARE(show.desk.activeCue.get(), show.cueA);  // the next advance tries it again
    }

    void theHomeClipStandsIn_data() {
        // Three states on purpose: an absent setting behaves like true, and only an explicit false
        // keeps the home clip from standing in.
        QTest::addColumn<std::optional<bool>>("fallback");
        QTest::addColumn<bool>("homeIsLive");
        QTest::addColumn<bool>("standsIn");
        QTest::newRow("fallback absent") << std::optional<bool>() << false << true;
        QTest::newRow("fallback true") << std::optional<bool>(true) << false << true;
        QTest::newRow("fallback false") << std::optional<bool>(false) << false << false;
        // With home already on screen there is nothing to switch to, so the live item holds, just
        // as with the fallback turned off.
        QTest::newRow("the home clip is live") << std::optional<bool>() << true << false;
    }
    void theHomeClipStandsIn() {
        QFETCH(std::optional<bool>, fallback);
        QFETCH(bool, homeIsLive);
        QFETCH(bool, standsIn);
        Show show;
        const Clip logo = show.rig.add(Clip{.url = show.rig.file("logo.png"), .section = Shelf::couple});
        whitePicture().save(logo.url.toLocalFile());
        // The copy keeps B's id, so cueB still finds it. Its picture exists on disk as well, so it
        // is the placeholder flag alone that makes the cue not ready.
        Clip placeholder = show.b;
        placeholder.placeholder = true;
        show.desk.library.modify([&](LibraryState& s) {
            s.projects.first().clips[1] = placeholder;
            s.projects.first().homeID = logo.id;
            s.projects.first().fallback = fallback;
        });
        // Even with the home clip live, cueA stays active, so the next cue is B in every row.
        show.makeLive(homeIsLive ? logo : show.a, show.cueA);

        show.desk.advance(1, true);
        // The operator is told about B whether or not the home clip stands in.
        QCOMPARE(show.desk.message.get(), QStringLiteral("「B」未就绪，未跳过环节。"));
        if (standsIn) {
            QTRY_COMPARE(show.desk.liveID.get(), logo.id);
            QVERIFY(!show.desk.activeCue.get() && show.desk.resetHome.get());
        } else {
            QVERIFY(show.desk.paused.get() && show.desk.ended.get());
            QVERIFY(!show.desk.taking.get());
        }
    }

    // An automatic advance onto an interactive item only stages it: the live item is held as
    // paused and ended until the operator confirms the cut.
    void webPagesAndRaffleCuesWaitAtTheEndOfAnItem() {
        Show show;
        const Clip site = show.rig.add(Clip{.url = QUrl("https://example.com/"), .section = Shelf::web});
        const Cue web = Show::cueFor(site);
        show.setCues({show.cueA, web});
        show.makeLive(show.a, show.cueA);
        show.desk.advance(1, true);
        QCOMPARE(show.desk.message.get(), QStringLiteral("互动已待播，确认后切出。"));
        QVERIFY(show.desk.paused.get() && show.desk.ended.get());
        QVERIFY(show.desk.staged.get());
        QCOMPARE(show.desk.staged->value().clip.id, site.id);
        QCOMPARE(show.desk.liveID.get(), show.a.id);

        const Cue raffle{.name = "抽奖", .raffle = true};
        show.setCues({show.cueA, raffle});
        // Cleared so that the check after the second advance cannot pass on the web page staged by
        // the first.
        show.desk.staged = std::nullopt;
        show.desk.advance(1, true);
        QVERIFY(show.desk.staged.get());
        QCOMPARE(show.desk.staged->value().cue, raffle);
        // The raffle cue names no clip of the project, so the staged target carries a clip with
        // this fixed path instead.
        QCOMPARE(show.desk.staged->value().clip.url.toLocalFile(), QStringLiteral("/现场抽奖"));
    }

    void webPagesAreCutByHand() {
        Show show;
        const Clip site = show.rig.add(Clip{.url = QUrl("https://example.com/"), .section = Shelf::web});
        show.setCues({show.cueA, Show::cueFor(site)});
        show.makeLive(show.a, show.cueA);
        // By hand, the step already is the operator's decision, so the page goes on towards a cut
        // instead of being staged.
        show.desk.advance(1, false);
        QVERIFY(!show.desk.staged.get());
        QVERIFY(show.desk.inspection.get());  // the web check comes first, as for every cut of a page
        QCOMPARE(show.desk.inspection->value().clip.id, site.id);
    }

    void nothingMovesWhileADrawRolls() {
        Show show;
        show.makeLive(show.a, show.cueA);
        // A rolling draw blocks both modes. The automatic advance is dropped entirely: it does not
        // even mark the live item as ended.
        show.desk.raffleShow = RaffleShow{.phase = RaffleShow::Phase::rolling};
        show.desk.advance(1, false);
        show.desk.advance(1, true);
        QCOMPARE(show.desk.liveID.get(), show.a.id);
        QVERIFY(!show.desk.taking.get() && !show.desk.ended.get());
    }

    void theAlbumWrapsWithoutWraps() {
        Show show;
        show.setWraps(false);
        const Clip first = show.photo("p1");
        const Clip last = show.photo("p2");
        // Only p1 and p2 are moved to the album, so the photos of the cues take no part in its
        // order.
        show.desk.library.modify([&](LibraryState& s) {
            for (Clip& clip : s.projects.first().clips)
                if (clip.id == first.id || clip.id == last.id) clip.section = Shelf::album;
        });
        show.makeLive(last, std::nullopt);
        show.desk.albumRunning = true;
        // nextTarget only works out the step and cuts nothing. From p2, the last of two, one step
        // forward gives p1 although the project's own wrapping is off.
        const std::optional<Target> next = show.desk.nextTarget(1);
        QVERIFY(next);
        QCOMPARE(next->clip.id, first.id);
        QVERIFY(next->album);
    }

    // --- Editing the running order ----------------------------------------------
    void appendingCues() {
        Show show;
        const Clip photo = show.rig.add(Clip{.url = show.rig.file("婚纱.jpg"), .section = Shelf::album});
        const Clip site = show.rig.add(Clip{.url = QUrl("https://example.com/"), .section = Shelf::web});
        show.desk.appendCue(photo);
        QCOMPARE(show.desk.message.get(), QStringLiteral("已加入本场流程 · 婚纱"));
        show.desk.appendCue(site);
        const QList<Cue> cues = show.desk.project().sequence();
        QCOMPARE(cues.size(), 5);
        // A photo from the album shelf becomes an album cue that starts at this clip, whereas the
        // web page below gives a plain cue that keeps its shelf.
        QVERIFY(cues[3].album && cues[3].clipID == photo.id);
        QCOMPARE(cues[4].shelf, Shelf::web);
        QVERIFY(!cues[4].album && !cues[4].raffle && cues[4].note.isEmpty());

        Project fresh;
        show.desk.library.modify([&](LibraryState& s) {
            s.projects.append(fresh);
            // Cues go to the selected project, so after this line the append must land in the new
            // one and start its list with a single entry.
            s.selected = fresh.id;
        });
        show.desk.appendCue(photo);
        QCOMPARE(show.desk.project().cues->size(), 1);
    }

    void savingCuesKeepsTheLiveCue() {
        Show show;
        show.makeLive(show.b, show.cueB);
        // The new list lacks cueB, which is live, so the whole save is refused and the three old
        // cues stay. An empty list fails for the same reason.
        show.desk.saveCues({show.cueA, show.cueC});
        QCOMPARE(show.desk.message.get(), QStringLiteral("在播环节不能删除。"));
        QCOMPARE(show.desk.project().sequence().size(), 3);
        show.desk.saveCues({});
        QCOMPARE(show.desk.project().sequence().size(), 3);
        // Cleared so that the last check of this step proves the accepted save raised no message
        // of its own.
        show.desk.message = std::nullopt;
        // Reordering, and dropping cueA, are both fine as long as the live cue is still in the
        // list.
        show.desk.saveCues({show.cueC, show.cueB});
        QCOMPARE(show.desk.project().sequence(), (QList<Cue>{show.cueC, show.cueB}));
        QVERIFY(!show.desk.message.get());

        show.desk.liveProjectID = QUuid::createUuid();  // live elsewhere: saved unchecked
        show.desk.saveCues({show.cueA});
        QCOMPARE(show.desk.project().sequence(), QList<Cue>{show.cueA});
    }

    void theLiveEndMode() {
        Show show;
        show.makeLive(show.b, show.cueB);
        // With a cue live, the mode is written twice: into the project's cue and into the active
        // copy. If they differed, the item on air would not end as the running order says.
        show.desk.setLiveEnd(EndMode::black);
        QCOMPARE(show.desk.project().sequence()[1].end, EndMode::black);
        QCOMPARE(show.desk.activeCue->value().end, EndMode::black);
        QCOMPARE(show.desk.project().clips[1].end, EndMode::hold);  // the clip keeps its own
        QVERIFY(show.desk.imageDeadline);                           // a still ending black is timed

        show.desk.activeCue = std::nullopt;
        show.desk.resetHome = true;
        show.desk.setLiveEnd(EndMode::advance);
        QCOMPARE(show.desk.project().clips[1].end, EndMode::advance);
        QVERIFY(!show.desk.resetHome.get());
        // Reads the stored JSON back, which proves that the change reached the preferences and not
        // just the library in memory.
        const QVariant saved = show.rig.defaults.value(LibraryState::storeKey);
        QCOMPARE(LibraryState::fromJson(json::parse(saved.toByteArray())).projects.first().clips[1].end,
                 EndMode::advance);
    }
};

QTEST_GUILESS_MAIN(DeskRunningOrderTest)
#include "tst_desk_running_order.moc"
