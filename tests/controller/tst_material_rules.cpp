/*
 * Builds Project values in memory and checks the rules for adding URLs as clips and for taking
 * clips out and putting them back. addition() takes the project as const and returns its proposal,
 * so the caller has to store the clips and the home itself before the next call can see them.
 * Removal works in a fixed order: Removal::of records positions and home first, removeClips then
 * erases them, and restore needs that record to undo it.
 */
#include "controller/MaterialAddition.h"
#include "controller/Removal.h"

#include "library/ClipLists.h"

#include <QtTest>

namespace {

// Nothing here creates the files, so the expected results rest on the URL's text.
QUrl file(const char* path) {
    return QUrl::fromLocalFile(QString::fromUtf8(path));
}

}  // namespace

class MaterialRulesTest : public QObject {
    Q_OBJECT
  private slots:
    void additionByShelf_data() {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<std::optional<Shelf>>("shelf");
        QTest::addColumn<QList<QUrl>>("added");
        QTest::addColumn<bool>("allAccepted");
        const QList<QUrl> none;
        // A refused file does not hold back the others: the photo goes in, and only allAccepted
        // tells that the text file did not.
        QTest::newRow("photo and text on the album")
            << QList<QUrl>{file("/a/1.jpg"), file("/a/notes.txt")} << std::optional(Shelf::album)
            << QList<QUrl>{file("/a/1.jpg")} << false;
        QTest::newRow("a file standardised") << QList<QUrl>{file("/a/./b/../2.jpg")} << std::optional(Shelf::album)
                                             << QList<QUrl>{file("/a/2.jpg")} << true;
        QTest::newRow("same file twice in one call")
            << QList<QUrl>{file("/a/3.jpg"), file("/a/3.jpg")} << std::optional(Shelf::album)
            << QList<QUrl>{file("/a/3.jpg")} << true;
        // A duplicate adds nothing but still counts as accepted, unlike a refused file.
        QTest::newRow("already on the shelf")
            << QList<QUrl>{file("/a/old.jpg")} << std::optional(Shelf::album) << none << true;
        // Duplicates are judged per shelf: the project holds old.jpg on the album, so the image
        // shelf still takes it.
        QTest::newRow("on another shelf already") << QList<QUrl>{file("/a/old.jpg")} << std::optional(Shelf::image)
                                                  << QList<QUrl>{file("/a/old.jpg")} << true;
        QTest::newRow("no shelf: by kind")
            << QList<QUrl>{file("/a/v.mp4"), file("/a/p.png"), file("/a/x.txt")} << std::optional<Shelf>()
            << QList<QUrl>{file("/a/v.mp4"), file("/a/p.png"), file("/a/x.txt")} << false;
        QTest::newRow("web address with a host")
            << QList<QUrl>{QUrl("https://example.com/")} << std::optional(Shelf::web)
            << QList<QUrl>{QUrl("https://example.com/")} << true;
        QTest::newRow("web address without a host")
            << QList<QUrl>{QUrl("https:///a")} << std::optional(Shelf::web) << none << false;
        // With no URLs allAccepted is false, so a true result means that at least one URL was
        // given.
        QTest::newRow("empty list") << none << std::optional(Shelf::album) << none << false;
    }
    void additionByShelf() {
        QFETCH(QList<QUrl>, urls);
        QFETCH(std::optional<Shelf>, shelf);
        QFETCH(QList<QUrl>, added);
        QFETCH(bool, allAccepted);
        const Project project{.clips = {Clip{.url = file("/a/old.jpg"), .section = Shelf::album}}};
        const MaterialAddition result = addition(project, urls, shelf);
        // "no shelf" puts the text file on the image shelf, which refuses it.
        if (!shelf && added.size() == 3) added.removeLast();
        QCOMPARE(urlsOf(result.clips), added);
        QCOMPARE(result.allAccepted, allAccepted);
        for (const Clip& clip : result.clips) {
            // Without a shelf the expected one follows the suffix: v.mp4 goes to video, p.png to
            // image.
            QCOMPARE(clip.section, shelf.value_or(clip.url.path().endsWith(".mp4") ? Shelf::video : Shelf::image));
            QVERIFY(clip.end == EndMode::hold && clip.seconds == 5 && clip.start == 0 && !clip.label);
        }
        // No row uses the couple or slides shelf, so neither a home nor a conversion may appear.
        QVERIFY(!result.home && result.conversions.isEmpty());
    }

    void firstCoupleLogoBecomesHome() {
        Project project;
        const MaterialAddition first = addition(project, {file("/l/logo.png"), file("/l/logo2.png")}, Shelf::couple);
        QCOMPARE(first.clips.size(), 2);
        // Of two logos added in one call, the first in the list becomes home.
        QCOMPARE(first.home, first.clips[0].id);
        project.clips = first.clips;
        project.homeID = first.home;
        QVERIFY(!addition(project, {file("/l/logo3.png")}, Shelf::couple).home);
        // Another shelf never sets a home.
        QVERIFY(!addition(Project{}, {file("/l/logo.png")}, Shelf::agency).home);
    }

    // All four decks become clips at once; conversions only lists those that are not PDF yet. The
    // suffix is compared without regard to case, so c.PDF is not listed.
    void decksToConvert() {
        const MaterialAddition result = addition(
            Project{}, {file("/d/a.pdf"), file("/d/b.pptx"), file("/d/c.PDF"), file("/d/d.key")}, Shelf::slides);
        QCOMPARE(result.clips.size(), 4);
        QCOMPARE(result.conversions, (QList<QUrl>{file("/d/b.pptx"), file("/d/d.key")}));
    }

    void removalAndUndoAtTwoAndFive() {
        Project project;
        // All six clips share one URL, so only their ids tell them apart.
        for (int i = 0; i < 6; ++i) project.clips.append(Clip{.url = file("/p/x.jpg")});
        const QList<Clip> before = project.clips;
        project.homeID = before[5].id;
        // The third id belongs to no clip and must be skipped, which leaves two entries.
        const QSet<QUuid> ids{before[2].id, before[5].id, QUuid::createUuid()};

        const std::optional<Removal> removal = Removal::of(project, ids);
        QVERIFY(removal);
        QCOMPARE(removal->project, project.id);
        QCOMPARE(removal->entries.size(), 2);
        // Entries hold the position before the removal, in ascending order. Restoring in that
        // order puts clip 2 back into the four left, and only then is position 5 valid again, at
        // the end of five.
        QCOMPARE(removal->entries[0].first, 2);
        QCOMPARE(removal->entries[1].first, 5);
        QCOMPARE(removal->entries[1].second, before[5]);
        QCOMPARE(removal->home, before[5].id);

        removeClips(project, ids);
        QCOMPARE(idsOf(project.clips), (QList<QUuid>{before[0].id, before[1].id, before[3].id, before[4].id}));
        // Removing the home clip must also clear homeID, or it would name a clip that is gone.
        QVERIFY(!project.homeID);

        restore(project, *removal);
        QCOMPARE(idsOf(project.clips), idsOf(before));
        QCOMPARE(project.homeID, before[5].id);
    }

    void undoAfterTheListChanged() {
        Project project;
        for (int i = 0; i < 6; ++i) project.clips.append(Clip{});
        const QList<Clip> before = project.clips;
        const QSet<QUuid> ids{before[2].id, before[5].id};
        const Removal removal = *Removal::of(project, ids);
        removeClips(project, ids);
        // Two more clips went meanwhile, and a new home was chosen: it stays.
        project.clips.remove(0, 2);
        project.homeID = before[3].id;
        restore(project, removal);
        // Only clips 3 and 4 are left. Position 2 is the end of that list, so clip 2 is appended;
        // position 5 lies beyond the three clips there are now, so clip 5 goes to the end too.
        QCOMPARE(idsOf(project.clips), (QList<QUuid>{before[3].id, before[4].id, before[2].id, before[5].id}));
        QCOMPARE(project.homeID, before[3].id);
    }

    // An unknown id and an empty set both give an empty optional, so there is no removal to undo.
    void nothingToRemove() {
        const Project project{.clips = {Clip{}}};
        QVERIFY(!Removal::of(project, {QUuid::createUuid()}));
        QVERIFY(!Removal::of(project, {}));
    }
};

QTEST_GUILESS_MAIN(MaterialRulesTest)
#include "tst_material_rules.moc"
