// Opening packages from other machines: every hostile package is refused
// with its sentence or opened safely, without a change to the library, the
// package, its neighbours or the slide cache, and without hanging.
#include "controller/DeskRig.h"
#include "packages/Bundles.h"
#include "packages/PackageFixture.h"
#include "slides/SlideCacheRoom.h"

#include <QProcess>
#include <QtTest>

namespace {

// The name holds #, ? and %, which have meanings of their own in a URL, so a URL made by joining
// text would be cut or misread. QUrl::fromLocalFile encodes them.
const QString photoName = QStringLiteral("照片#1 ?%（修）.jpg");
// The same name without its extension, as the missing-clip sentences show it for a clip without a
// label.
const QString photoTitle = QStringLiteral("照片#1 ?%（修）");
// The sentence of an import that worked. hostilePackages also compares a row's sentence with it to
// choose which checks follow.
const QString opened = QStringLiteral("已打开项目。素材从所选文件夹读取。");

// The package under test: its project is written as "project.json" after
// the row's change unless the row writes that entry itself.
struct Package {
    // A reference, so the fixture has to outlive the package.
    PackageFixture& files;
    Project project;
    // A row that writes its own project.json, or wants none, sets this to false; otherwise
    // hostilePackages would write the project over it.
    bool writesJson = true;

    // The reference points into the list, so it must not be held across addDeck, whose append can
    // move the clips.
    Clip& clip(int index) { return project.clips[index]; }
    // The folder follows the id the clip has at the time of the call. Files written by basePackage
    // stay under the first id when a row changes it later.
    QString media(int index) { return QStringLiteral("pkg/Media/") + upperId(clip(index).id) + QLatin1Char('/'); }
    // Appends a slide deck with its file and packed PDF. After the four clips of basePackage it
    // has index 4, which packedPdf relies on. With a target, the PDF is a link to it instead of a
    // real file.
    void addDeck(const QString& pdfTarget = {}) {
        Clip deck{.url = QUrl::fromLocalFile(QStringLiteral("/Media/x/讲稿.pptx")), .section = Shelf::slides};
        // The append comes before the files are written, because media() takes the id from the
        // project's list.
        project.clips.append(deck);
        files.write(media(int(project.clips.size()) - 1) + QStringLiteral("讲稿.pptx"), "pptx");
        const QString pdf = media(int(project.clips.size()) - 1) + upperId(deck.id) + QStringLiteral(".pdf");
        if (pdfTarget.isEmpty())
            files.write(pdf, PackageFixture::onePagePdf());
        else
            files.link(pdf, pdfTarget);
    }
};

using Change = std::function<void(Package&)>;

// The packed deck's PDF file, relative to the fixture.
QString packedPdf(Package& p) {
    // Needs a basePackage to which addDeck has been called once; without it there is no clip 4.
    return p.media(4) + upperId(p.clip(4).id) + QStringLiteral(".pdf");
}

// The package's project.json with one more member, `deep`, nested `depth` levels.
Change deepMember(int depth, const QByteArray& open, const QByteArray& close) {
    // The arguments are captured by value, since the change runs long after the row was made. The
    // nesting is spliced in as text: the dump loses its last byte, the closing brace, and gets it
    // back after the new member. Depth 2 with "[" and "]" gives {...,"deep":[[]]}.
    return [=](Package& p) {
        p.writesJson = false;
        QByteArray bytes = json::dump(p.project.toJson());
        bytes.chop(1);
        p.files.write("pkg/project.json", bytes + ",\"deep\":" + open.repeated(depth) + close.repeated(depth) + "}");
    };
}

// A complete package: a photo with an awkward name, a web folder, an
// address, a placeholder, the raffle background and a running order.
Package basePackage(PackageFixture& files) {
    Package package{files, {}};
    Project& p = package.project;
    p.name = QStringLiteral("林 & 周");
    // The rows address these clips by index: 0 is the photo, 1 the web folder, 2 the address, 3
    // the placeholder. A new clip belongs at the end, and then the 4 in packedPdf and the deck
    // rows has to move too.
    p.clips = {
        Clip{.url = QUrl::fromLocalFile(QStringLiteral("/Media/x/") + photoName)},
        Clip{.url = QUrl::fromLocalFile(QStringLiteral("/Site/首页.html")),
             .section = Shelf::web,
             .includesWebFolder = true},
        Clip{.url = QUrl(QStringLiteral("https://example.com/")), .section = Shelf::web},
        Clip{
            .url = QUrl::fromLocalFile(QStringLiteral("/待指定/快剪.mp4")), .section = Shelf::cut, .placeholder = true},
    };
    p.homeID = p.clips[0].id;
    // The second cue names a clip that does not exist; opensWithFreshIdsAndSeedsTheCache expects
    // it to come back without a clip.
    p.cues = QList<Cue>{Cue{.clipID = p.clips[0].id, .name = QStringLiteral("入场")},
                        Cue{.clipID = QUuid::createUuid()}, Cue{.name = QStringLiteral("抽奖"), .raffle = true}};
    p.raffle = Raffle{};
    p.raffle->tickets = {QStringLiteral("1"), QStringLiteral("2")};
    p.raffle->background = QUrl::fromLocalFile(QStringLiteral("/RaffleBackground/背景.jpg"));
    // The stored URL says /Media/x/, but the file lies in /Media/ and the clip's id in capitals:
    // only the file name is taken from the URL. The address and the placeholder get no files.
    files.write(package.media(0) + photoName, "photo");
    files.write(package.media(1) + QStringLiteral("Site/首页.html"), "<html></html>");
    // No clip names this file. It belongs to the package only as a neighbour of the page, under
    // the clip's web folder.
    files.write(package.media(1) + QStringLiteral("Site/css/a.css"), "body{}");
    files.write(QStringLiteral("pkg/RaffleBackground/背景.jpg"), "background");
    return package;
}

void writeJson(PackageFixture& files, const QString& relative, const Json& json) {
    files.remove(relative);
    files.write(relative, json::dump(json));
}

// Gives the photo another stored URL. The label is set because these URLs hold no usable file
// name, and the sentence can then name the clip by its label. StrictMode keeps QUrl from mending
// the text.
Change marker(const QString& url) {
    return [url](Package& p) {
        p.clip(0).label = QStringLiteral("合影");
        p.clip(0).url = QUrl(url, QUrl::StrictMode);
    };
}

// Changes only clip 2, the web address, so the sentence of these rows depends on the address
// alone.
Change address(const QString& url) {
    return [url](Package& p) { p.clip(2).url = QUrl(url); };
}

}  // namespace

// Lets the test table hold a Change in a column. The macro has to stand at global scope, outside
// the unnamed namespace, and before the first use of the type as a column.
Q_DECLARE_METATYPE(Change)

class PackageImport : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs hostilePackages once for each row here, matched by the _data suffix. A change
    // gets a complete, valid package and spoils one thing in it, so the sentence can be traced to
    // that one thing.
    void hostilePackages_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<bool>("throughLink");
        const QString notAPackage = Bundles::notAPackage;
        // The values are streamed in the order of the addColumn calls above; the two orders have
        // to stay the same.
        const auto row = [](const char* name, Change change, const QString& sentence, bool throughLink = false) {
            QTest::newRow(name) << change << sentence << throughLink;
        };
        row(
            "no project.json", [](Package& p) { p.writesJson = false; }, notAPackage);
        // Half of the bytes leaves the outer object open, so the text can't be parsed as JSON.
        row(
            "truncated",
            [](Package& p) {
                p.writesJson = false;
                const QByteArray bytes = json::dump(p.project.toJson());
                p.files.write("pkg/project.json", bytes.left(bytes.size() / 2));
            },
            notAPackage);
        // Valid JSON with a whole project inside, but one level down, in a library's list.
        row(
            "a library",
            [](Package& p) {
                p.writesJson = false;
                writeJson(p.files, "pkg/project.json",
                          LibraryState{.projects = {p.project}, .selected = p.project.id}.toJson());
            },
            notAPackage);
        row(
            "an array",
            [](Package& p) {
                p.writesJson = false;
                writeJson(p.files, "pkg/project.json", Json::array({p.project.toJson()}));
            },
            notAPackage);
        row(
            "a wrong type",
            [](Package& p) {
                p.writesJson = false;
                Json json = p.project.toJson();
                json["wraps"] = "yes";
                writeJson(p.files, "pkg/project.json", json);
            },
            notAPackage);
        // The id names a folder below Media, so "../x" taken as it is would lead out of there. It
        // is put into the JSON because the project's own id type can't hold such a text.
        row(
            "a clip id ../x",
            [](Package& p) {
                p.writesJson = false;
                Json json = p.project.toJson();
                json["clips"][0]["id"] = "../x";
                writeJson(p.files, "pkg/project.json", json);
            },
            notAPackage);
        // Opening a FIFO to read blocks until a writer comes, and none does. A reader that opens
        // before looking at the kind of file would run into the test's timeout.
        row(
            "project.json a FIFO",
            [](Package& p) {
                p.writesJson = false;
                p.files.fifo("pkg/project.json");
            },
            notAPackage);
        // Reading /dev/zero has no end, so a reader that follows the link and reads to the end
        // would never finish.
        row(
            "project.json a link to /dev/zero",
            [](Package& p) {
                p.writesJson = false;
                p.files.link("pkg/project.json", "/dev/zero");
            },
            notAPackage);
        row(
            "project.json a folder",
            [](Package& p) {
                p.writesJson = false;
                QDir().mkpath(p.files.path("pkg/project.json"));
            },
            notAPackage);
        // 2 << 30 is 2,147,483,648 bytes, one more than a 32-bit int can hold, hence the qint64
        // before the shift.
        row(
            "project.json 2 GiB sparse",
            [](Package& p) {
                p.writesJson = false;
                p.files.sparse("pkg/project.json", qint64(2) << 30);
            },
            notAPackage);
        // Counts from 1 up to and including limit + 1, which is exactly one ticket too many. The
        // sentence tells that number.
        row(
            "roster over the limit",
            [](Package& p) {
                p.project.raffle->tickets.clear();
                for (qint64 n = 1; n <= TicketRule::limit + 1; ++n)
                    p.project.raffle->tickets.append(QString::number(n));
            },
            Bundles::tooManyTickets(TicketRule::limit + 1));
        // Depths at which a parser that calls itself for each level could run out of stack. The
        // test needs a sentence here, not a crash.
        row("10^5 objects deep", deepMember(100000, "{\"a\":", "}"), Bundles::tooDeep);
        row("10^6 arrays deep", deepMember(1000000, "[", "]"), Bundles::tooDeep);
        // Clip 1's files still lie under its old id, so its page can't be found under the new one.
        // The sentence about ids shows that ids are checked before files are looked for.
        row(
            "duplicate clip ids", [](Package& p) { p.clip(1).id = p.clip(0).id; }, Bundles::duplicateIds);
        row(
            "duplicate cue ids", [](Package& p) { (*p.project.cues)[2].id = (*p.project.cues)[0].id; },
            Bundles::duplicateIds);
        row(
            "clip linked outside, absolute",
            [](Package& p) { p.files.link(p.media(0) + photoName, p.files.path("victim/secret.jpg")); },
            Bundles::missingClip(photoTitle));
        // The target is relative to the link's folder, pkg/Media/<id>. Three steps up pass Media
        // and pkg and reach the fixture's folder, where victim lies beside pkg.
        row(
            "clip linked outside, relative",
            [](Package& p) { p.files.link(p.media(0) + photoName, "../../../victim/secret.jpg"); },
            Bundles::missingClip(photoTitle));
        // The path of pkg2 begins with the path of pkg, so comparing the beginnings without a
        // closing slash would take this file for one inside the package.
        row(
            "clip linked into the sibling pkg2",
            [](Package& p) { p.files.link(p.media(0) + photoName, "../../../pkg2/Media/x.jpg"); },
            Bundles::missingClip(photoTitle));
        // The marker rows have URLs whose last part can't serve as a file name: nothing, a dot,
        // two dots, the root. Two more show it only after decoding: %2E%2E becomes ".." and %00 a
        // NUL, which would end a path handed to the system.
        row("marker name empty", marker("file:"), Bundles::missingClip("合影"));
        row("marker name .", marker("file:///Media/x/."), Bundles::missingClip("合影"));
        row("marker name ..", marker("file:///Media/x/.."), Bundles::missingClip("合影"));
        row("marker name /", marker("file:///"), Bundles::missingClip("合影"));
        row("marker name %2E%2E", marker("file:///Media/x/%2E%2E"), Bundles::missingClip("合影"));
        row("marker name with NUL", marker("file:///Media/x/a%00b"), Bundles::missingClip("合影"));
        row(
            "clip a FIFO", [](Package& p) { p.files.fifo(p.media(0) + photoName); }, Bundles::missingClip(photoTitle));
        // The page itself is in order. One link among the files of its folder is enough to refuse
        // the clip, and the sentence names the page.
        row(
            "Site link outside",
            [](Package& p) { p.files.link(p.media(1) + QStringLiteral("Site/css/evil"), p.files.path("victim")); },
            Bundles::missingClip(QStringLiteral("首页")));
        row(
            "background linked outside",
            [](Package& p) {
                p.files.link(QStringLiteral("pkg/RaffleBackground/背景.jpg"), p.files.path("victim/secret.jpg"));
            },
            Bundles::missingBackground);
        // From here on a bad packed PDF doesn't refuse the package. The deck's own file is there
        // and the PDF only saves a conversion, so the rows expect the project to open and the
        // fixture's tree to stay as it was.
        row(
            "packed PDF linked outside", [](Package& p) { p.addDeck(p.files.path("victim/deck.pdf")); }, opened);
        row(
            "packed PDF a FIFO",
            [](Package& p) {
                p.addDeck();
                p.files.fifo(p.media(4) + upperId(p.clip(4).id) + QStringLiteral(".pdf"));
            },
            opened);
        // 3 << 30 is 3,221,225,472 bytes, more than a signed 32-bit size can hold; kept in one, it
        // would turn negative and slip under a limit.
        row(
            "packed PDF 3 GiB sparse",
            [](Package& p) {
                p.addDeck();
                p.files.sparse(p.media(4) + upperId(p.clip(4).id) + QStringLiteral(".pdf"), qint64(3) << 30);
            },
            opened);
        // 3 << 29 is 1,610,612,736 bytes. This size does fit a signed 32-bit number, so the row
        // doesn't depend on an overflow as the one above could.
        row(
            "packed PDF 1.5 GiB sparse",
            [](Package& p) {
                p.addDeck();
                p.files.sparse(packedPdf(p), qint64(3) << 29);
            },
            opened);
        // A whole PDF follows the first six bytes, so looking for the PDF header anywhere in the
        // file would find one. It has to be at the start.
        row(
            "packed PDF not a PDF",
            [](Package& p) {
                p.addDeck();
                p.files.write(packedPdf(p), "<html>" + PackageFixture::onePagePdf());
            },
            opened);
        // The header and the end mark are right, but there is no page between them.
        row(
            "packed PDF without pages",
            [](Package& p) {
                p.addDeck();
                p.files.write(packedPdf(p), "%PDF-1.4\n%%EOF\n");
            },
            opened);
        // 5 << 29 is 2,684,354,560 bytes, or 2.5 GiB.
        row(
            "packed PDF with 2.5 GiB of blocks",
            [](Package& p) {
                p.addDeck();
                p.files.preallocate(packedPdf(p), qint64(5) << 29);
            },
            opened);
        row("javascript address", address("javascript:alert(1)"), Bundles::invalidAddress);
        row("ftp address", address("ftp://h"), Bundles::invalidAddress);
        // The scheme is a permitted one, but nothing stands between the second and third slash, so
        // there is no host.
        row("https without host", address("https:///"), Bundles::invalidAddress);
        // Schemes have no case, and QUrl stores them in small letters, so this one opens like
        // https.
        row("HTTPS in capitals", address("HTTPS://h"), opened);
        // The change does nothing. Only the way to the package differs: the panel answers with a
        // link to its folder.
        row(
            "the chosen folder a link", [](Package&) {}, opened, true);
    }

    // Builds the package, imports it through the controller and compares the state before and
    // after. The change has to run before project.json is written, or what it did to the project
    // would not reach the file.
    void hostilePackages() {
        QFETCH(Change, change);
        QFETCH(QString, sentence);
        QFETCH(bool, throughLink);
        PackageFixture files;
        Package package = basePackage(files);
        change(package);
        if (package.writesJson) writeJson(files, "pkg/project.json", package.project.toJson());
        if (throughLink) files.link("chosen", files.path("pkg"));
        // Taken after the last write of the set-up, so a difference found later comes from the
        // import.
        const QStringList before = files.tree();

        // Declared after the fixture, so the rig is destroyed first, while the files it works with
        // are still there.
        DeskRig rig;
        rig.slideCache = files.cache();
        // A copy, which stays as it is while the desk's library may change.
        const LibraryState library = rig.desk->library;
        rig.dialogs->answers = {QList<QUrl>{files.url(throughLink ? "chosen" : "pkg")}};
        rig.desk->importShow();
        // The import goes on after importShow has returned. Its message marks the end, for a
        // refusal as for a success, and the timeout turns a hanging import into a failure.
        QTRY_VERIFY_WITH_TIMEOUT(rig.desk->message.get().has_value(), 10000);
        QCOMPARE(*rig.desk->message.get(), sentence);
        // Checked before the rows part, since an opened package must leave the files as untouched
        // as a refused one.
        QCOMPARE(files.tree(), before);
        if (sentence != opened) {
            QCOMPARE(rig.desk->library.get().toJson(), library.toJson());
            return;
        }
        QCOMPARE(rig.desk->library->projects.size(), library.projects.size() + 1);
        QCOMPARE(rig.desk->library->projects.mid(0, library.projects.size()).size(), library.projects.size());
        const Project& made = rig.desk->library->projects.last();
        QCOMPARE(rig.desk->library->selected, made.id);
        // Both sides are canonical paths, so a clip opened through the "chosen" link has to lie in
        // the real folder. The slash at the end keeps a sibling such as pkg2 from matching.
        QVERIFY(made.clips[0].url.toLocalFile().startsWith(QFileInfo(files.path("pkg")).canonicalFilePath() + "/"));
    }

    // Calls Bundles::read directly, without the desk, and compares the project with the one stored
    // in the file. A project, its clips and its cues get new ids, and whatever refers to a clip
    // has to follow.
    void opensWithFreshIdsAndSeedsTheCache() {
        PackageFixture files;
        Package package = basePackage(files);
        package.addDeck();
        writeJson(files, "pkg/project.json", package.project.toJson());
        const Project stored = package.project;

        const Project made = Bundles::read(files.url("pkg"), files.cache());
        const QString root = QFileInfo(files.path("pkg")).canonicalFilePath();
        QVERIFY(made.id != stored.id);
        QCOMPARE(made.clips.size(), stored.clips.size());
        for (int i = 0; i < made.clips.size(); ++i) QVERIFY(made.clips[i].id != stored.clips[i].id);
        QCOMPARE(made.homeID, std::optional(made.clips[0].id));
        // The folder keeps the id stored in the package although the clip in memory has a new one;
        // the import doesn't rename files.
        QCOMPARE(made.clips[0].url.toLocalFile(), root + "/Media/" + upperId(stored.clips[0].id) + "/" + photoName);
        QCOMPARE(made.clips[1].url.toLocalFile(), root + "/Media/" + upperId(stored.clips[1].id) + "/Site/首页.html");
        // An address and a placeholder have no file in the package, so their URLs come back
        // unchanged.
        QCOMPARE(made.clips[2].url, stored.clips[2].url);
        QCOMPARE(made.clips[3].url, stored.clips[3].url);
        QCOMPARE(made.raffle->background->toLocalFile(), root + "/RaffleBackground/背景.jpg");
        QCOMPARE((*made.cues)[0].clipID, std::optional(made.clips[0].id));
        // The cue whose clip is unknown stays in the running order, but without the clip.
        QCOMPARE((*made.cues)[1].clipID, std::nullopt);
        QVERIFY((*made.cues)[0].id != (*stored.cues)[0].id);

        const std::optional<QUrl> cached = files.cache()(made.clips[4].url);
        // The fixture reads by relative path, so its folder and one slash are cut off: with the
        // folder /tmp/t, 7 characters go from /tmp/t/cache/a.pdf and cache/a.pdf remains.
        QCOMPARE(files.read(cached->toLocalFile().mid(files.dir.path().size() + 1)), PackageFixture::onePagePdf());
        // Hidden entries are counted too, so a temporary file left beside the seed would fail
        // this.
        QCOMPARE(QDir(files.path("cache")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);

        // A second opening keeps the cache entry that is there.
        files.write(cached->toLocalFile().mid(files.dir.path().size() + 1), "%PDF-converted");
        // The entry now has other bytes than the packed PDF, so a second seeding over it would
        // show in the next comparison.
        const Project again = Bundles::read(files.url("pkg"), files.cache());
        QVERIFY(again.id != made.id);
        QCOMPARE(files.read(cached->toLocalFile().mid(files.dir.path().size() + 1)), QByteArray("%PDF-converted"));
    }

    // Seeds go through the slide cache's bound: an entry of a deck no project
    // holds makes room, an imported project's own entry is kept, and a seed
    // without room is left out (the deck converts when first shown).
    void seedsMakeRoomInTheSlideCache() {
        PackageFixture files;
        Package package = basePackage(files);
        package.addDeck();
        writeJson(files, "pkg/project.json", package.project.toJson());
        // The copy has the same ids and contents at another path, so its deck is another source
        // file for the cache.
        QVERIFY(QProcess::execute(QStringLiteral("cp"),
                                  {QStringLiteral("-a"), files.path("pkg"), files.path("pkgB")}) == 0);
        files.write("cache/0123456789abcdef.pdf",
                    PackageFixture::onePagePdf());  // a deck's entry that no project holds
        // Room for one and a half entries: with a charge of 4096 the bound is 6144, where one PDF
        // fits and two, 8192, do not. The file has to exist before it can be charged, and the
        // product comes first because 3 / 2 alone would be 1.
        auto room = std::make_shared<SlideCacheRoom>(
            files.cache(), SlideCacheRoom::charged(files.path("cache/0123456789abcdef.pdf")) * 3 / 2);
        DeskRig rig(DeskRigSetup{.slideRoom = room});
        rig.slideCache = files.cache();
        const auto cached = [&] {
            return QDir(files.path("cache")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        };

        rig.dialogs->answers = {QList<QUrl>{files.url("pkg")}};
        rig.desk->importShow();
        QTRY_VERIFY_WITH_TIMEOUT(rig.desk->message.get() == std::optional(opened), 10000);  // waits for the import
        const QUrl first = rig.desk->library->projects.last().clips[4].url;
        const QString seeded = QFileInfo(files.cache()(first)->toLocalFile()).fileName();
        // The entry that no project holds is gone, and the new seed has its place.
        QCOMPARE(cached(), QStringList{seeded});

        // Without this the wait below would be met at once by the message of the first import.
        rig.desk->message = std::nullopt;
        rig.dialogs->answers = {QList<QUrl>{files.url("pkgB")}};
        rig.desk->importShow();
        QTRY_VERIFY_WITH_TIMEOUT(rig.desk->message.get() == std::optional(opened), 10000);
        // The first deck now belongs to a project in the library, so its entry stays and the
        // second seed is left out.
        QCOMPARE(cached(), QStringList{seeded});
    }

    // While a draw is rolling, the opened project is added and saved but not selected, and the
    // message tells the operator what to do first.
    void aRollingDrawKeepsThePackageStoredAndSaysWhy() {
        PackageFixture files;
        Package package = basePackage(files);
        writeJson(files, "pkg/project.json", package.project.toJson());
        DeskRig rig;
        const QUuid before = rig.desk->library->selected;
        rig.desk->liveProjectID = QUuid::createUuid();
        rig.desk->raffleShow = RaffleShow{.phase = RaffleShow::Phase::rolling};
        rig.dialogs->answers = {QList<QUrl>{files.url("pkg")}};
        rig.desk->importShow();
        rig.desk->importShow();  // ignored while the first one reads
        // One panel for two calls: the second returned before asking for a folder.
        QCOMPARE(rig.dialogs->shown.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(rig.desk->message.get().has_value(), 10000);
        QCOMPARE(*rig.desk->message.get(), QStringLiteral("请先停止并揭晓本轮抽奖。"));
        QCOMPARE(rig.desk->library->selected, before);
        QCOMPARE(rig.desk->library->projects.last().name, package.project.name);
        // Loaded anew from the settings, so the package has been saved and is not just in the
        // desk's memory. The two projects are the one a new rig starts with and the opened one.
        const LibraryState stored = LibraryState::load(rig.defaults);
        QCOMPARE(stored.projects.size(), 2);
        QCOMPARE(stored.projects.last().name, package.project.name);
    }

    void theOpenPanelChoosesOneFolder() {
        DeskRig rig;
        // No answer was queued for the panel, which counts as cancelling it.
        rig.desk->importShow();  // cancelled
        QCOMPARE(rig.dialogs->shown.size(), 1);
        const OpenPanel& shown = rig.dialogs->shown.first();
        QCOMPARE(shown.title, QStringLiteral("选择已打包的投屏项目文件夹"));
        QVERIFY(!shown.files && shown.folders && !shown.multiple);
        QCOMPARE(rig.desk->library->projects.size(), 1);
        QVERIFY(!rig.desk->message.get());
    }
};

QTEST_GUILESS_MAIN(PackageImport)
#include "tst_package_import.moc"
