/*
 * Checks the desk's edits to projects and clips: what is accepted, what reaches the store, and
 * what an edit does to a picture or film already on air. Each test drives a DeskRig whose settings
 * live in memory and whose clock moves by hand, so failed saves and passing time can be produced
 * at will. The usual path is an edit through the desk, a look at the library in memory, and a
 * second look at the stored bytes through stored(). Live, loading and rolling states are mostly
 * set directly on the desk's fields, without going through a real show.
 */
#include "controller/DeskRig.h"
#include "controller/EditRules.h"
#include "controller/SoundRules.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Lets std::optional<bool> serve as a column type of a test table. It has to stand outside any
// namespace and before the first use of the type in QFETCH or addColumn.
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
// What the operator reads when an edit was made in memory but could not be saved.
const QString diskFailure = QStringLiteral("资料库未能写入磁盘，请检查磁盘空间与权限。");

// The library as the store holds it now; none before the first save.
std::optional<LibraryState> stored(const MemoryPreferences& defaults) {
    // Decodes the saved bytes afresh and not the desk's own state, so a match proves that the edit
    // was written. An empty answer is used further down as proof that a refused edit saved
    // nothing.
    const QVariant bytes = defaults.value(LibraryState::storeKey);
    if (!bytes.isValid()) return std::nullopt;
    return LibraryState::fromJson(json::parse(bytes.toByteArray()));
}

}  // namespace

class DeskEditingTest : public QObject {
    Q_OBJECT
  private slots:
    // --- Publish and store ------------------------------------------------------
    void everyEditIsStoredWhole() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        QVERIFY(!stored(rig.defaults));
        desk.setWrap(false);
        QCOMPARE(stored(rig.defaults)->projects.first().wraps, false);
        QVERIFY(desk.mutateProject([](Project& p) { p.venue = "花园厅"; }));
        QCOMPARE(stored(rig.defaults)->projects.first().venue, QStringLiteral("花园厅"));
        QVERIFY(!desk.message.get());
    }

    void aFailedStoreIsToldToTheOperator() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        // From here on saving fails. mutateProject then answers false, which means "not stored"
        // and not "not changed": the new name is already in the library.
        rig.defaults.failSync = true;
        QVERIFY(!desk.mutateProject([](Project& p) { p.name = "新名字"; }));
        QCOMPARE(desk.message.get(), diskFailure);
        QCOMPARE(desk.project().name, QStringLiteral("新名字"));  // published all the same

        // select() clears the message, but not the sentence of its own failed store.
        desk.select(rig.projectID());
        QCOMPARE(desk.message.get(), diskFailure);
        rig.defaults.failSync = false;
        // With a working store the same call saves again and the old failure sentence goes away.
        desk.select(rig.projectID());
        QVERIFY(!desk.message.get());
    }

    void numbersThatAreNotFiniteAreRefused() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip clip = rig.add(Clip{.url = rig.file("a.jpg")});
        // Each attempt starts again from the good clip, so just one field is bad at a time.
        Clip broken = clip;
        broken.seconds = notANumber;
        desk.update(broken, rig.projectID());
        QCOMPARE(desk.message.get(), notFiniteSentence);
        // The clip keeps its default of 5 seconds; the refused value replaced nothing.
        QCOMPARE(desk.project().clips.first().seconds, 5.0);
        broken = clip;
        broken.layout.width = std::numeric_limits<double>::infinity();
        desk.update(broken, rig.projectID());
        QCOMPARE(desk.project().clips.first().layout, Placement{});
        broken = clip;
        broken.volume = notANumber;
        desk.update(broken, rig.projectID());
        QVERIFY(!desk.project().clips.first().volume);

        // The refusals above left the same sentence behind. Without clearing it, the next
        // comparison would hold even if albumPrefs said nothing.
        desk.message = std::nullopt;
        // Only the seconds are bad, yet the valid blur setting must be refused with them: an edit
        // is taken whole or not at all.
        desk.albumPrefs(notANumber, true);
        QCOMPARE(desk.message.get(), notFiniteSentence);
        QVERIFY(!desk.project().albumSeconds && !desk.project().blurFill);
        // mutateProject accepts arbitrary changes, so the refusal has to cover the project's own
        // numbers, such as the ratio, and those inside its clips, such as the start.
        QVERIFY(!desk.mutateProject([](Project& p) { p.ratio = notANumber; }));
        QVERIFY(!desk.project().ratio);
        QVERIFY(!desk.mutateProject([](Project& p) { p.clips.first().start = notANumber; }));
        QCOMPARE(desk.project().clips.first().start, 0.0);

        // Nothing poisoned the library: the next edit stores.
        desk.message = std::nullopt;
        desk.setWrap(false);
        QVERIFY(!desk.message.get());
        QCOMPARE(stored(rig.defaults)->projects.first().wraps, false);
    }

    // --- Projects ---------------------------------------------------------------
    void selectClearsTheStandbyAndIsRefusedWhileAnotherDraws() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const QUuid first = rig.projectID();
        // Added directly to the library, without a save or a change of selection.
        desk.library.modify([](LibraryState& s) { s.projects.append(Project{.name = "B"}); });
        const QUuid second = desk.library->projects.last().id;

        // Leftovers of the previous selection: a standby, an authorized project and a message. A
        // successful select() must drop all three, so that nothing prepared for one project
        // carries over into another.
        desk.staged = Target{.project = first};
        desk.authorizedProject = second;
        desk.message = QStringLiteral("旧消息");
        desk.select(second);
        QCOMPARE(desk.library->selected, second);
        QVERIFY(!desk.staged.get() && !desk.authorizedProject && !desk.message.get());
        QCOMPARE(stored(rig.defaults)->selected, second);

        // Now the second project draws. Leaving it is refused until the round is revealed, and the
        // selection stays where it was.
        desk.liveProjectID = second;
        desk.raffleShow = RaffleShow{.phase = RaffleShow::Phase::rolling};
        desk.select(first);
        QCOMPARE(desk.message.get(), QStringLiteral("请先停止并揭晓本轮抽奖。"));
        QCOMPARE(desk.library->selected, second);
        desk.select(second);  // the live project itself may be selected while it draws
        QVERIFY(!desk.message.get());

        // An id that no project has leaves the selection unchanged.
        desk.select(QUuid::createUuid());
        QCOMPARE(desk.library->selected, second);
    }

    void creatingAndRenamingProjects() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        desk.staged = Target{.project = rig.projectID()};
        // The spaces and the line break around the name are trimmed before it is used.
        desk.nameProject(QStringLiteral("  王陈婚礼\n"), true);
        // A reference into the library's list, so it is read only before the next edit.
        const Project& made = desk.library->projects.last();
        QCOMPARE(made.name, QStringLiteral("王陈婚礼"));
        QVERIFY(made.wraps && made.clips.isEmpty());
        QCOMPARE(desk.library->selected, made.id);
        QVERIFY(!desk.staged.get() && !desk.message.get());
        QCOMPARE(stored(rig.defaults)->projects.size(), 2);

        // Nothing is left of this name after trimming, so the rename is ignored and the old name
        // stays.
        desk.nameProject(QStringLiteral("   "), false);
        QCOMPARE(desk.project().name, QStringLiteral("王陈婚礼"));
        desk.nameProject(QStringLiteral("改名"), false);
        QCOMPARE(stored(rig.defaults)->projects.last().name, QStringLiteral("改名"));

        // No project selected: the console shows the first, the rename changes nothing.
        desk.library.modify([](LibraryState& s) { s.selected = QUuid::createUuid(); });
        desk.nameProject(QStringLiteral("别的"), false);
        // Neither the first project, shown as a fallback, nor the one selected before may take the
        // name.
        QVERIFY(desk.library->projects.first().name != QStringLiteral("别的"));
        QCOMPARE(desk.library->projects.last().name, QStringLiteral("改名"));
    }

    void aProjectCreatedWhileADrawRollsIsStoredAtOnce() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const QUuid live = rig.projectID();
        desk.liveProjectID = QUuid::createUuid();  // another project draws
        desk.raffleShow = RaffleShow{.phase = RaffleShow::Phase::rolling};
        desk.nameProject(QStringLiteral("下一场"), true);
        // Creating a project normally selects it, but the switch is refused while another project
        // draws. The creation itself still counts and must be in the store, or the new project
        // would be lost if the program ended now.
        QCOMPARE(desk.library->selected, live);
        QCOMPARE(desk.message.get(), QStringLiteral("请先停止并揭晓本轮抽奖。"));
        const std::optional<LibraryState> saved = stored(rig.defaults);
        QVERIFY(saved);
        QCOMPARE(saved->projects.size(), 2);
        QCOMPARE(saved->projects.last().name, QStringLiteral("下一场"));
    }

    // --- Clips ------------------------------------------------------------------
    void fileOfWhatIsOnAirIsKept() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip a = rig.add(Clip{.url = rig.file("a.jpg")});
        const Clip b = rig.add(Clip{.url = rig.file("b.jpg")});
        const Clip c = rig.add(Clip{.url = rig.file("c.jpg")});
        // One clip in each state: `a` on air, `b` loading, `c` merely on standby.
        makeLive(desk, a);
        desk.pendingClip = b.id;
        desk.staged = Target{.project = rig.projectID(), .clip = c};
        // The answer tells whether the library took the clip: live and loading refuse.
        QList<bool> stored;
        // The loop works on copies, so a, b and c keep their original files for the comparisons
        // below. The list named `stored` hides the function of that name in this test.
        for (Clip clip : {a, b, c}) {
            clip.url = rig.file("new.jpg");
            desk.message = std::nullopt;
            stored << desk.update(clip, rig.projectID());
        }
        QCOMPARE(stored, (QList<bool>{false, false, true}));
        QCOMPARE(desk.project().clips[0].url, a.url);
        QCOMPARE(desk.project().clips[1].url, b.url);
        QCOMPARE(desk.project().clips[2].url, rig.file("new.jpg"));  // on standby only: allowed
        // The file is unchanged here, so the edit is allowed even though the clip is on air. The
        // new volume must also reach the player at once; 0.25 is exact in a float, so it can be
        // compared directly.
        Clip relabelled = a;
        relabelled.label = "主画面";
        relabelled.volume = 0.25;
        desk.update(relabelled, rig.projectID());
        QCOMPARE(desk.project().clips[0].label, QStringLiteral("主画面"));
        QCOMPARE(desk.player.volume(), 0.25f);
        desk.message = std::nullopt;
        Clip moved = b;
        moved.url = rig.file("other.jpg");
        desk.update(moved, rig.projectID());
        QCOMPARE(desk.message.get(), QStringLiteral("在播或加载中的素材不能替换。"));
    }

    void updateTellsWhetherItStored() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        Clip clip = rig.add(Clip{.url = rig.file("a.jpg")});
        clip.seconds = 8;
        QVERIFY(desk.update(clip, rig.projectID()));
        // The answer is false for a project that does not exist, for a clip the project does not
        // hold, for a number that is not finite and for a save that fails.
        QVERIFY(!desk.update(clip, QUuid::createUuid()));
        QVERIFY(!desk.update(Clip{.url = rig.file("b.jpg")}, rig.projectID()));
        clip.seconds = std::nan("");
        QVERIFY(!desk.update(clip, rig.projectID()));
        clip.seconds = 9;
        rig.defaults.failSync = true;
        QVERIFY(!desk.update(clip, rig.projectID()));
    }

    void mutedOfTheLiveVideo_data() {
        QTest::addColumn<std::optional<bool>>("before");
        QTest::addColumn<std::optional<bool>>("after");
        QTest::addColumn<bool>("wasPaused");
        QTest::addColumn<QString>("expected");  // "hold", "silent" or "none"
        using B = std::optional<bool>;
        // The rows follow one rule: a change to true goes on with the silent picture, a change to
        // false or to absent holds the film, and an unchanged value does nothing. Absent and false
        // count as different values, which is why the first row holds.
        QTest::newRow("absent to false holds") << B() << B(false) << false << "hold";
        QTest::newRow("true to absent holds") << B(true) << B() << false << "hold";
        QTest::newRow("absent to true goes on silently") << B() << B(true) << false << "silent";
        QTest::newRow("false to true, paused, stays paused") << B(false) << B(true) << true << "silent";
        QTest::newRow("absent to absent") << B() << B() << false << "none";
        QTest::newRow("false to false") << B(false) << B(false) << false << "none";
    }
    void mutedOfTheLiveVideo() {
        QFETCH(std::optional<bool>, before);
        QFETCH(std::optional<bool>, after);
        QFETCH(bool, wasPaused);
        QFETCH(QString, expected);
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip film = rig.add(Clip{.url = rig.file("film.mp4"), .muted = before});
        makeLive(desk, film);
        // The film comes as two files, one full and one with the picture alone, so that muting can
        // be done by changing the file.
        const auto loaded = std::make_shared<const PreparedMovie>(
            QUrl::fromLocalFile("/m/full.mp4"), QUrl::fromLocalFile("/m/picture.mp4"), true, 30, QTransform());
        desk.movie = loaded;
        // Starts with the full file, playing or paused as the row asks.
        desk.install(loaded->full, !wasPaused, false);
        // Both fields start at values that reveal a change: a hold must set soundHold, going
        // silent must clear pictureOnly, and an edit without effect must leave both as they are.
        desk.soundHold = std::nullopt;
        desk.pictureOnly = true;
        // Kept to tell whether the edit put a new item into the player, since a new item
        // interrupts playback.
        const MediaPlayer::Item item = desk.player.currentItem();

        Clip edited = film;
        edited.muted = after;
        desk.update(edited, rig.projectID());
        QCOMPARE(desk.project().clips.first().muted, after);
        if (expected == "hold") {
            // Sound that has just been allowed does not burst out: the film stops, muted.
            QCOMPARE(desk.soundHold.get(), SoundText::unmuted);
            QVERIFY(desk.paused.get() && desk.player.isMuted());
        } else if (expected == "silent") {
            QVERIFY(!desk.soundHold.get() && !desk.pictureOnly.get());
            // The picture file replaces the full one as a new item, and the film stays paused or
            // playing as it was before.
            QCOMPARE(desk.player.currentSource()->url, loaded->picture);
            QVERIFY(desk.player.currentItem() != item);
            QCOMPARE(desk.paused.get(), wasPaused);
        } else {
            QCOMPARE(desk.player.currentItem(), item);
            QVERIFY(!desk.soundHold.get() && desk.pictureOnly.get());
        }
    }

    void timingOfTheLiveStillReArmsItsDwell() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip still = rig.add(Clip{.url = rig.file("s.jpg"), .end = EndMode::black, .seconds = 5});
        const Clip other = rig.add(Clip{.url = rig.file("o.jpg"), .end = EndMode::black});
        makeLive(desk, still);
        desk.still = whitePicture();
        // Arms the deadline of the still from its 5 seconds.
        desk.scheduleImage();
        rig.clock.advance(2);
        Clip longer = still;
        longer.seconds = 20;
        desk.update(longer, rig.projectID());
        // The new time counts from the edit and not from when the still appeared: shown at 0 and
        // edited at 2, it now ends at 22, not at 20.
        QCOMPARE(*desk.imageDeadline, rig.clock.now() + 20);

        Clip otherLonger = other;
        otherLonger.seconds = 60;
        desk.update(otherLonger, rig.projectID());  // not live: only stored
        QCOMPARE(*desk.imageDeadline, rig.clock.now() + 20);

        rig.clock.advance(1);
        Clip held = longer;
        // A still that holds has no end, so the armed deadline must go, or it would still take the
        // picture away.
        held.end = EndMode::hold;  // no longer timed
        desk.update(held, rig.projectID());
        QVERIFY(!desk.imageDeadline);
    }

    void endModesOnlyWhereTheyMeanSomething() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip photo = rig.add(Clip{.url = rig.file("p.jpg")});
        const Clip site = rig.add(Clip{.url = QUrl("https://example.com/"), .section = Shelf::web});
        desk.setEndMode(EndMode::hold, photo.id, rig.projectID());
        desk.setEndMode(EndMode::black, site.id, rig.projectID());
        desk.setEndMode(EndMode::black, QUuid::createUuid(), rig.projectID());
        // rig.add does not save, so an empty store shows that none of the three calls above
        // changed anything.
        QVERIFY(!stored(rig.defaults));
        desk.setEndMode(EndMode::advance, photo.id, rig.projectID());
        QCOMPARE(stored(rig.defaults)->projects.first().clips.first().end, EndMode::advance);
    }

    void moveWithinTheShelf() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        // The film lies between the two album pictures in the project's list but belongs to
        // another shelf.
        const Clip a = rig.add(Clip{.url = rig.file("1.jpg"), .section = Shelf::album});
        const Clip film = rig.add(Clip{.url = rig.file("f.mp4")});
        const Clip b = rig.add(Clip{.url = rig.file("2.jpg"), .section = Shelf::album});
        // The first picture cannot move up nor the last one down; such a move does not even save.
        desk.move(a, -1);
        desk.move(b, 1);
        QVERIFY(!stored(rig.defaults));
        // One step counts within the shelf: `a` changes places with `b`, from position 0 to 2, and
        // the film keeps position 1.
        desk.move(a, 1);
        const QList<Clip> clips = stored(rig.defaults)->projects.first().clips;
        QCOMPARE(clips[0].id, b.id);
        QCOMPARE(clips[1].id, film.id);
        QCOMPARE(clips[2].id, a.id);
    }
};

// A core application is enough for these tests; the moc output below belongs to the class defined
// above.
QTEST_GUILESS_MAIN(DeskEditingTest)
#include "tst_desk_editing.moc"
