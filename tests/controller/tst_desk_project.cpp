/*
 * Drives a Desk built by DeskRig and checks how edits to the selected project show in its state:
 * album timing, home clip, quick cuts, film replacement and web pages. Actions go in as direct
 * calls on the desk, or through file dialog answers queued in advance. Outcomes are read back from
 * the project, the message, the staged target or the replacement under review. Deadlines are
 * compared with the rig's own clock, which a test moves by hand.
 */
#include "controller/DeskRig.h"

#include <QtTest>

namespace {

// One text covers three refusals: a file of the wrong type, a missing file, and a clip that is no
// quick cut.
const QString notAVideo = QStringLiteral("请选择可读取的视频文件。");

}  // namespace

// QtTest runs all slots on one object, so each slot builds its own rig and carries no state over.
class DeskProjectTest : public QObject {
    Q_OBJECT
  private slots:
    // Either argument of albumPrefs may be nullopt, which leaves that setting alone. Seconds are
    // held within 1 to 3600: 0.2 becomes 1 and 7200 becomes 3600.
    void albumPrefsClampAndReArmOnlyTheSelectedLoop() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        desk.albumPrefs(0.2, std::nullopt);
        QCOMPARE(desk.project().albumSeconds, 1.0);
        desk.albumPrefs(7200, std::nullopt);
        QCOMPARE(desk.project().albumSeconds, 3600.0);

        const Clip photo = rig.add(Clip{.url = rig.file("1.jpg"), .section = Shelf::album});
        // These four fields imitate an album photo already on screen, so that scheduleImage has a
        // loop to arm.
        desk.liveProjectID = rig.projectID();
        desk.liveID = photo.id;
        desk.still = whitePicture();
        desk.albumRunning = true;
        desk.scheduleImage();
        QCOMPARE(*desk.imageDeadline, rig.clock.now() + 3600);
        rig.clock.advance(10);

        desk.albumPrefs(std::nullopt, true);  // the blur alone leaves the photo's time
        QCOMPARE(desk.project().blurFill, true);
        QCOMPARE(desk.project().albumSeconds, 3600.0);
        // The clock has moved 10 s, so now - 10 is the moment of arming; the deadline must still
        // count from there.
        QCOMPARE(*desk.imageDeadline, rig.clock.now() - 10 + 3600);

        desk.albumPrefs(8, std::nullopt);  // a new interval counts from now
        QCOMPARE(*desk.imageDeadline, rig.clock.now() + 8);

        // Another project's loop is left alone.
        desk.liveProjectID = QUuid::createUuid();
        // The fresh id matches no project here, so the 30 s are stored in the selected project
        // while the deadline stays put.
        const double deadline = *desk.imageDeadline;
        desk.albumPrefs(30, std::nullopt);
        QCOMPARE(*desk.imageDeadline, deadline);
        QCOMPARE(desk.project().albumSeconds, 30.0);
    }

    void homeClip() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip logo = rig.add(Clip{.url = rig.file("logo.png"), .section = Shelf::couple});
        desk.setHome(logo);
        QCOMPARE(desk.project().homeID, logo.id);
        // The removed logo was both the home clip and the only couple clip, so goHome has nothing
        // left to show and asks for one.
        desk.remove(logo);
        desk.goHome(desk.project());
        QCOMPARE(desk.message.get(), QStringLiteral("先在图片卡片上右键选择「设为项目主画面」，或添加新人 Logo。"));
        QVERIFY(!desk.pendingClip && !desk.liveID.get());
    }

    void startingTheAlbum() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        desk.startAlbum();
        QCOMPARE(desk.message.get(), QStringLiteral("先添加婚纱照。"));
        // Added before the album photos, so staging the project's first clip instead of the
        // album's first would fail the test.
        rig.add(Clip{.url = rig.file("other.jpg")});
        const Clip first = rig.add(Clip{.url = rig.file("1.jpg"), .section = Shelf::album});
        rig.add(Clip{.url = rig.file("2.jpg"), .section = Shelf::album});
        desk.startAlbum();  // safe mode: on standby, with the album flag
        QVERIFY(desk.staged.get());
        QCOMPARE(desk.staged->value().clip.id, first.id);
        QVERIFY(desk.staged->value().album && !desk.staged->value().cue);
    }

    void quickCutPlaceholders() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        desk.newCut();
        desk.newCut();
        const QList<Clip> cuts = desk.project().items(Shelf::cut);
        QCOMPARE(cuts.size(), 2);
        // Both placeholders come from the same call, so distinct ids are what keeps them apart.
        QVERIFY(cuts[0].id != cuts[1].id && cuts[0].placeholder == true);
        QVERIFY(!desk.message.get());
    }

    void replacementIsReviewedOnlyForAReadableFilmOfTheQuickCut() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        desk.newCut();
        const Clip cut = desk.project().items(Shelf::cut).first();
        const Clip other = rig.add(Clip{.url = rig.file("other.mp4"), .section = Shelf::video});
        const QUrl film = rig.file("成片.mp4");

        desk.replacement(cut, rig.file("photo.jpg"));
        QCOMPARE(desk.message.get(), notAVideo);
        // The path is built by hand because rig.file would create the file.
        desk.replacement(cut, QUrl::fromLocalFile(rig.dir.filePath("gone.mp4")));
        QCOMPARE(desk.message.get(), notAVideo);
        // The film itself is acceptable here; the refusal comes from the target clip, which sits
        // on the video shelf.
        desk.replacement(other, film);
        QCOMPARE(desk.message.get(), notAVideo);
        QVERIFY(!desk.reviewCut.get());

        // A cut that is live may not be replaced, even by a good film.
        desk.liveID = cut.id;
        desk.message = std::nullopt;
        desk.replacement(cut, film);
        QCOMPARE(desk.message.get(), QStringLiteral("请先切到主画面再替换。"));
        QVERIFY(!desk.reviewCut.get());

        desk.liveID = std::nullopt;
        // The path holds a needless "/./", yet the candidate must equal the plain film URL, so
        // paths are normalised before they are kept.
        desk.replacement(cut, QUrl::fromLocalFile(rig.dir.path() + "/./成片.mp4"));
        QVERIFY(desk.reviewCut.get());
        QCOMPARE(desk.reviewCut->value().project, rig.projectID());
        QCOMPARE(desk.reviewCut->value().original, cut);
        QCOMPARE(desk.reviewCut->value().candidate, film);

        rig.dialogs->answers = {QList<QUrl>{film}};
        // Cleared so that the last check proves the dialog route opened the review itself.
        desk.reviewCut = std::nullopt;
        desk.pickReplacement(cut);
        QCOMPARE(rig.dialogs->shown.last().types, types(Shelf::cut));
        QVERIFY(rig.dialogs->shown.last().files && !rig.dialogs->shown.last().folders);
        QVERIFY(desk.reviewCut.get());
    }

    void siteFolders() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        QDir(rig.dir.path()).mkdir("site");
        QDir(rig.dir.path()).mkdir("empty");
        const QUrl page = rig.file("site/index.htm");
        // Answers are used in order: a folder without a page, a folder with one, then nullopt for
        // a cancelled dialog.
        rig.dialogs->answers = {QList<QUrl>{QUrl::fromLocalFile(rig.dir.filePath("empty"))},
                                QList<QUrl>{QUrl::fromLocalFile(rig.dir.filePath("site"))}, std::nullopt};
        desk.chooseSiteFolder();
        QCOMPARE(rig.dialogs->shown.last().title, QStringLiteral("选择含 index.html 的网页素材文件夹"));
        QVERIFY(!rig.dialogs->shown.last().files && rig.dialogs->shown.last().folders);
        QCOMPARE(desk.message.get(),
                 QStringLiteral("文件夹中没有找到 index.html 或 index.htm。单页文件可通过「本地 HTML」添加。"));
        QVERIFY(desk.project().clips.isEmpty());

        desk.chooseSiteFolder();
        QCOMPARE(desk.project().clips.size(), 1);
        QCOMPARE(desk.project().clips.first().url, page);
        // The label comes from the folder, since the page name would be "index" for nearly every
        // site.
        QCOMPARE(desk.project().clips.first().label, QStringLiteral("site"));
        desk.chooseSiteFolder();  // cancelled
        QCOMPARE(desk.project().clips.size(), 1);
    }

    void siteAddresses() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        // Blanks around the label are trimmed, and an address without a scheme gets https.
        QVERIFY(desk.addSite(QStringLiteral(" 请柬 "), QStringLiteral("example.com/invite")));
        QCOMPARE(desk.project().clips.first().url, QUrl("https://example.com/invite"));
        QCOMPARE(desk.project().clips.first().label, QStringLiteral("请柬"));
        // Another scheme and a user name in the address are both refused; the caller learns it
        // from the return value, with no message set.
        QVERIFY(!desk.addSite(QString(), QStringLiteral("ftp://example.com")));
        QVERIFY(!desk.addSite(QString(), QStringLiteral("https://user@example.com")));
        QCOMPARE(desk.project().clips.size(), 1);
        QVERIFY(!desk.message.get());
        // Parses the stored bytes again to show that the accepted site was saved, not just held in
        // memory.
        const QVariant saved = rig.defaults.value(LibraryState::storeKey);
        QCOMPARE(LibraryState::fromJson(json::parse(saved.toByteArray())).projects.first().clips.size(), 1);
    }
};

QTEST_GUILESS_MAIN(DeskProjectTest)
#include "tst_desk_project.moc"
