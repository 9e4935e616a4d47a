/*
 * Checks how material enters a project and leaves it again: files added directly, folders imported
 * by a scan, decks that need converting, the file panel, removal and its undo. Adding takes effect
 * at once, while scans, conversions and panel answers come back through the event loop. Tests
 * therefore wait with QTRY_COMPARE for what should arrive, and for a short fixed time where
 * nothing should. Several of them switch the project in between, because late results must still
 * find the project they were started for.
 */
#include "controller/DeskRig.h"
#include "controller/MaterialAddition.h"

#include <QtTest>

namespace {

// Shown when a removal is refused because one of its clips is on air or loading.
const QString protectedSentence = QStringLiteral("已保护在播或加载中的素材，本次未移除。请先切换画面。");

// A file under the rig's folder, its folders made on the way.
QUrl touch(DeskRig& rig, const QString& path) {
    // The path is relative to the rig's folder. The folders must exist before the file can be made
    // in them.
    QDir(rig.dir.path()).mkpath(QFileInfo(rig.dir.filePath(path)).path());
    return rig.file(path);
}

// Appends a second project without selecting it and returns its id, so a test can choose when to
// switch.
QUuid addProject(Desk& desk) {
    const Project other{.name = "另一场"};
    desk.library.modify([&](LibraryState& s) { s.projects.append(other); });
    return other.id;
}

}  // namespace

class DeskMaterialTest : public QObject {
    Q_OBJECT
  private slots:
    // --- Adding -------------------------------------------------------------------
    void addingAgainstImporting() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const QUrl photo = rig.file("p.jpg");
        const QUrl text = rig.file("notes.txt");
        touch(rig, "album/1.jpg");
        const QUrl folder = QUrl::fromLocalFile(rig.dir.filePath("album"));

        // Adding does not look into folders: the folder and the text file are both turned down,
        // the photo is still taken, and one sentence covers the rest.
        desk.add({photo, text, folder}, rig.projectID(), Shelf::album);
        QCOMPARE(urlsOf(desk.project().clips), QList<QUrl>{photo});
        QCOMPARE(desk.message.get(), unsuitableFilesSentence);

        DeskRig other;
        const QUrl photo2 = other.file("p.jpg");
        const QUrl text2 = other.file("notes.txt");
        const QUrl inside2 = touch(other, "album/1.jpg");
        // Importing the same three things does open the folder, so its picture follows the photo
        // in the order given. Just the text file is left to complain about.
        other.desk->importAssets({photo2, text2, QUrl::fromLocalFile(other.dir.filePath("album"))}, other.projectID(),
                                 Shelf::album);
        QVERIFY(other.desk->project().clips.isEmpty());  // the scan comes back later
        QTRY_COMPARE(urlsOf(other.desk->project().clips), (QList<QUrl>{photo2, inside2}));
        QCOMPARE(other.desk->message.get(), unsuitableFilesSentence);
    }

    void duplicatesOnTheSameShelfOnly() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const QUrl photo = rig.file("p.jpg");
        desk.add({photo}, rig.projectID(), Shelf::album);
        // The same file on the same shelf is passed over without a word, since nothing is wrong
        // with it.
        desk.add({photo}, rig.projectID(), Shelf::album);
        QCOMPARE(desk.project().clips.size(), 1);
        QVERIFY(!desk.message.get());
        // On another shelf the same file becomes a clip of its own.
        desk.add({photo}, rig.projectID(), Shelf::image);
        QCOMPARE(desk.project().clips.size(), 2);
        QCOMPARE(desk.project().clips[1].section, Shelf::image);
        const QVariant saved = rig.defaults.value(LibraryState::storeKey);
        QCOMPARE(LibraryState::fromJson(json::parse(saved.toByteArray())).projects.first().clips.size(), 2);

        // An empty list is answered like a list with nothing suitable in it.
        desk.add({}, rig.projectID(), Shelf::image);
        QCOMPARE(desk.message.get(), unsuitableFilesSentence);
        desk.message = std::nullopt;
        // With an unknown project there is nothing to add to, and the operator is not told.
        desk.add({photo}, QUuid::createUuid(), Shelf::image);
        QVERIFY(!desk.message.get());
    }

    void theFirstCoupleLogoBecomesHome() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        desk.add({rig.file("logo.png")}, rig.projectID(), Shelf::couple);
        const QUuid home = desk.project().clips.first().id;
        QCOMPARE(desk.project().homeID, home);
        // A later logo does not take the place of a home already set.
        desk.add({rig.file("logo2.png")}, rig.projectID(), Shelf::couple);
        QCOMPARE(desk.project().homeID, home);
    }

    void decksStartConvertingWhenAdded() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const QUrl pdf = rig.file("a.pdf");
        const QUrl deck = rig.file("b.pptx");
        desk.add({pdf}, rig.projectID(), Shelf::slides);
        // A PDF starts no conversion, a presentation does, and it starts on adding and not when
        // first shown.
        QCOMPARE(rig.slides->conversions, 0);
        desk.add({deck}, rig.projectID(), Shelf::slides);
        QCOMPARE(rig.slides->conversions, 1);
        // The fake ends the conversion when told to, here with an error text that must reach the
        // operator.
        rig.slides->finishConversion(deck, QStringLiteral("幻灯片转换失败。"));
        QTRY_COMPARE(desk.message.get(), QStringLiteral("幻灯片转换失败。"));

        // Another project selected meanwhile: the failure is dropped.
        const QUrl late = rig.file("c.key");
        desk.message = std::nullopt;
        desk.add({late}, rig.projectID(), Shelf::slides);
        const QUuid first = rig.projectID();
        desk.select(addProject(desk));
        rig.slides->finishConversion(late, QStringLiteral("幻灯片转换失败。"));
        // Silence cannot be waited for, so the event loop gets a moment in which a wrong message
        // could still turn up.
        QTest::qWait(20);
        QVERIFY(!desk.message.get());
        QCOMPARE(desk.library->projects.first().id, first);
        // The PDF and both decks are still there: a failed conversion does not take its clip away.
        QCOMPARE(desk.library->projects.first().clips.size(), 3);
    }

    void aFolderImportInFinderOrder() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        // Numbers in names count by value and case is ignored: 2, 10, a, B, and then the
        // subfolder. Comparing plain characters would give 10, 2, B, a.
        const QList<QUrl> expected{touch(rig, "婚纱照/2.jpg"), touch(rig, "婚纱照/10.jpg"), touch(rig, "婚纱照/a.jpg"),
                                   touch(rig, "婚纱照/B.jpg"), touch(rig, "婚纱照/外景/1.jpg")};
        touch(rig, "婚纱照/.hidden.jpg");
        touch(rig, "婚纱照/readme.txt");
        desk.importAssets({QUrl::fromLocalFile(rig.dir.filePath("婚纱照"))}, rig.projectID(), Shelf::album);
        QTRY_COMPARE(desk.project().clips.size(), expected.size());
        QCOMPARE(urlsOf(desk.project().clips), expected);
        // Unsuitable files found inside a folder are skipped quietly, unlike a file the operator
        // names directly.
        QVERIFY(!desk.message.get());
    }

    void anImportThatFindsNothing() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        touch(rig, "photos/1.jpg");
        const QUrl folder = QUrl::fromLocalFile(rig.dir.filePath("photos"));
        // The folder holds a picture only, so a scan for the video shelf finds nothing and the
        // sentence names that shelf.
        desk.importAssets({folder}, rig.projectID(), Shelf::video);
        QTRY_COMPARE(desk.message.get(), QStringLiteral("文件夹内没有适用于「") + title(Shelf::video) + "」的素材。");

        // Finished after a switch: no sentence for a project that is not in view,
        // and what it found still goes to the project it was started for.
        desk.message = std::nullopt;
        const QUuid first = rig.projectID();
        // Two scans are under way when the project changes. The first will find nothing and must
        // keep quiet, the second will find one picture that belongs to the first project.
        desk.importAssets({folder}, first, Shelf::video);
        desk.importAssets({folder}, first, Shelf::album);
        desk.select(addProject(desk));
        QTRY_COMPARE(desk.library->projects.first().clips.size(), 1);
        QTest::qWait(20);
        QVERIFY(!desk.message.get());
    }

    void theAddFilesPanel() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const QUrl photo = rig.file("p.jpg");
        // The fake panel gives these answers in turn: one chosen file, then a cancel.
        rig.dialogs->answers = {QList<QUrl>{photo}, std::nullopt};
        desk.choose(Shelf::album);
        const OpenPanel album = rig.dialogs->shown.first();
        QCOMPARE(album.title, QStringLiteral("添加") + title(Shelf::album));
        QCOMPARE(album.types, types(Shelf::album));
        QVERIFY(album.files && album.folders && album.multiple);
        QTRY_COMPARE(urlsOf(desk.project().clips), QList<QUrl>{photo});

        desk.choose(Shelf::web);  // cancelled
        // For web pages the panel offers files but no folders.
        QVERIFY(rig.dialogs->shown.last().files && !rig.dialogs->shown.last().folders);
        QTest::qWait(20);
        QCOMPARE(desk.project().clips.size(), 1);
    }

    // --- Removing -----------------------------------------------------------------
    void whatIsOnAirIsNotRemoved() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        QList<Clip> clips;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) clips.append(rig.add(Clip{.url = rig.file(name)}));
        const QSet<QUuid> all{clips[0].id, clips[1].id, clips[2].id};
        desk.liveProjectID = rig.projectID();
        // Just the middle clip is on air, yet the whole removal is refused: the other two stay,
        // and no undo record is made.
        desk.liveID = clips[1].id;
        desk.remove(all);
        QCOMPARE(desk.message.get(), protectedSentence);
        QCOMPARE(desk.project().clips.size(), 3);
        QVERIFY(!desk.lastRemoval.get());

        desk.liveID = std::nullopt;
        desk.liveProjectID = std::nullopt;
        // A clip that is still loading is protected in the same way as one on air.
        desk.pendingClip = clips[2].id;
        desk.message = std::nullopt;
        desk.remove(all);
        QCOMPARE(desk.message.get(), protectedSentence);
        QCOMPARE(desk.project().clips.size(), 3);

        // With nothing live or loading, the very same request goes through.
        desk.pendingClip = std::nullopt;
        desk.message = std::nullopt;
        desk.remove(all);
        QVERIFY(desk.project().clips.isEmpty());
        QVERIFY(!desk.message.get());
    }

    void theLiveClipOfAnotherProjectIsNoObstacle() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip a = rig.add(Clip{.url = rig.file("a.jpg")});
        // Protection needs both the project and the clip to match. An equal clip id under another
        // live project does not count.
        desk.liveProjectID = QUuid::createUuid();
        desk.liveID = a.id;  // the same id live in another project
        desk.remove(a);
        QVERIFY(desk.project().clips.isEmpty());
    }

    void removingClearsStandbyHomeAndWebPage() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip logo = rig.add(Clip{.url = rig.file("logo.png"), .section = Shelf::couple});
        const Clip site = rig.add(Clip{.url = QUrl("https://example.com/"), .section = Shelf::web});
        desk.setHome(logo);
        // Opens the page first, so that there is one for the removal to close.
        desk.webPages.page(site);
        QVERIFY(rig.web->pages.contains(site.id));
        desk.staged = Target{.project = rig.projectID(), .clip = site};
        desk.remove(QSet<QUuid>{logo.id, site.id});
        QVERIFY(!desk.staged.get());
        QVERIFY(!desk.project().homeID);
        QVERIFY(!rig.web->pages.contains(site.id));
        // The record also remembers which clip was home, as the project itself no longer does.
        QCOMPARE(desk.lastRemoval->value().home, logo.id);

        desk.undoRemoval();
        QCOMPARE(idsOf(desk.project().clips), (QList<QUuid>{logo.id, site.id}));
        QCOMPARE(desk.project().homeID, logo.id);
        QVERIFY(!desk.lastRemoval.get());
        QVERIFY(!desk.staged.get());  // the standby is not restored
    }

    void undoAtTwoAndFive() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        QList<Clip> clips;
        for (int i = 0; i < 6; ++i) clips.append(rig.add(Clip{.url = rig.file(QString("%1.jpg").arg(i))}));
        // Positions 2 and 5 go, leaving 0, 1, 3, 4. Undo must put each clip back at its old place,
        // between 1 and 3 and at the end, and not append both.
        desk.remove(QSet<QUuid>{clips[2].id, clips[5].id});
        QCOMPARE(desk.project().clips.size(), 4);
        desk.undoRemoval();
        QCOMPARE(idsOf(desk.project().clips), idsOf(clips));
        // The undo is saved as well, in the restored order.
        const QVariant saved = rig.defaults.value(LibraryState::storeKey);
        QCOMPARE(idsOf(LibraryState::fromJson(json::parse(saved.toByteArray())).projects.first().clips), idsOf(clips));
        desk.undoRemoval();  // nothing left to undo
        QCOMPARE(desk.project().clips.size(), 6);
    }

    void undoWaitsForItsProject() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const QUuid first = rig.projectID();
        const Clip a = rig.add(Clip{.url = rig.file("a.jpg")});
        const Clip b = rig.add(Clip{.url = rig.file("b.jpg")});
        desk.remove(a);
        const QUuid second = addProject(desk);
        desk.select(second);
        desk.undoRemoval();
        // Undo does nothing while another project is selected, but the record is kept for the
        // return to its own project.
        QVERIFY(desk.lastRemoval.get());
        QVERIFY(desk.project().clips.isEmpty());
        QCOMPARE(desk.library->projects.first().clips.size(), 1);

        desk.select(first);
        desk.undoRemoval();
        // Back in its project, `a` returns to its place ahead of `b`.
        QCOMPARE(idsOf(desk.project().clips), (QList<QUuid>{a.id, b.id}));
    }

    void aSecondRemovalReplacesTheRecord() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip a = rig.add(Clip{.url = rig.file("a.jpg")});
        const Clip b = rig.add(Clip{.url = rig.file("b.jpg")});
        desk.remove(a);
        desk.remove(QSet<QUuid>{QUuid::createUuid()});  // none of them here: the record stays
        QCOMPARE(desk.lastRemoval->value().entries.first().second.id, a.id);
        // There is one record only, so this removal overwrites that of `a`. Undo then brings back
        // `b` alone.
        desk.remove(b);
        desk.undoRemoval();
        QCOMPARE(idsOf(desk.project().clips), QList<QUuid>{b.id});
    }
};

// Supplies the core application whose event loop the waiting tests depend on.
QTEST_GUILESS_MAIN(DeskMaterialTest)
#include "tst_desk_material.moc"
