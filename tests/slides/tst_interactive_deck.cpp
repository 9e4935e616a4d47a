/*
 * Prepares decks through InteractiveDeck with a fake builder and a fake office, then looks at the
 * result and at what the cache holds. The fake builder counts its calls and the fixture counts
 * office runs, so the tests can tell a cache hit from fresh work. A deck with plans ends as a
 * folder holding art.pdf and pages.json; a deck without them ends as the plain cached PDF. All
 * tests share one cache, and cleanup() checks after each that no half-finished entry is left in
 * it.
 */
#include "PptxBuilder.h"
#include "SlideFixture.h"
#include "base/ShowError.h"
#include "slides/InteractiveDeck.h"
#include "slides/Slides.h"

#include <QtConcurrent>

#include <atomic>

namespace {

// Gives one page per slide, with plan i based on page i. A layerPage of 0 or more adds a layer
// with that black page to the first plan, which then needs a count of at least 1.
QList<SlidePlan> plans(int count, int layerPage = -1) {
    QList<SlidePlan> all;
    for (int i = 0; i < count; ++i) all.push_back(SlidePlan{.base = i});
    if (layerPage >= 0) all[0].layers.push_back(SlideLayer{.id = "4", .box = QRectF(0, 0, 1, 1), .black = layerPage});
    return all;
}

// Stands in for the interactive builder: writes the rewritten deck (a copy of
// the source) and answers `count` plans, or nothing interactive.
struct TestBuilder {
    // Without a value the builder reports that nothing is interactive. The fake office makes three
    // pages, so any number but 3 provokes a mismatch.
    std::optional<int> count = 3;
    // Shared, so that the copy inside the builder and the test see the same counter, and atomic
    // because two threads may call the builder at once.
    std::shared_ptr<std::atomic_int> calls = std::make_shared<std::atomic_int>(0);

    // The count is copied when the builder is made, so a test has to set it before calling this.
    DeckBuilder builder() const {
        return [count = count, calls = calls](const QUrl& deck, const QUrl& rewritten,
                                              const SlideTools&) -> std::optional<InteractiveBuild> {
            // Counted first, so that a call that finds nothing interactive is counted too.
            ++*calls;
            if (!count) return std::nullopt;
            QFile::copy(deck.toLocalFile(), rewritten.toLocalFile());
            return InteractiveBuild{.plans = plans(*count), .pages = *count};
        };
    }
};


}  // namespace

// Getting decks ready: which go through the builder, what the interactive
// cache keeps, and how a damaged folder is mended.
class InteractiveDeckTest : public QObject {
    Q_OBJECT
    SlideFixture fixture;
    // The PDF that the fake office hands out, written once before the first test.
    QString threePages;

    QString deck(const QString& extension = QStringLiteral("pptx")) {
        PptxBuilder builder;
        builder.boxSlide(Qt::red).boxSlide(Qt::green).boxSlide(Qt::blue);
        return fixture.deck(builder, extension);
    }

    // LibreOffice faked: three pages, after `pause` seconds.
    SlideTools office(const QString& name, const QString& pause = QStringLiteral("0")) {
        SlideTools tools;
        // The script ignores what the deck contains and delivers the same three pages. Its name is
        // also what runs() is asked for, so a test that counts runs needs a name of its own.
        tools.soffice = fixture.officeCopying(name, threePages, QStringLiteral("sleep %1").arg(pause));
        return tools;
    }

    // The folder's path is derived from that of the deck's plain cached PDF, so both belong to the
    // same deck.
    QString folderOf(const QString& file) const {
        return InteractiveDeck::folderOf(Slides::cache(QUrl::fromLocalFile(file)));
    }

  private slots:
    void initTestCase() {
        fixture.isolate();
        threePages = fixture.path(QStringLiteral("three.pdf"));
        QVERIFY(SlideFixture::writePdf(threePages, {Qt::red, Qt::green, Qt::blue}));
    }

    // Runs after every test, failed ones included. Work folders and entries ending in .part or
    // .stale are passing states, and one that remains means that a run did not tidy up.
    void cleanup() {
        QCOMPARE(fixture.workFolders(), QStringList());
        QCOMPARE(fixture.cached().filter(QRegularExpression(QStringLiteral("\\.(part|stale)$"))), QStringList());
    }

    void onlyPptxIsBuilt_data() {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("built");
        // The extension is compared without regard to case, and the old binary format never
        // reaches the builder.
        QTest::newRow("PPTX") << "PPTX" << true;
        QTest::newRow("pptx") << "pptx" << true;
        QTest::newRow("ppt") << "ppt" << false;
    }
    void onlyPptxIsBuilt() {
        QFETCH(QString, extension);
        QFETCH(bool, built);
        const QString file = deck(extension);
        const TestBuilder test;
        const PreparedSlides prepared =
            InteractiveDeck::prepare(QUrl::fromLocalFile(file), office("office-kind"), test.builder());
        QCOMPARE(*test.calls, built ? 1 : 0);
        if (built) {
            QCOMPARE(prepared.pdf.toLocalFile(), folderOf(file) + QStringLiteral("/art.pdf"));
            QCOMPARE(prepared.pages, plans(3));
        } else {
            // Without the builder the result is the plain cached PDF and no plans at all, which is
            // not the same as an empty list of plans.
            QCOMPARE(prepared, (PreparedSlides{Slides::cache(QUrl::fromLocalFile(file)), std::nullopt}));
        }
    }

    void nothingInteractiveIsPlain() {
        const QString file = deck();
        TestBuilder test;
        test.count = std::nullopt;
        const SlideTools tools = office(QStringLiteral("office-plain"));
        const PreparedSlides first = InteractiveDeck::prepare(QUrl::fromLocalFile(file), tools, test.builder());
        QCOMPARE(first, (PreparedSlides{Slides::cache(QUrl::fromLocalFile(file)), std::nullopt}));
        QCOMPARE(InteractiveDeck::prepare(QUrl::fromLocalFile(file), tools, test.builder()), first);
        // The PDF is cached but the builder's answer is not, so the second prepare asks the
        // builder again while the office has still run once.
        QCOMPARE(*test.calls, 2);  // no folder keeps "nothing interactive"
        QCOMPARE(fixture.runs(QStringLiteral("office-plain")), 1);
        QVERIFY(!QFileInfo::exists(folderOf(file)));
    }

    void theRealBuilderFindsNothingYet() {
        const QString file = deck();
        // No builder is passed, so the default one runs. The deck has neither links nor triggers,
        // and the result must be the plain one.
        const PreparedSlides prepared = InteractiveDeck::prepare(QUrl::fromLocalFile(file), office("office-real"));
        QCOMPARE(prepared.pages, std::nullopt);
        QCOMPARE(prepared.pdf, Slides::cache(QUrl::fromLocalFile(file)));
    }

    void aHitRunsNothing() {
        const QString file = deck();
        const TestBuilder test;
        const SlideTools tools = office(QStringLiteral("office-hit"));
        const PreparedSlides first = InteractiveDeck::prepare(QUrl::fromLocalFile(file), tools, test.builder());
        QCOMPARE(InteractiveDeck::prepare(QUrl::fromLocalFile(file), tools, test.builder()), first);
        QCOMPARE(*test.calls, 1);
        QCOMPARE(fixture.runs(QStringLiteral("office-hit")), 1);
        // The finished folder holds these two files and nothing else, so the rewritten deck is not
        // kept.
        QCOMPARE(QDir(folderOf(file)).entryList(QDir::Files, QDir::Name), QStringList({"art.pdf", "pages.json"}));
    }

    void pageCountMismatchCachesNothing() {
        const QString file = deck();
        TestBuilder test;
        // Four plans meet a PDF of three pages. Kept in the cache, the last plan would point past
        // the end of the PDF.
        test.count = 4;
        QCOMPARE(failure([&] {
                     InteractiveDeck::prepare(QUrl::fromLocalFile(file), office(QStringLiteral("office-count")),
                                              test.builder());
                 }),
                 QStringLiteral("互动 PPT 的导出页数与原稿不符，请检查是否含隐藏页。"));
        QVERIFY(!QFileInfo::exists(folderOf(file)));
    }

    void twoAtOnceShareOneFolder() {
        const QString file = deck();
        const TestBuilder test;
        // The pause keeps the first office run busy long enough for the second prepare to start
        // before the folder exists.
        const SlideTools tools = office(QStringLiteral("office-race"), QStringLiteral("0.4"));
        auto prepare = [&] { return InteractiveDeck::prepare(QUrl::fromLocalFile(file), tools, test.builder()); };
        QFuture<PreparedSlides> one = QtConcurrent::run(prepare);
        QFuture<PreparedSlides> other = QtConcurrent::run(prepare);
        QCOMPARE(one.result().pdf, other.result().pdf);
        QCOMPARE(one.result().pages, plans(3));
        QCOMPARE(other.result().pages, plans(3));
        const QString name = QFileInfo(Slides::cache(QUrl::fromLocalFile(file)).toLocalFile()).completeBaseName();
        // The filter would also find a plain PDF or a second folder for this deck, so the single
        // match shows that neither was left. How often the builder ran is not checked.
        QCOMPARE(fixture.cached().filter(name), QStringList({name + QStringLiteral(".interactive-v2")}));
        QVERIFY(InteractiveDeck::usablePlans(folderOf(file)));
    }

    void damagedFoldersAreRepaired_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("no pages.json") << "no pages";
        QTest::newRow("plan without limited") << "bad pages";
        QTest::newRow("plans past the pages") << "past pages";
        QTest::newRow("layer past the pages") << "past layer";
        QTest::newRow("art cut short") << "cut art";
        QTest::newRow("empty folder") << "empty";
    }
    void damagedFoldersAreRepaired() {
        QFETCH(QString, damage);
        const QString file = deck();
        const TestBuilder test;
        const SlideTools tools = office(QStringLiteral("office-repair"));
        // Fills the cache with a good folder, which the rest of the test damages.
        InteractiveDeck::prepare(QUrl::fromLocalFile(file), tools, test.builder());
        QDir folder(folderOf(file));
        QFile pagesJson(folder.filePath(QStringLiteral("pages.json")));
        // A failed QVERIFY leaves just this lambda. The failure is recorded, but the test itself
        // goes on.
        auto writePlans = [&](const QByteArray& bytes) {
            QVERIFY(pagesJson.open(QIODevice::WriteOnly | QIODevice::Truncate));
            pagesJson.write(bytes);
            pagesJson.close();
        };
        if (damage == QStringLiteral("no pages")) {
            QVERIFY(pagesJson.remove());
        } else if (damage == QStringLiteral("bad pages")) {
            Json broken = Json::parse(encodePlans(plans(3)).toStdString());
            // Still valid JSON with three plans, but one lacks a member, so parsing alone would
            // not notice the damage.
            broken[1].erase("limited");
            writePlans(QByteArray::fromStdString(broken.dump()));
        } else if (damage == QStringLiteral("past pages")) {
            // The plans are well formed and simply one more than the PDF has pages, so they have
            // to be checked against art.pdf too.
            writePlans(encodePlans(plans(4)));
        } else if (damage == QStringLiteral("past layer")) {
            writePlans(encodePlans(plans(3, 2)));  // its white page would be page 3 of 0..2
        } else if (damage == QStringLiteral("cut art")) {
            // Leaves the first 100 bytes, so the file exists and is not empty but cannot be read
            // as a PDF.
            QVERIFY(QFile(folder.filePath(QStringLiteral("art.pdf"))).resize(100));
        } else {
            QVERIFY(folder.removeRecursively());
            QVERIFY(QDir().mkpath(folder.path()));
        }
        // The damage has to be noticed before the repair is tried. Otherwise the next prepare
        // would be a plain hit and prove nothing.
        QVERIFY(!InteractiveDeck::usablePlans(folder.path()));

        const PreparedSlides repaired = InteractiveDeck::prepare(QUrl::fromLocalFile(file), tools, test.builder());
        // One call filled the cache and the second mended it. The count must stay at 2 below,
        // because the mended folder serves the third prepare.
        QCOMPARE(*test.calls, 2);
        QCOMPARE(repaired.pages, plans(3));
        QCOMPARE(InteractiveDeck::usablePlans(folder.path()), plans(3));
        QCOMPARE(InteractiveDeck::prepare(QUrl::fromLocalFile(file), tools, test.builder()), repaired);
        QCOMPARE(*test.calls, 2);
    }

    void aMissingDeckFailsFirst() {
        const TestBuilder test;
        QCOMPARE(failure([&] {
                     InteractiveDeck::prepare(QUrl::fromLocalFile(fixture.path(QStringLiteral("gone.pptx"))),
                                              office(QStringLiteral("office-gone")), test.builder());
                 }),
                 QStringLiteral("找不到幻灯片文件「gone.pptx」。"));
        // The missing file is noticed before the builder is asked, and the message names the file
        // without its folder.
        QCOMPARE(*test.calls, 0);
    }
};

// The slides are handled by scripts and files, so this runs without a GUI as well.
QTEST_GUILESS_MAIN(InteractiveDeckTest)
#include "tst_interactive_deck.moc"
