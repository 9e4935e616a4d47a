/*
 * Plays clips through a Desk built by DeskRig and checks what a take leaves behind: the live clip,
 * the saved resume point, the message, and the previous item when a take fails or is replaced. A
 * typical test adds clips to the rig's library, calls play, and then waits with QTRY macros,
 * because loading finishes on later passes of the event loop. Checks placed directly after play,
 * without a wait, pin down what must happen synchronously. Dwell and pipeline retirement follow
 * the rig's manual clock, so they move only when a test advances it, while QTRY waits use real
 * time.
 */
#include "controller/DeskRig.h"
#include "controller/MovieMaker.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThreadPool>
#include <QtTest>

namespace {

// Compares whole entries of the recorded call list: any one of these calls on an outgoing pipeline
// counts as touching the picture that is still on screen.
bool reloads(const QStringList& calls) {
    return calls.contains("setSource") || calls.contains("stop") || calls.contains("delete");
}

}  // namespace

// Takes of every kind over the real photo and movie caches on generated
// files; the player runs on recording pipelines, the web pool, slides, sound
// output and phone are fakes.
class DeskTakeTest : public QObject {
    Q_OBJECT

    QTemporaryDir media_;
    // Filled once by initTestCase and shared by the tests; the files live in media_, which
    // outlasts each test's rig, so a test must only read them.
    QUrl silentMovie_, soundMovie_, otherMovie_;

    // Writes a one-colour image into the rig's own directory, in the format that the suffix of the
    // name selects. The colour lets a test tell which photo is shown; reusing a name within one
    // rig overwrites the earlier file.
    QUrl photo(DeskRig& rig, const QString& name, QColor colour = Qt::red) {
        QImage image(64, 36, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = rig.dir.filePath(name);
        image.save(path);
        return QUrl::fromLocalFile(path);
    }

    // A timed still (end black) live on screen, its dwell timer running.
    Clip liveTimedImage(DeskRig& rig) {
        // The 30 s run on the manual clock, so this still cannot end by itself while a test waits
        // in real time; only a take can replace it.
        const Clip clip = rig.add(Clip{.url = photo(rig, "old.png"), .end = EndMode::black, .seconds = 30});
        rig.desk->play(clip, rig.projectID());
        // QTRY_COMPARE leaves its function with a bare return on failure, which does not compile
        // in a function returning a Clip. Inside the lambda it does; a timeout is then recorded as
        // a failure while the helper still returns the clip.
        [&] { QTRY_COMPARE(rig.desk->liveID.get(), std::optional(clip.id)); }();
        return clip;
    }

  private slots:
    void initTestCase() {
        QVERIFY(media_.isValid());
        // Later checks depend on these arguments: the 2 s length gives the expected duration and
        // clamped start, yellow identifies the poster of the later take, and the last flag decides
        // whether there is a sound track.
        QVERIFY(makeMovie(media_.filePath("silent.mp4"), "blue", 2, false));
        QVERIFY(makeMovie(media_.filePath("sound.mp4"), "green", 2, true));
        QVERIFY(makeMovie(media_.filePath("other.mp4"), "yellow", 2, false));
        silentMovie_ = QUrl::fromLocalFile(media_.filePath("silent.mp4"));
        soundMovie_ = QUrl::fromLocalFile(media_.filePath("sound.mp4"));
        otherMovie_ = QUrl::fromLocalFile(media_.filePath("other.mp4"));
    }

    void photoTakeCommits() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Cue cue{.name = QStringLiteral("入场")};
        const Clip clip = rig.add(Clip{.url = photo(rig, "a.png"), .end = EndMode::hold});
        const Clip other = rig.add(Clip{.url = photo(rig, "b.png")});
        // The standby names the same project, clip and cue as the take below, so the commit uses
        // it up and staged is empty afterwards.
        desk.staged = Target{.project = rig.projectID(), .clip = clip, .cue = cue};
        // The store goes to disk after the views' redraw of the commit (queued
        // as the clip goes live, like the guest picture's), never before it.
        int syncsAtCommit = -1, syncsAtRedraw = -1;
        // The signal can fire many times. The guard lets through only the first one at which the
        // clip is live, so syncsAtCommit holds the count at the commit itself; -1 means not seen
        // yet.
        connect(&desk, &Desk::changed, this, [&] {
            if (syncsAtCommit >= 0 || desk.liveID.get() != clip.id) return;
            syncsAtCommit = rig.defaults.syncs;
            // Queued from inside the commit's signal, this runs on a later pass of the event loop,
            // just as a view's redraw would. With 3 syncs at the commit it must still read 3, and
            // only afterwards may the count reach 4.
            QMetaObject::invokeMethod(
                this, [&] { syncsAtRedraw = rig.defaults.syncs; }, Qt::QueuedConnection);
        });
        desk.play(clip, rig.projectID(), PlayOptions{.cue = cue});
        QVERIFY(desk.taking.get());
        QVERIFY(!desk.liveID.get());  // nothing changes on screen while it loads
        QTRY_COMPARE(desk.liveID.get(), std::optional(clip.id));
        QTRY_COMPARE(rig.defaults.syncs, syncsAtCommit + 1);
        QCOMPARE(syncsAtRedraw, syncsAtCommit);
        QVERIFY(!desk.taking.get() && !desk.pending());
        QCOMPARE(desk.still->pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(desk.activeCue->value().id, cue.id);
        QVERIFY(!desk.staged.get());
        QVERIFY(!desk.timedImage());
        // The resume point is stored as JSON and must carry the cue as well as the clip, or a
        // restart could not tell under which cue the clip was running.
        const auto point = ResumePoint::fromJson(json::parse(rig.defaults.value("resume22").toByteArray()));
        QCOMPARE(point.clip, std::optional(clip.id));
        QCOMPARE(point.cue, std::optional(cue.id));

        // A standby of another clip, or of the same clip under another cue, stays.
        desk.staged = Target{.project = rig.projectID(), .clip = other};
        desk.play(clip, rig.projectID());
        // The clip is already live from the first take, so waiting for liveID would succeed at
        // once; the end of the second take shows only in taking.
        QTRY_VERIFY(!desk.taking.get());
        QVERIFY(desk.staged.get());
    }

    void timedImageArmsItsDwellAndAlbumLoops() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        // Neither photo sets seconds of its own, so the project's 8 s become the dwell. The value
        // has to be in the library before play arms the timer.
        desk.library.modify([](LibraryState& s) { s.projects.front().albumSeconds = 8; });
        const Clip first = rig.add(Clip{.url = photo(rig, "1.png"), .section = Shelf::album});
        const Clip second = rig.add(Clip{.url = photo(rig, "2.png", Qt::blue), .section = Shelf::album});
        desk.play(first, rig.projectID(), PlayOptions{.album = true});
        QTRY_VERIFY(desk.albumRunning.get());
        QVERIFY(desk.timedImage());
        // The deadline is an absolute time on the manual clock. The clock has not moved since the
        // commit, so it is exactly now plus 8, with no tolerance needed.
        QCOMPARE(*desk.imageDeadline, rig.clock.now() + 8);
        rig.clock.advance(8);  // the dwell steps to the next photo
        QTRY_COMPARE(desk.liveID.get(), std::optional(second.id));

        // Paused from the start: no timer.
        desk.play(first, rig.projectID(), PlayOptions{.album = true, .pauseAlbum = true});
        QTRY_COMPARE(desk.liveID.get(), std::optional(first.id));
        QVERIFY(desk.paused.get() && !desk.imageDeadline);

        // An image of another shelf never starts the loop.
        const Clip logo = rig.add(Clip{.url = photo(rig, "logo.png"), .section = Shelf::couple});
        // The album option is only a request: the clip lies on another shelf, so it goes live as a
        // plain image and the loop that ran before is off.
        desk.play(logo, rig.projectID(), PlayOptions{.album = true});
        QTRY_COMPARE(desk.liveID.get(), std::optional(logo.id));
        QVERIFY(!desk.albumRunning.get());
    }

    // Each row is a clip that cannot be shown, with the sentence the operator must see. The rows
    // fail at different stages, from a missing file to a file that exists but does not decode.
    void failedTakeKeepsTheOldItem_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("contents");  // empty: the file does not exist
        QTest::addColumn<bool>("placeholder");
        QTest::addColumn<QString>("sentence");
        // The first half of a photo: Qt decodes it without an error, grey below the cut.
        QImage whole(400, 300, QImage::Format_RGB32);
        whole.fill(Qt::red);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        whole.save(&buffer, "JPEG");
        QTest::newRow("unreadable photo")
            << "broken.jpg" << QByteArray("not a picture") << false << "这张图片无法读取。";
        QTest::newRow("cut-off photo") << "cut.jpg" << jpeg.left(jpeg.size() / 2) << false << "这张图片无法读取。";
        QTest::newRow("missing file") << "gone.jpg" << QByteArray() << false << "找不到「gone.jpg」，请重新添加。";
        // The file exists with one byte in it, so this sentence must come from the placeholder
        // flag and not from the missing-file or unplayable-movie check.
        QTest::newRow("placeholder") << "cut.mp4" << QByteArray("x") << true << "快剪还没有成片，请先替换素材。";
        QTest::newRow("missing local page") << "gone.html" << QByteArray() << false << "网页地址或本地文件无效。";
        QTest::newRow("unplayable movie")
            << "bad.mp4" << QByteArray("not a movie") << false << "视频无法播放，请检查文件或编码。";
    }
    // Puts a bad clip on over a running timed image. Whatever the stage of failure, the old image
    // must stay live, the take must leave no pending state, and the message must match the row.
    void failedTakeKeepsTheOldItem() {
        QFETCH(QString, file);
        QFETCH(QByteArray, contents);
        QFETCH(bool, placeholder);
        QFETCH(QString, sentence);
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip old = liveTimedImage(rig);
        const QString path = rig.dir.filePath(file);
        // A row with empty contents writes nothing, so that the path points to a file that does
        // not exist.
        if (!contents.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contents);
        }
        const Clip clip = rig.add(Clip{.url = QUrl::fromLocalFile(path),
                                       .section = file.endsWith(".html") ? std::optional(Shelf::web) : std::nullopt,
                                       .placeholder = placeholder ? std::optional(true) : std::nullopt});
        // Without approval a web clip stops at the inspection step, and the local page row would
        // not get as far as its file check. The other rows carry the flag too.
        desk.play(clip, rig.projectID(), PlayOptions{.approved = true});
        QTRY_COMPARE(desk.message.get(), std::optional(sentence));
        QCOMPARE(desk.liveID.get(), std::optional(old.id));
        QVERIFY(!desk.still->isNull());
        QVERIFY(!desk.taking.get() && !desk.pending() && !desk.pendingClip);
        // The running image stopped its timer when the take began and stays paused.
        QVERIFY(desk.paused.get());
        QVERIFY(!desk.imageTimer.isPending());
    }

    void staleOrForeignRequestsChangeNothing() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip clip = rig.add(Clip{.url = photo(rig, "a.png")});
        // Keeps the id of the library's clip but changes its URL, like a request made from an
        // outdated list. It is refused inside play, so the message is checked without a wait.
        Clip moved = clip;
        moved.url = QUrl::fromLocalFile(rig.dir.filePath("elsewhere.png"));
        desk.play(moved, rig.projectID());
        QCOMPARE(desk.message.get(), std::optional(QStringLiteral("素材已变更，请重新选择。")));
        QVERIFY(!desk.pending() && !desk.taking.get());

        // Set by hand to stand for another project holding the screen. Play then refuses this
        // project's clip until authorizedProject names it, and that permission covers one commit
        // only.
        desk.liveProjectID = QUuid::createUuid();  // another wedding is live
        desk.play(clip, rig.projectID());
        QCOMPARE(desk.message.get(), std::optional(QStringLiteral("另一场婚礼仍在播，请先确认切换场次。")));
        QVERIFY(!desk.pending());
        desk.authorizedProject = rig.projectID();
        desk.play(clip, rig.projectID());
        QTRY_COMPARE(desk.liveID.get(), std::optional(clip.id));
        QVERIFY(!desk.authorizedProject);  // used up by the commit
    }

    // A web page needs two calls of play: the first, without approval, only opens the inspection
    // and pauses the running image; the second, approved, waits for the page to load. Until it has
    // loaded, the old image stays live.
    void webTakeGoesThroughTheCheckThenCommitsWhenReady() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip old = liveTimedImage(rig);
        const Clip page = rig.add(Clip{.url = QUrl("https://example.org/wall"), .section = Shelf::web});
        desk.play(page, rig.projectID());
        QVERIFY(desk.inspection.get());
        QCOMPARE(desk.inspection->value().clip.id, page.id);
        QVERIFY(!desk.pending() && !desk.taking.get());
        QVERIFY(desk.paused.get());  // the running image waits for the check
        QCOMPARE(desk.liveID.get(), std::optional(old.id));

        desk.play(page, rig.projectID(), PlayOptions{.approved = true});
        QVERIFY(desk.taking.get());
        QCOMPARE(rig.web->waitingFor, page.id);
        // An answer with a text reports a failed load and its text becomes the message; the answer
        // without arguments further down reports success.
        rig.web->answer(QStringLiteral("网页加载失败：连接超时"));
        QCOMPARE(desk.message.get(), std::optional(QStringLiteral("网页加载失败：连接超时")));
        QCOMPARE(desk.liveID.get(), std::optional(old.id));

        // Has to be set before the commit, because the feed takes its width from the guest screen:
        // 1920 wide at scale 1 gives the 1920 checked below.
        desk.activeScreen = GuestScreen{.name = "GUEST", .frame = QRectF(0, 0, 1920, 1080), .backingScale = 1};
        desk.play(page, rig.projectID(), PlayOptions{.approved = true});
        rig.web->answer();
        // The commit runs inside the pool's answer, so the new state is there without waiting.
        QCOMPARE(desk.liveID.get(), std::optional(page.id));
        QVERIFY(desk.webAllowed.get());
        QVERIFY(desk.still->isNull());
        QCOMPARE(rig.web->resumed.last(), qMakePair(page.id, false));
        QCOMPARE(rig.feed->mirrored, rig.web->pageFor(page.id));
        QCOMPARE(rig.feed->width, 1920);
    }

    // Playing a web clip that is already live must not start another load: it restores the
    // approval, leaves no take pending and drops any wait for a page.
    void webClipAlreadyLiveOnlyChangesItsApproval() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip page = rig.add(Clip{.url = QUrl("https://example.org/wall"), .section = Shelf::web});
        rig.web->loaded.insert(page.id);  // ready at once: commits inside play
        desk.play(page, rig.projectID(), PlayOptions{.approved = true});
        QCOMPARE(desk.liveID.get(), std::optional(page.id));
        desk.webAllowed = false;
        // Counted just before the second play, so that the exact difference of one belongs to that
        // call and not to the first take.
        const int waitsBefore = rig.web->cancelledWaits;
        desk.play(page, rig.projectID(), PlayOptions{.approved = true});
        QVERIFY(desk.webAllowed.get());
        QVERIFY(!desk.taking.get() && !desk.pending() && !desk.pendingClip);
        QCOMPARE(desk.liveID.get(), std::optional(page.id));
        QCOMPARE(rig.web->cancelledWaits, waitsBefore + 1);
        QVERIFY(!rig.web->waiter);
    }

    void slideTakeOpensAtTheResumePage() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip deck = rig.add(Clip{.url = rig.file("talk.pdf"), .section = Shelf::slides});
        desk.play(deck, rig.projectID(), PlayOptions{.resumePage = 2});
        // The conversion is held by the fake, so the take can be seen as one running load;
        // finishConversion lets it go on to open the deck and commit.
        QCOMPARE(desk.slideLoads->size(), 1);
        rig.slides->finishConversion(deck.url);
        QTRY_COMPARE(desk.liveID.get(), std::optional(deck.id));
        QVERIFY(desk.slideLoads->isEmpty());
        const std::shared_ptr<SlidePlayback> playback = desk.interaction.get();
        QVERIFY(playback);
        // The take commits with page 0's picture; the resume page follows.
        QCOMPARE(ScriptedFrames::pageOf(SlideFrame{desk.still.get(), {}}), 0);
        // The jump to page 2 is an ordinary page turn made after the commit, so the index reaches
        // 2 only later and has to be waited for.
        QTRY_COMPARE(playback->index(), 2);
        // A page turn rewrites the resume point.
        QVERIFY(playback->go(4));
        QTRY_COMPARE(ResumePoint::fromJson(json::parse(rig.defaults.value("resume22").toByteArray())).page,
                     std::optional(4));
        QVERIFY(!desk.timedImage());

        desk.play(deck, rig.projectID(), PlayOptions{.resumePage = 9});
        rig.slides->finishConversion(deck.url);
        // The deck is live already, so liveID cannot show the second commit; a different playback
        // object does. The test still holds the first one, so its address cannot be reused and the
        // comparison is reliable.
        QTRY_VERIFY(desk.interaction.get() && desk.interaction.get() != playback);
        const std::shared_ptr<SlidePlayback> reopened = desk.interaction.get();
        QCOMPARE(reopened->index(), 0);
        QCOMPARE(reopened->targetIndex(), 0);  // a page past the end starts no turn
        // Taking the live deck again opens it anew instead of reusing the running playback: two
        // takes, two openings.
        QCOMPARE(rig.slides->opened(), 2);
    }

    void slideFailuresAndStaleOpenings() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip deck = rig.add(Clip{.url = rig.file("talk.pptx"), .section = Shelf::slides});
        desk.play(deck, rig.projectID());
        rig.slides->finishConversion(deck.url, QStringLiteral("幻灯片转换失败。"));
        QTRY_COMPARE(desk.message.get(), std::optional(QStringLiteral("幻灯片转换失败。")));
        QVERIFY(!desk.liveID.get());

        // Superseded while opening: the late playback is cancelled and nothing is written.
        rig.slides->pageCount = 3;
        // With a delay of 1 s on the manual clock, page 0 cannot arrive before the test advances
        // it. That keeps the deck's take open long enough to be replaced.
        rig.slides->delay = 1;
        desk.play(deck, rig.projectID());
        rig.slides->finishConversion(deck.url);
        // Waits until the deck is open before the photo replaces it; replaced any earlier, there
        // would be no playback to cancel and a different path would be tested.
        QTRY_COMPARE(rig.slides->opened(), 1);
        const Clip other = rig.add(Clip{.url = photo(rig, "p.png")});
        desk.play(other, rig.projectID());
        QTRY_COMPARE(desk.liveID.get(), std::optional(other.id));
        const std::shared_ptr<ScriptedFrames> frames = rig.slides->lastFrames();
        QTRY_COMPARE(frames->requests, QList<int>{0});
        rig.clock.advance(1);  // page 0 arrives late; its prefetch of page 1 is dropped at once
        QTRY_COMPARE(frames->requests, (QList<int>{0, 1}));
        QTRY_COMPARE(frames->cancelled(), 1);
        QVERIFY(!desk.interaction.get());
        // The conversion failure above had set a message, so this also shows that the later takes
        // cleared it.
        QVERIFY(!desk.message.get());
    }

    // Runs a real PDF through ConvertingSlideDecks in place of the scripted fake, from opening and
    // drawing to page turns and the resume point. The waits are longer because real pages are
    // drawn.
    void aPdfDeckPlaysFromItsFile() {
        // Sends QStandardPaths to its test locations, so that anything stored through it stays out
        // of the user's own folders.
        QStandardPaths::setTestModeEnabled(true);
        ManualClock slideClock;
        DeskRig rig({}, {}, {}, std::make_unique<ConvertingSlideDecks>(slideClock, SlideTools{}));
        Desk& desk = *rig.desk;
        const QString file = rig.dir.filePath("talk.pdf");
        {
            // The painter and then the writer are destroyed at the end of this block, which
            // completes the PDF; the deck must not be opened before that. At 72 dpi one unit is
            // one point, so the 960 by 540 rectangle fills the page.
            QPdfWriter writer(file);
            writer.setResolution(72);
            writer.setPageSize(QPageSize(QSizeF(960, 540), QPageSize::Point, QString(), QPageSize::ExactMatch));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter(&writer);
            for (const QColor colour : {Qt::red, Qt::green, Qt::blue}) {
                // A QPdfWriter starts with its first page, so a new one is needed only before
                // green and blue. Red, green and blue become pages 0, 1 and 2.
                if (colour != Qt::red) writer.newPage();
                painter.fillRect(QRectF(0, 0, 960, 540), colour);
            }
        }
        const Clip deck = rig.add(Clip{.url = QUrl::fromLocalFile(file), .section = Shelf::slides});
        desk.play(deck, rig.projectID());
        QTRY_COMPARE_WITH_TIMEOUT(desk.liveID.get(), std::optional(deck.id), 10000);
        // The 960 by 540 point page is drawn four times as large in each direction.
        QCOMPARE(desk.still->size(), QSize(3840, 2160));
        QCOMPARE(desk.still->pixelColor(100, 100), QColor(Qt::red));
        const std::shared_ptr<SlidePlayback> playback = desk.interaction.get();
        QVERIFY(playback);
        QVERIFY(playback->go(2));
        QTRY_COMPARE(playback->index(), 2);
        QCOMPARE(playback->frame().base.pixelColor(100, 100), QColor(Qt::blue));
        QCOMPARE(ResumePoint::fromJson(json::parse(rig.defaults.value("resume22").toByteArray())).page,
                 std::optional(2));

        // Pages count from 0, so 3 is the first number past the end of this three-page deck. It is
        // ignored and the deck opens on page 0, the red one.
        desk.play(deck, rig.projectID(), PlayOptions{.resumePage = 3});
        QTRY_VERIFY_WITH_TIMEOUT(desk.interaction.get() && desk.interaction.get() != playback, 10000);
        QCOMPARE(desk.interaction.get()->index(), 0);
        QCOMPARE(desk.interaction.get()->targetIndex(), 0);
        QCOMPARE(desk.still->pixelColor(100, 100), QColor(Qt::red));
    }

    // Each row must start without a sound check: three use a movie with no sound track, the last a
    // movie with sound whose clip is muted.
    void silentVideoPlaysAtOnceFromItsStart_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<bool>("muted");
        QTest::newRow("from the top") << 0.0 << false;
        QTest::newRow("start beyond the end") << 30.0 << false;
        QTest::newRow("negative start") << -4.0 << false;
        QTest::newRow("muted clip with sound") << 0.0 << true;
    }
    void silentVideoPlaysAtOnceFromItsStart() {
        QFETCH(double, start);
        QFETCH(bool, muted);
        DeskRig rig;
        Desk& desk = *rig.desk;
        const QUrl url = muted ? soundMovie_ : silentMovie_;
        const Clip clip = rig.add(
            Clip{.url = url, .start = start, .muted = muted ? std::optional(true) : std::nullopt, .volume = 0.5});
        desk.play(clip, rig.projectID());
        QTRY_COMPARE_WITH_TIMEOUT(desk.liveID.get(), std::optional(clip.id), 10000);
        QVERIFY(!desk.poster->isNull());
        QVERIFY(std::abs(desk.duration - 2.0) < 0.1);
        // Same clamping as the take: in the 2 s movie a start of 30 becomes about 1.9, just before
        // the end, and -4 becomes 0.
        const double expected = start > desk.duration ? desk.duration - 0.1 : std::max(start, 0.0);
        QCOMPARE(desk.savedPosition, expected);
        QVERIFY(!desk.soundHold.get() && !desk.pictureOnly.get() && !desk.checkingSound.get());
        QCOMPARE(desk.player.volume(), 0.5f);
        QCOMPARE(desk.monitorItem.get(), desk.player.currentItem());
        // Holds for the muted row too: although the file has a sound track, its source is opened
        // without sound.
        QCOMPARE(desk.player.currentSource()->sound, false);
        // A start above zero needs a seek first. The fake pipeline finishes it only when settle is
        // called, so playback must wait until then; a start of zero plays directly.
        if (expected > 0) {
            QVERIFY(!rig.livePipeline().playing);  // plays once the exact seek is done
            rig.livePipeline().settle();
        }
        QTRY_VERIFY(rig.livePlaying());
        QVERIFY(!desk.paused.get());
        QCOMPARE(rig.sound->probes, 0);
    }

    void videoWithSoundIsCheckedOnceThenPlays() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        // With no answer ready the probe stays open, which lets the test see the paused checking
        // state before it answers.
        rig.sound->probeAnswer.reset();
        const Clip clip = rig.add(Clip{.url = soundMovie_});
        desk.play(clip, rig.projectID());
        QTRY_VERIFY_WITH_TIMEOUT(desk.checkingSound.get(), 10000);
        QVERIFY(desk.paused.get());
        rig.sound->answerProbe(true);
        QTRY_VERIFY(rig.livePlaying());
        QVERIFY(!desk.checkingSound.get() && !desk.soundHold.get());
        QCOMPARE(desk.player.currentSource()->sound, true);
        QVERIFY(!desk.player.isMuted());

        // The same output again: no second check.
        rig.sound->probeAnswer = true;
        desk.play(clip, rig.projectID());
        QTRY_VERIFY(!desk.taking.get());
        QVERIFY(rig.livePipeline().playing);
        // Two takes on the same output, one probe. The answer set beforehand keeps an extra probe
        // from stalling the take, so the count is what would reveal it.
        QCOMPARE(rig.sound->probes, 1);
    }

    // The next video must go live on a different pipeline, while the outgoing one is left alone
    // during the cut and is stopped only after retireDelay.
    void cutBetweenVideosNeverReloadsTheLivePipeline() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip first = rig.add(Clip{.url = silentMovie_});
        const Clip second = rig.add(Clip{.url = otherMovie_});
        desk.play(first, rig.projectID());
        QTRY_VERIFY_WITH_TIMEOUT(rig.livePlaying(), 10000);
        const int outgoing = desk.player.livePipeline();
        // Drops the calls from loading the first movie, which would otherwise count as reloads
        // during the cut.
        rig.pipelineCalls[outgoing].clear();

        desk.play(second, rig.projectID());
        QTRY_COMPARE_WITH_TIMEOUT(desk.liveID.get(), std::optional(second.id), 10000);
        QVERIFY(desk.player.livePipeline() != outgoing);
        QVERIFY2(!reloads(rig.pipelineCalls[outgoing]), qPrintable(rig.pipelineCalls[outgoing].join(',')));
        rig.clock.advance(MediaPlayer::retireDelay);  // stopped only later, once paused
        QCOMPARE(rig.pipelineCalls[outgoing].last(), QStringLiteral("stop"));
    }

    void onlyTheLastOfTwoQuickTakesCommits() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        QSignalSpy changes(&desk, &Desk::changed);
        const Clip movie = rig.add(Clip{.url = silentMovie_});
        const Clip still = rig.add(Clip{.url = photo(rig, "s.png")});
        desk.play(movie, rig.projectID());
        // Called without returning to the event loop, so the movie has no chance to commit before
        // the photo replaces it.
        desk.play(still, rig.projectID());
        QTRY_COMPARE(desk.liveID.get(), std::optional(still.id));
        // Give the superseded movie every chance to arrive; it writes nothing.
        QTest::qWait(500);
        QCOMPARE(desk.liveID.get(), std::optional(still.id));
        QVERIFY(!desk.movie && desk.duration == 0.0);
        QVERIFY(!desk.message.get());
        // Item 0 means the player holds no item: the replaced movie was not even handed to it.
        QCOMPARE(desk.player.currentItem(), MediaPlayer::Item(0));

        // Now the other way round, so that the order of the calls decides, and not the kind of
        // media.
        desk.play(still, rig.projectID());
        desk.play(movie, rig.projectID());
        QTRY_COMPARE_WITH_TIMEOUT(desk.liveID.get(), std::optional(movie.id), 10000);
        QVERIFY(desk.movie);
    }

    // A video take replaced while its poster is being grabbed: the later take
    // wins, and nothing of the earlier one (poster, movie, item) is ever shown.
    void aVideoTakeReplacedDuringItsPosterGrab() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip earlier = rig.add(Clip{.url = silentMovie_});
        const Clip later = rig.add(Clip{.url = otherMovie_});
        // Both movies prepared first: each take then goes straight on to its poster grab.
        QFuture<MoviePtr> earlierMovie = desk.warmMovie(earlier.url), laterMovie = desk.warmMovie(later.url);
        QTRY_VERIFY_WITH_TIMEOUT(earlierMovie.isFinished() && laterMovie.isFinished(), 10000);
        // Poster grabs run on the shared pool: held there until both takes have asked for one.
        QThreadPool& pool = *QThreadPool::globalInstance();
        QSemaphore release;
        const int held = pool.maxThreadCount();
        // Blocks each thread of the pool: with a limit of 8, eight tasks wait on the semaphore,
        // and poster grabs queue up behind them until all eight permits are released.
        for (int i = 0; i < held; ++i) pool.start([&release] { release.acquire(); });
        const auto settle = [] {
            // Several passes let a finished step queue the next one. There is no state to wait for
            // here, since nothing may become visible yet.
            for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
        };
        desk.play(earlier, rig.projectID());
        settle();
        desk.play(later, rig.projectID());
        settle();
        // Stored and checked only after the release. A failing QVERIFY returns at once, and would
        // leave the pool's threads blocked on a semaphore that is being destroyed.
        const bool nothingLive = !desk.liveID.get();
        release.release(held);
        QVERIFY(nothingLive);

        QTRY_COMPARE_WITH_TIMEOUT(desk.liveID.get(), std::optional(later.id), 10000);
        QTest::qWait(200);  // the earlier grab has long come back by now
        QCOMPARE(desk.liveID.get(), std::optional(later.id));
        QCOMPARE(desk.movie->full, later.url);
        QCOMPARE(desk.player.currentSource()->url, later.url);
        // Encoding shifts colours a little, so the centre pixel is tested against limits: high red
        // and green with low blue is the later, yellow movie; the earlier one is blue.
        const QColor shown = desk.poster->pixelColor(desk.poster->rect().center());
        QVERIFY2(shown.red() > 230 && shown.green() > 230 && shown.blue() < 30,
                 qPrintable(shown.name()));  // yellow, not blue
        QVERIFY(!desk.message.get());
    }

    // Unlike a timed image, which stays paused after a failed take, a video keeps the state it
    // really has: playing goes on, and a stopped one is marked as paused.
    void failureOverAVideoKeepsItsTransport() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip movie = rig.add(Clip{.url = silentMovie_});
        desk.play(movie, rig.projectID());
        QTRY_VERIFY_WITH_TIMEOUT(rig.livePlaying(), 10000);
        // The file is not created, so play rejects the clip before it returns and the checks need
        // no wait.
        const Clip gone{.url = QUrl::fromLocalFile(rig.dir.filePath("gone.png"))};
        rig.add(gone);
        desk.play(gone, rig.projectID());
        QVERIFY(!desk.paused.get());  // still playing
        // Stops the pipeline behind the desk's back, so the paused mark checked below must come
        // from what the player is really doing.
        rig.livePipeline().pause();
        desk.play(gone, rig.projectID());
        QVERIFY(desk.paused.get());  // stopped video stays marked paused
        QCOMPARE(desk.liveID.get(), std::optional(movie.id));
    }

    void clearPlaybackEmptiesTheScreen() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        desk.clearPlayback();  // harmless on an empty screen
        // Read after the clear of the empty screen, so that this first call cannot account for the
        // change checked at the end.
        const QUuid epoch = desk.outputEpoch;
        const Clip movie = rig.add(Clip{.url = silentMovie_});
        desk.play(movie, rig.projectID());
        QTRY_VERIFY_WITH_TIMEOUT(rig.livePlaying(), 10000);
        desk.staged = Target{.project = rig.projectID(), .clip = movie};
        desk.clearPlayback();
        QVERIFY(desk.outputEpoch != epoch);
        QVERIFY(!desk.liveID.get() && !desk.liveProjectID && !desk.movie && desk.poster->isNull());
        QCOMPARE(desk.player.currentItem(), MediaPlayer::Item(0));
        QCOMPARE(desk.monitorItem.get(), MediaPlayer::Item(0));
        QVERIFY(desk.staged.get());  // the standby is not the screen's
        QVERIFY(rig.remote->revocations > 0);
    }
};

// Supplies main with an application object, which the QTRY waits and queued calls need for their
// event loop.
QTEST_MAIN(DeskTakeTest)
#include "tst_desk_take.moc"
