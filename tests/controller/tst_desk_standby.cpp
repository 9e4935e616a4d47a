/*
 * Builds a Desk on a fresh DeskRig in every test, puts targets on standby with queue, chooseTarget
 * or restorePoint, cuts with take or play, and reads the result back from staged, liveID,
 * liveProjectID and message. Picture and movie cuts finish later on the event loop, so those tests
 * wait for liveID with QTRY_COMPARE before they read anything else. A refused cut has nothing to
 * wait for, so it is read at once or after settle(), and is told by its StandbyText sentence or by
 * the live fields not having moved. Targets carry clips and cues by value, which lets a test edit
 * the library behind a target that is already on standby.
 */
#include "controller/DeskRig.h"
#include "controller/MovieMaker.h"
#include "controller/StandbyRules.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Gives queued calls, and the calls those queue in turn, up to six turns of the event loop. It
// does not wait for time to pass or for other threads, so work that decodes elsewhere needs
// QTRY_COMPARE or qWait as well.
void settle() {
    for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
}

}  // namespace

// Standby and cut on a controller over fakes.
class DeskStandbyTest : public QObject {
    Q_OBJECT

    // A photo file, as a clip of the selected project.
    static Clip photo(DeskRig& rig, const QString& name) {
        // Real pixels go to disk because a cut to a photo decodes the file. save() picks the
        // format from the suffix of the name, so "p.png" gives a PNG and "a.jpg" a JPEG.
        QImage image(32, 18, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QString path = rig.dir.filePath(name);
        image.save(path);
        return rig.add(Clip{.url = QUrl::fromLocalFile(path)});
    }
    // A second wedding with a live photo of its own.
    static QUuid otherWeddingLive(DeskRig& rig) {
        // The project is appended without touching the selection, so the rig's own project stays
        // selected while this one is live. The live fields are written directly and no cut runs,
        // so the picture's path need not exist.
        const Project other{.name = QStringLiteral("另一场"),
                            .clips = {Clip{.url = QUrl::fromLocalFile("/elsewhere.jpg")}}};
        rig.desk->library.modify([&](LibraryState& s) { s.projects.append(other); });
        rig.desk->liveProjectID = other.id;
        rig.desk->liveID = other.clips[0].id;
        return other.id;
    }
    // Edits the selected project only; when no project has the selected id, nothing is added. The
    // new cue goes after whatever sequence() returns, and the result is stored in cues.
    static void addCue(DeskRig& rig, const Cue& cue) {
        rig.desk->library.modify([&](LibraryState& s) {
            for (Project& p : s.projects)
                if (p.id == s.selected) p.cues = p.sequence() << cue;
        });
    }

    // Writes `bytes` over the file in place, padded with zeros to `size`,
    // keeping its file number and giving it a fixed modification time: to the
    // caches it stays the same file, so only a cut served from them still
    // shows the old content.
    static bool overwriteInPlace(const QString& path, QByteArray bytes, qint64 size) {
        QFile file(path);
        // The same instant on every call, so a file written twice shows equal modification times
        // both times.
        const QDateTime modified = QDateTime::fromSecsSinceEpoch(1700000000);
        // ReadWrite opens without truncating, where WriteOnly would empty the file first. A file
        // already longer than size would keep its old tail, so callers pass at least the present
        // length. Bytes longer than size are turned down here, since the padding below would come
        // out negative.
        if (bytes.size() > size || !file.open(QIODevice::ReadWrite)) return false;
        // With 900 bytes and a size of 1000, 100 zero bytes are added, and the length on disk is
        // the same for either content.
        bytes.append(QByteArray(size - bytes.size(), '\0'));
        file.seek(0);
        const bool written = file.write(bytes) == size && file.flush();
        // The time is set after the flush, because a later write would move it again, and while
        // the file is still open, which setFileTime needs.
        return written && file.setFileTime(modified, QFileDevice::FileModificationTime);
    }
    // A file that cannot be opened gives an empty array, the same as an empty file.
    static QByteArray contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

  private slots:
    // What is put on standby is prepared there and then: the cut finds the
    // photo decoded and the movie loaded in the caches.
    void standbyWarmsUpTheCutsMaterial() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        QImage image(32, 18, QImage::Format_RGB32);
        image.fill(Qt::red);
        // BMP pixels are stored uncompressed, so the red and the blue picture take the same number
        // of bytes and the later swap keeps the file's size.
        const QString still = rig.dir.filePath("still.bmp");
        QVERIFY(image.save(still));
        // Writes the file's own bytes back, only to give it the set modification time before the
        // controller first reads it. Without this the swap below would change the time and the
        // caches could tell the files apart.
        QVERIFY(overwriteInPlace(still, contents(still), QFileInfo(still).size()));
        image.fill(Qt::blue);
        QBuffer blue;
        blue.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&blue, "BMP"));
        const Clip photo = rig.add(Clip{.url = QUrl::fromLocalFile(still)});

        const QString movie = rig.dir.filePath("movie.mp4"), longer = rig.dir.filePath("longer.mp4");
        QVERIFY(makeMovie(movie, "blue", 2, false));
        QVERIFY(makeMovie(longer, "yellow", 3, false));
        // The two movies encode to different lengths. Both are padded to the longer one, so that
        // replacing one with the other leaves the size unchanged.
        const qint64 size = std::max(QFileInfo(movie).size(), QFileInfo(longer).size());
        QVERIFY(overwriteInPlace(movie, contents(movie), size) && overwriteInPlace(longer, contents(longer), size));
        const Clip film = rig.add(Clip{.url = QUrl::fromLocalFile(movie)});

        // One at a time, with a wait after each: a target replaced on standby before the event
        // loop turns is never warmed up, so queueing both in a row would prepare the film alone.
        for (const Clip& clip : {photo, film}) {
            desk.queue(Target{.project = rig.projectID(), .clip = clip});
            settle();
            QTest::qWait(500);  // the warm-up decodes on the stores' threads
        }
        // From here on the disk holds a blue picture and a three second movie, while size and
        // modification time are as they were at the warm-up.
        QVERIFY(overwriteInPlace(still, blue.data(), QFileInfo(still).size()));
        QVERIFY(overwriteInPlace(movie, contents(longer), size));

        desk.take(Target{.project = rig.projectID(), .clip = photo});
        QTRY_COMPARE(desk.liveID.get(), std::optional(photo.id));
        // Red is what the warm-up decoded; blue would mean that the cut had read the file again.
        QCOMPARE(desk.still->pixelColor(0, 0), QColor(Qt::red));
        desk.take(Target{.project = rig.projectID(), .clip = film});
        QTRY_COMPARE_WITH_TIMEOUT(desk.liveID.get(), std::optional(film.id), 10000);
        // The warmed-up movie lasts 2 seconds and the one now on disk 3, so a reload would be off
        // by about 1 and miss the 0.1 tolerance.
        QVERIFY2(std::abs(desk.duration - 2) < 0.1, qPrintable(QString::number(desk.duration)));
    }

    // A take clears the standby only when it is for the same clip through the same cue.
    void aTakeClearsOnlyItsOwnStandby_data() {
        QTest::addColumn<bool>("sameCue");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("the same clip through its cue") << true << true;
        QTest::newRow("the same clip without the cue") << false << false;
    }
    void aTakeClearsOnlyItsOwnStandby() {
        QFETCH(bool, sameCue);
        QFETCH(bool, cleared);
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip clip = photo(rig, "p.png");
        const Cue cue{.clipID = clip.id, .name = QStringLiteral("开场")};
        addCue(rig, cue);
        desk.queue(Target{.project = rig.projectID(), .clip = clip, .cue = cue});
        // In the second row the options carry no cue while the standby has one. The clip still
        // goes live, but the target on standby counts as another one and stays.
        desk.play(clip, rig.projectID(), PlayOptions{.cue = sameCue ? std::optional(cue) : std::nullopt});
        QTRY_COMPARE(desk.liveID.get(), std::optional(clip.id));
        QCOMPARE(!desk.staged.get(), cleared);
    }

    // Safe mode × another wedding live × authorised: standby or cut.
    void choice_data() {
        // The rows add up to one rule: a chosen target is cut only when safe mode is off and
        // either no other wedding is live or the takeover was authorised. Everything else lands on
        // standby, and authorisation does not outweigh safe mode.
        QTest::addColumn<bool>("safeMode");
        QTest::addColumn<bool>("otherLive");
        QTest::addColumn<bool>("authorised");
        QTest::addColumn<bool>("cut");
        QTest::newRow("quick, alone") << false << false << false << true;
        QTest::newRow("quick, other live") << false << true << false << false;
        QTest::newRow("quick, other live, authorised") << false << true << true << true;
        QTest::newRow("safe, alone") << true << false << false << false;
        QTest::newRow("safe, other live, authorised") << true << true << true << false;
    }
    void choice() {
        QFETCH(bool, safeMode);
        QFETCH(bool, otherLive);
        QFETCH(bool, authorised);
        QFETCH(bool, cut);
        DeskRig rig;
        Desk& desk = *rig.desk;
        // Set before anything is chosen, because a write to safeMode can clear the standby.
        desk.safeMode = safeMode;
        const Clip clip = photo(rig, "a.jpg");
        if (otherLive) otherWeddingLive(rig);
        if (authorised) {
            // The spy starts after the set-up writes, which announce changes of their own, so the
            // count of 1 belongs to the authorisation alone.
            QSignalSpy announced(&desk, &Desk::changed);
            desk.authorizeTakeOver();
            QCOMPARE(announced.count(), 1);
        }
        // Another live project is foreign only until the takeover is authorised; the live fields
        // themselves do not change with that.
        QCOMPARE(desk.foreign(), otherLive && !authorised);

        const Target target{.project = rig.projectID(), .clip = clip};
        desk.chooseTarget(target);
        if (cut) QTRY_COMPARE(desk.liveID.get(), std::optional(clip.id));
        // In the rows that expect a standby, this gives a wrongly started cut its turns before the
        // checks below.
        settle();
        // An empty liveID compares unequal to the clip's id, so this also holds when nothing is
        // live.
        QCOMPARE(desk.liveID.get() == clip.id, cut);
        QCOMPARE(desk.staged.get().has_value(), !cut);
        if (cut) {
            QCOMPARE(desk.liveProjectID, rig.projectID());
            QVERIFY(!desk.authorizedProject);  // used up by the commit
        }
    }

    // take() keeps the guard that choice() shows for chooseTarget(): without authorisation it says
    // why and leaves the other project live.
    void foreignCutIsRefused() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip clip = photo(rig, "a.jpg");
        const QUuid other = otherWeddingLive(rig);
        desk.take(Target{.project = rig.projectID(), .clip = clip});
        settle();
        QCOMPARE(desk.message.get(), StandbyText::otherWedding);
        QCOMPARE(desk.liveProjectID, other);
    }

    // The cut checks the target against the library again.
    void staleTargets_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("cut");
        // Each row edits one thing after the target was queued. The cue's name and the clip's url
        // count as part of what was put on standby, so changing them refuses the cut; the clip's
        // label does not.
        QTest::newRow("cue renamed") << "cue" << StandbyText::staleCue << false;
        QTest::newRow("clip relinked") << "url" << StandbyText::staleClip << false;
        QTest::newRow("label edited") << "label" << QString() << true;
    }
    void staleTargets() {
        QFETCH(QString, edit);
        DeskRig rig;
        Desk& desk = *rig.desk;
        Clip clip = photo(rig, "a.jpg");
        Cue cue = Cue::made(clip);
        cue.clipID = clip.id;
        addCue(rig, cue);
        const Target target{.project = rig.projectID(), .clip = clip, .cue = cue};
        // The target keeps the clip and cue as they were at this moment, so the library edit below
        // leaves it with old values for take() to compare.
        desk.queue(target);
        const QUrl relinked = rig.file("b.jpg");
        desk.library.modify([&](LibraryState& s) {
            Project& p = s.projects.front();
            if (edit == "cue") (*p.cues)[0].name = QStringLiteral("改名");
            if (edit == "url") p.clips[0].url = relinked;
            if (edit == "label") p.clips[0].label = QStringLiteral("新标题");
        });
        desk.take(target);
        QFETCH(bool, cut);
        if (cut) QTRY_COMPARE(desk.liveID.get(), std::optional(clip.id));
        settle();
        QCOMPARE(desk.liveID.get() == clip.id, cut);
        // No message at all is read as an empty string, which is what the row with the successful
        // cut expects.
        QTEST(desk.message->value_or(QString()), "message");
        QVERIFY(!desk.staged.get());                      // refused or committed, the standby is gone
        if (cut) QCOMPARE(desk.live()->label, cue.name);  // the cue's name wins; the edited clip plays
        if (cut) QCOMPARE(desk.project().clips[0].label, QStringLiteral("新标题"));
    }

    // queue() sets the standby at once but starts the preparation from the event loop, so only the
    // target still on standby by then is prepared.
    void queueWarmsUpOnALaterTurn() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip deck = rig.add(Clip{.url = rig.file("d.pdf"), .section = Shelf::slides});
        const Clip page = rig.add(Clip{.url = QUrl("https://example.org/"), .section = Shelf::web});
        const Clip still = photo(rig, "p.jpg");
        const Clip placeholder = rig.add(Clip{.url = rig.file("cut.mp4"), .placeholder = true});

        // Replaced at once: the first warm-up never starts.
        desk.queue(Target{.project = rig.projectID(), .clip = deck});
        desk.queue(Target{.project = rig.projectID(), .clip = page});
        settle();
        // No conversion means the deck's warm-up was dropped, while the page that replaced it has
        // been opened in the pool.
        QCOMPARE(rig.slides->conversions, 0);
        QVERIFY(rig.web->pages.contains(page.id));
        QCOMPARE(desk.staged->value().clip.id, page.id);

        // The same deck as before, now left in place over a settle(), so its conversion does run
        // and the count goes from 0 to 1.
        desk.queue(Target{.project = rig.projectID(), .clip = deck});
        settle();
        QCOMPARE(rig.slides->conversions, 1);
        QVERIFY(desk.slideLoads->contains(deck.url));

        // A placeholder or a raffle cue waits on standby without any warm-up.
        desk.queue(Target{.project = rig.projectID(), .clip = placeholder});
        desk.queue(Target{.project = rig.projectID(), .clip = still, .cue = Cue{.raffle = true}});
        settle();
        QCOMPARE(desk.staged->value().clip.id, still.id);
        // Still the one conversion from the deck above.
        QCOMPARE(rig.slides->conversions, 1);
    }

    // While the draw is rolling both calls are refused, each with a sentence of its own. A refused
    // queue() must leave the earlier standby alone, so a is still staged after b was turned down.
    void queueWhileDrawingKeepsTheStandby() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip a = photo(rig, "a.jpg");
        const Clip b = photo(rig, "b.jpg");
        desk.queue(Target{.project = rig.projectID(), .clip = a});
        desk.raffleShow = RaffleShow{.phase = RaffleShow::Phase::rolling};
        desk.queue(Target{.project = rig.projectID(), .clip = b});
        QCOMPARE(desk.message.get(), StandbyText::revealFirst);
        QCOMPARE(desk.staged->value().clip.id, a.id);
        desk.take(Target{.project = rig.projectID(), .clip = b});
        QCOMPARE(desk.message.get(), StandbyText::drawing);
    }

    // Taking a web clip that is not live opens an inspection of the target instead of cutting: the
    // standby stays and nothing is pending until the page has been approved.
    void webClipsGoToTheCheck() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip page = rig.add(Clip{.url = QUrl("https://example.org/"), .section = Shelf::web});
        const Target target{.project = rig.projectID(), .clip = page};
        desk.queue(target);
        desk.take(target);
        QCOMPARE(desk.inspection->value().id, target.id);
        QVERIFY(desk.staged.get());
        QVERIFY(!desk.pending());

        // The page is marked live by hand. Taking it again now needs no inspection: the sentence
        // says it is already up, and the standby is cleared.
        desk.liveProjectID = rig.projectID();
        desk.liveID = page.id;
        desk.take(target);
        QCOMPARE(desk.message.get(), StandbyText::webLive);
        QVERIFY(!desk.staged.get());
    }

    void raffleCue() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Cue raffle{.name = QStringLiteral("抽奖"), .raffle = true};
        addCue(rig, raffle);
        // The target has a cue and no clip to load, so the take is complete when the call returns
        // and the checks need no wait.
        const Target target{.project = rig.projectID(), .cue = raffle};
        desk.queue(target);
        desk.take(target);
        QVERIFY(desk.raffleShow.get());
        QCOMPARE(desk.raffleShow->value().phase, RaffleShow::Phase::ready);
        QCOMPARE(desk.activeCue.get(), raffle);
        QCOMPARE(desk.liveProjectID, rig.projectID());
        QVERIFY(!desk.staged.get());
        // The take also stores a resume point. It names the cue and leaves the clip empty, so a
        // restart does not look for a clip that never was.
        const ResumePoint written = ResumePoint::fromJson(json::parse(rig.defaults.value("resume22").toByteArray()));
        QCOMPARE(written.cue, raffle.id);
        QVERIFY(!written.clip);

        // A raffle cue of a project that is not the selected one.
        const Project other{.name = QStringLiteral("另一场"), .cues = QList<Cue>{raffle}};
        desk.library.modify([&](LibraryState& s) { s.projects.append(other); });
        const Target elsewhere{.project = other.id, .cue = raffle};
        // The other project is now live while the rig's is still selected. This take is refused
        // and keeps its standby, where the one above cleared it.
        desk.liveProjectID = other.id;
        desk.queue(elsewhere);
        desk.take(elsewhere);
        QCOMPARE(desk.message.get(), StandbyText::backToLive);
        QVERIFY(desk.staged.get());
    }

    // A fresh id matches no project in the library. Unlike the other refusals, this one leaves no
    // sentence behind.
    void goneProjectDoesNothing() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip clip = photo(rig, "a.jpg");
        desk.take(Target{.project = QUuid::createUuid(), .clip = clip});
        settle();
        QVERIFY(!desk.message.get() && !desk.liveID.get());
    }

    // The point of the previous run is offered, however often and whatever was cut since.
    void restoringTwiceGivesTheSamePoint() {
        Clip clip{.url = QUrl::fromLocalFile("/show/a.jpg")};
        Cue cue = Cue::made(clip);
        cue.clipID = clip.id;
        QUuid project;
        // The callback fills the preferences before the controller reads them. It also sets
        // project through the captured reference, so that variable is declared ahead of the rig
        // and holds the id once the rig is built.
        DeskRig rig([&](MemoryPreferences& p) {
            LibraryState state = LibraryState::load(p);
            state.projects.front().clips = {clip};
            state.projects.front().cues = QList<Cue>{cue};
            project = state.projects.front().id;
            (void)state.save(p);
            p.setValue("resume22",
                       json::dump(ResumePoint{.project = project, .clip = clip.id, .cue = cue.id, .page = 2}.toJson()));
        });
        Desk& desk = *rig.desk;
        const Clip later = photo(rig, "later.jpg");
        desk.restorePoint();
        // Copied out, because the take and the second restore below both change what is staged.
        const Target first = *desk.staged.get();
        desk.take(Target{.project = project, .clip = later});
        QTRY_COMPARE(desk.liveID.get(), std::optional(later.id));  // writes a new "resume22"
        desk.restorePoint();
        const Target second = *desk.staged.get();
        QCOMPARE(desk.message.get(), StandbyText::restored);
        for (const Target& t : {first, second}) {
            QCOMPARE(t.clip.id, clip.id);
            QCOMPARE(t.cue, cue);
            QCOMPARE(t.page, 2);
            QCOMPARE(t.project, project);
        }
        // The store now names the later clip, yet the second restore gave the first one:
        // restorePoint() works from the point read at start-up, not from what the store holds now.
        const ResumePoint written = ResumePoint::fromJson(json::parse(rig.defaults.value("resume22").toByteArray()));
        QCOMPARE(written.clip, later.id);
    }

    // The point names a project and a round but no clip. Restoring it switches to that project,
    // asks for the last round to be checked and puts nothing on standby.
    void restoreWithoutAClip() {
        QUuid second;
        DeskRig rig([&](MemoryPreferences& p) {
            LibraryState state = LibraryState::load(p);
            state.projects.append(Project{.name = QStringLiteral("上次")});
            // The project is appended but not selected in the stored state, so finding it selected
            // later shows that restorePoint() made the switch.
            second = state.projects.back().id;
            (void)state.save(p);
            p.setValue("resume22", json::dump(ResumePoint{.project = second, .round = QUuid::createUuid()}.toJson()));
        });
        Desk& desk = *rig.desk;
        desk.restorePoint();
        QCOMPARE(desk.project().id, second);
        QCOMPARE(desk.message.get(), StandbyText::checkLastRound);
        QVERIFY(!desk.staged.get());

        // A rig with nothing stored has no point to offer and says so.
        DeskRig none;
        none.desk->restorePoint();
        QCOMPARE(none.desk->message.get(), StandbyText::nothingToRestore);
    }
};

// Runs under a QCoreApplication, with no window system. QImage works without a GUI application,
// where QPixmap would not.
QTEST_GUILESS_MAIN(DeskStandbyTest)
#include "tst_desk_standby.moc"
