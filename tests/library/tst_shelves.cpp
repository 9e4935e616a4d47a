/*
 * Pins down how files and web addresses are sorted into kinds and shelves, and how clips and
 * projects derive titles, photo framing, slide interval and home clip from what is set on them.
 * The table-driven slots each read the rows of the _data slot of the same name, which QtTest runs
 * first. The paths are only names here: no file is created, so the results rest on the URL and the
 * values in each clip or project.
 */
#include "library/Kind.h"
#include "library/Project.h"
#include "library/Shelf.h"

#include <QtTest>

#include <cmath>

// addColumn and QFETCH carry the table values by their meta type, so each type used as a column
// below has to be known to it.
Q_DECLARE_METATYPE(std::optional<Kind>)
Q_DECLARE_METATYPE(Shelf)
Q_DECLARE_METATYPE(std::optional<Shelf>)
Q_DECLARE_METATYPE(PhotoFit)
Q_DECLARE_METATYPE(std::optional<PhotoFit>)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

QUrl file(const QString& path) {
    return QUrl::fromLocalFile(path);
}

}  // namespace

class ShelvesTest : public QObject {
    Q_OBJECT
  private slots:
    void kindByName_data() {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<std::optional<Kind>>("expected");
        QTest::newRow("upper-case JPG") << file("/a/photo.JPG") << std::optional(Kind::image);
        QTest::newRow("upper-case MOV") << file("/a/clip.MOV") << std::optional(Kind::video);
        // The empty optional is spelled with its type because a row's value must have exactly the
        // column's type; a bare std::nullopt would not match.
        QTest::newRow("audio") << file("/a/track.mp3") << std::optional<Kind>();
        QTest::newRow("no extension") << file("/a/photo") << std::optional<Kind>();
        // The leading dot belongs to the name of a hidden file, so ".png" doesn't count as an
        // extension here.
        QTest::newRow("hidden name only") << file("/a/.png") << std::optional<Kind>();
        QTest::newRow("web address by its name") << QUrl("https://x.com/logo.png") << std::optional(Kind::image);
        // These two rows cover extensions that are recognised through the MIME type.
        QTest::newRow("image by MIME type") << file("/a/scan.xcf") << std::optional(Kind::image);
        QTest::newRow("video by MIME type") << file("/a/film.mkv") << std::optional(Kind::video);
        QTest::newRow("pdf") << file("/a/deck.pdf") << std::optional<Kind>();
    }
    void kindByName() {
        QFETCH(QUrl, url);
        QFETCH(std::optional<Kind>, expected);
        QCOMPARE(kind(url), expected);
    }

    void accepts_data() {
        QTest::addColumn<Shelf>("shelf");
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("web HTTPS upper case") << Shelf::web << QUrl("HTTPS://example.com/") << true;
        QTest::newRow("web ftp") << Shelf::web << QUrl("ftp://example.com/") << false;
        // The scheme alone isn't enough: this address has an empty host between its slashes.
        QTest::newRow("web https without host") << Shelf::web << QUrl("https:///path") << false;
        // Without a scheme QUrl parses this as a relative path, so it is neither a web address nor
        // a local file.
        QTest::newRow("web no scheme") << Shelf::web << QUrl("example.com") << false;
        QTest::newRow("web file .HTM") << Shelf::web << file("/site/index.HTM") << true;
        QTest::newRow("web file .php") << Shelf::web << file("/site/index.php") << false;
        // The folder doesn't exist, which shows that a deck is accepted by its name, in either
        // case, without looking at the disk.
        QTest::newRow("slides .KEY, not on disk") << Shelf::slides << file("/nowhere/deck.KEY") << true;
        QTest::newRow("slides pdf") << Shelf::slides << file("/nowhere/deck.pdf") << true;
        QTest::newRow("slides pptx") << Shelf::slides << file("/d/deck.pptx") << true;
        // The same extension can be right for one shelf and wrong for another: a PDF is a deck for
        // slides but not a photo for the album.
        QTest::newRow("album pdf") << Shelf::album << file("/d/deck.pdf") << false;
        QTest::newRow("album jpeg") << Shelf::album << file("/d/a.jpeg") << true;
        QTest::newRow("album mp4") << Shelf::album << file("/d/a.mp4") << false;
        QTest::newRow("cut mp4") << Shelf::cut << file("/d/a.mp4") << true;
        QTest::newRow("cut txt") << Shelf::cut << file("/d/a.txt") << false;
        QTest::newRow("couple png") << Shelf::couple << file("/d/a.png") << true;
    }
    void accepts() {
        QFETCH(Shelf, shelf);
        QFETCH(QUrl, url);
        QFETCH(bool, accepted);
        // The leading :: is needed because inside this slot the plain name would find the slot
        // itself, which takes no arguments.
        QCOMPARE(::accepts(shelf, url), accepted);
    }

    void shelfVocabulary() {
        QStringList raws, titles, icons;
        // The three lists are filled in the order of allShelves and compared whole, so a shelf
        // that is added, moved or renamed fails here. The raw value must also lead back to the
        // same shelf.
        for (Shelf shelf : allShelves) {
            raws << rawValue(shelf);
            titles << title(shelf);
            icons << icon(shelf);
            QCOMPARE(shelfFromRawValue(rawValue(shelf)), shelf);
        }
        QCOMPARE(raws, (QStringList{"cut", "album", "agency", "couple", "image", "video", "slides", "web"}));
        QCOMPARE(titles, (QStringList{"婚礼快剪", "婚纱照", "婚庆 Logo", "新人 Logo", "其他图片", "其他视频",
                                      "婚礼 PPT", "网页"}));
        QCOMPARE(icons, (QStringList{"scissors", "photo.stack", "seal", "heart.square", "photo", "film",
                                     "rectangle.on.rectangle", "globe"}));
        // Raw values match by exact case: "album" is a shelf, "Album" is none.
        QVERIFY(!shelfFromRawValue("Album"));
    }

    void panelTypes() {
        QCOMPARE(types(Shelf::web), QStringList{"text/html"});
        QCOMPARE(types(Shelf::slides),
                 (QStringList{"application/vnd.ms-powerpoint",
                              "application/vnd.openxmlformats-officedocument.presentationml.presentation",
                              "application/pdf", "application/vnd.apple.keynote"}));
        // Images and movies are checked by a few members only, so further formats may join the
        // lists, but neither list may take in the other's types.
        const QStringList images = types(Shelf::album);
        QVERIFY(images.contains("image/jpeg") && images.contains("image/png"));
        QVERIFY(!images.contains("video/mp4"));
        // Both picture shelves must offer the same types in the same order.
        QCOMPARE(types(Shelf::couple), images);
        const QStringList movies = types(Shelf::cut);
        QVERIFY(movies.contains("video/mp4") && movies.contains("video/quicktime"));
        QVERIFY(!movies.contains("image/png") && !movies.contains("audio/mpeg"));
    }

    void photoFits() {
        QStringList raws, titles;
        for (PhotoFit fit : allPhotoFits) {
            raws << rawValue(fit);
            titles << title(fit);
        }
        QCOMPARE(raws, (QStringList{"automatic", "fill", "fit"}));
        QCOMPARE(titles, (QStringList{"自动适配", "铺满大屏", "完整显示"}));
        // Automatic crops a landscape photo and shows a portrait or square one whole. The last two
        // checks use the shape for which automatic decides the other way, so they prove that fill
        // and fit override it.
        QVERIFY(crops(PhotoFit::automatic, {1920, 1080}));
        QVERIFY(!crops(PhotoFit::automatic, {1080, 1920}));
        QVERIFY(!crops(PhotoFit::automatic, {1000, 1000}));
        QVERIFY(crops(PhotoFit::fill, {1080, 1920}));
        QVERIFY(!crops(PhotoFit::fit, {1920, 1080}));
    }

    void clipShelfAndTitle() {
        // Without a section the kind decides: a video goes to the video shelf, and a file of no
        // known kind, such as this text or the PDF below, lands on the image shelf.
        QCOMPARE(Clip{.url = file("/a/notes.txt")}.shelf(), Shelf::image);
        QCOMPARE(Clip{.url = file("/a/film.mov")}.shelf(), Shelf::video);
        QCOMPARE(Clip{.url = file("/a/deck.pdf")}.shelf(), Shelf::image);
        // A section that is set wins over the kind; by its name this address would be an image.
        QCOMPARE((Clip{.url = QUrl("https://x.com/a.png"), .section = Shelf::web}.shelf()), Shelf::web);

        // An empty label falls back to the file name, from which only the last extension is
        // removed, so the inner dot and the space stay.
        QCOMPARE((Clip{.url = file("/a/婚礼 照.final.jpg"), .label = QString()}.title()),
                 QStringLiteral("婚礼 照.final"));
        QCOMPARE((Clip{.url = file("/a/b.jpg"), .label = QStringLiteral("主画面")}.title()), QStringLiteral("主画面"));
        // The trailing slash leaves the last path part empty, so the title has to come from the
        // folder's name.
        QCOMPARE(Clip{.url = file("/a/site/")}.title(), QStringLiteral("site"));
        // A web address is titled by its host; about:blank has none and shows the whole address
        // instead.
        QCOMPARE(Clip{.url = QUrl("https://vote.example.com/x?y=1")}.title(), QStringLiteral("vote.example.com"));
        QCOMPARE(Clip{.url = QUrl("about:blank")}.title(), QStringLiteral("about:blank"));
    }

    void projectFraming_data() {
        QTest::addColumn<std::optional<Shelf>>("section");
        QTest::addColumn<std::optional<PhotoFit>>("clipFit");
        QTest::addColumn<std::optional<PhotoFit>>("projectFit");
        QTest::addColumn<PhotoFit>("expected");
        // On the album shelf the clip's own mode comes first, then the project's, then automatic.
        QTest::newRow("album clip's own wins") << std::optional(Shelf::album) << std::optional(PhotoFit::fill)
                                               << std::optional(PhotoFit::fit) << PhotoFit::fill;
        QTest::newRow("album, project's") << std::optional(Shelf::album) << std::optional<PhotoFit>()
                                          << std::optional(PhotoFit::fit) << PhotoFit::fit;
        QTest::newRow("album, nothing set") << std::optional(Shelf::album) << std::optional<PhotoFit>()
                                            << std::optional<PhotoFit>() << PhotoFit::automatic;
        // Off the album shelf both settings are ignored: fill is set twice here and the photo is
        // still shown whole.
        QTest::newRow("image shelf always fits") << std::optional(Shelf::image) << std::optional(PhotoFit::fill)
                                                 << std::optional(PhotoFit::fill) << PhotoFit::fit;
        QTest::newRow("no section") << std::optional<Shelf>() << std::optional(PhotoFit::fill)
                                    << std::optional(PhotoFit::fill) << PhotoFit::fit;
    }
    void projectFraming() {
        QFETCH(std::optional<Shelf>, section);
        QFETCH(std::optional<PhotoFit>, clipFit);
        QFETCH(std::optional<PhotoFit>, projectFit);
        QFETCH(PhotoFit, expected);
        const Clip clip{.url = file("/a/p.jpg"), .section = section, .framingMode = clipFit};
        // The extra parentheses keep the commas within the braces from splitting the macro's
        // arguments.
        QCOMPARE((Project{.name = "p", .photoFit = projectFit}.fit(clip)), expected);
    }

    void projectInterval_data() {
        QTest::addColumn<std::optional<double>>("albumSeconds");
        QTest::addColumn<double>("expected");
        // An absent value gives 5 seconds; a set one is held between 1 and 3600, so 0.2 becomes 1
        // and 7200 becomes 3600.
        QTest::newRow("absent") << std::optional<double>() << 5.0;
        QTest::newRow("0.2") << std::optional(0.2) << 1.0;
        QTest::newRow("90") << std::optional(90.0) << 90.0;
        QTest::newRow("7200") << std::optional(7200.0) << 3600.0;
        // Comparisons with NaN are false, so a plain clamp would let it through; the interval must
        // come out as the lower bound.
        QTest::newRow("NaN") << std::optional(std::nan("")) << 1.0;
    }
    void projectInterval() {
        QFETCH(std::optional<double>, albumSeconds);
        QFETCH(double, expected);
        QCOMPARE((Project{.name = "p", .albumSeconds = albumSeconds}.interval()), expected);
    }

    void projectHomeAndShelfItems() {
        const Clip photo{.url = file("/a/1.jpg"), .section = Shelf::album};
        const Clip note{.url = file("/a/a.txt")};
        const Clip film{.url = file("/a/f.mp4")};
        const Clip photo2{.url = file("/a/2.jpg"), .section = Shelf::album};
        // The note has no section, yet items() must find it on the image shelf, where its kind
        // puts it. The album photos keep their order in the project although other clips lie
        // between them.
        Project project{.name = "p", .clips = {photo, note, film, photo2}, .homeID = film.id};
        QCOMPARE(project.home()->id, film.id);
        QCOMPARE(project.items(Shelf::album).size(), 2);
        QCOMPARE(project.items(Shelf::album).last().id, photo2.id);
        QCOMPARE(project.items(Shelf::image).size(), 1);
        QCOMPARE(project.items(Shelf::image).first().id, note.id);
        QVERIFY(project.items(Shelf::web).isEmpty());
        // Index 2 is the film. homeID still holds its id afterwards, so home() must cope with an
        // id that matches no clip, as well as with no id at all.
        project.clips.removeAt(2);
        QVERIFY(!project.home());
        project.homeID.reset();
        QVERIFY(!project.home());
    }
};

QTEST_GUILESS_MAIN(ShelvesTest)
#include "tst_shelves.moc"
