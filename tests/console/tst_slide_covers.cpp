#include "ConsoleRig.h"
#include "console/AssetGrid.h"
#include "console/Tile.h"
#include "controller/SlideDecks.h"
#include "slides/PptxBuilder.h"
#include "slides/SlideFixture.h"
#include "slides/Slides.h"

// The controller's one preparation per deck over the real slide decks, and
// slide cards showing their decks' first pages.
class SlideCoversTest : public QObject {
    Q_OBJECT
    SlideFixture fixture;
    QString redPdf;
    ManualClock clock;  // slide animations are not looked at here

    QString boxDeck(QColor first) {
        PptxBuilder builder;
        builder.boxSlide(first, QRectF(0, 0, 1, 1)).boxSlide(Qt::white);
        return fixture.deck(builder);
    }

    std::unique_ptr<SlideDecks> decksWith(const QString& soffice) {
        SlideTools tools;
        tools.soffice = soffice;
        return std::make_unique<ConvertingSlideDecks>(clock, tools);
    }

    static bool near(QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 16 && std::abs(a.green() - b.green()) < 16 &&
               std::abs(a.blue() - b.blue()) < 16;
    }

    static Tile* card(ConsoleRig& rig) {
        const QList<Tile*> tiles = rig.find<AssetGrid>("assets")->tiles();
        return tiles.isEmpty() ? nullptr : tiles.front();
    }

  private slots:
    void initTestCase() {
        fixture.isolate();
        redPdf = fixture.path(QStringLiteral("red.pdf"));
        QVERIFY(SlideFixture::writePdf(redPdf, {Qt::red, Qt::blue}));
    }

    void oneConversionForAllCallers() {
        ConsoleRig rig({}, decksWith(fixture.officeCopying(QStringLiteral("office-shared"), redPdf, "sleep 0.3")));
        const QUrl deck = QUrl::fromLocalFile(boxDeck(Qt::green));
        QFuture<PreparedSlides> first = rig.desk->converted(deck);
        QFuture<PreparedSlides> second = rig.desk->converted(deck);
        QCOMPARE(rig.desk->slideLoads->size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(first.isFinished() && second.isFinished(), 20000);
        QCOMPARE(first.result(), second.result());
        QCOMPARE(first.result().pdf, Slides::cache(deck));
        QCOMPARE(first.result().pages, std::nullopt);
        QCOMPARE(fixture.runs(QStringLiteral("office-shared")), 1);
        QTRY_VERIFY(rig.desk->slideLoads->isEmpty());
    }

    void oneErrorForAllCallers() {
        ConsoleRig rig({}, decksWith(fixture.script(QStringLiteral("office-broken"), "sleep 0.3; echo kaputt >&2")));
        const QUrl deck = QUrl::fromLocalFile(boxDeck(Qt::green));
        QFuture<PreparedSlides> first = rig.desk->converted(deck);
        QFuture<PreparedSlides> second = rig.desk->converted(deck);
        QTRY_VERIFY_WITH_TIMEOUT(first.isFinished() && second.isFinished(), 20000);
        QStringList sentences;
        for (QFuture<PreparedSlides>* future : {&first, &second}) {
            try {
                future->waitForFinished();
            } catch (const ShowError& error) {
                sentences << error.message();
            }
        }
        const QString sentence = QStringLiteral("幻灯片转换失败。可在 Keynote 中导出 PDF 后添加。 kaputt\n");
        QCOMPARE(sentences, QStringList({sentence, sentence}));
        QCOMPARE(fixture.runs(QStringLiteral("office-broken")), 1);
        QTRY_VERIFY(rig.desk->slideLoads->isEmpty());
    }

    void addedDecksShowTheirFirstPage_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("PPTX through LibreOffice") << "pptx";
        QTest::newRow("PDF") << "pdf";
    }
    void addedDecksShowTheirFirstPage() {
        QFETCH(QString, kind);
        if (kind == QStringLiteral("pptx") && QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
            QSKIP("LibreOffice is not installed");
        ConsoleRig rig({}, decksWith(QStringLiteral("soffice")));
        rig.console->change([](ConsoleState& state) { state.shelf = Shelf::slides; });
        QString deck;
        QColor first;
        if (kind == QStringLiteral("pptx")) {
            deck = boxDeck(QColor(30, 160, 60));
            first = QColor(30, 160, 60);
        } else {
            deck = fixture.path(QStringLiteral("cover.pdf"));
            QVERIFY(QFile::copy(redPdf, deck));
            first = Qt::red;
        }
        rig.desk->importAssets({QUrl::fromLocalFile(deck)}, rig.projectID(), Shelf::slides);
        QTRY_VERIFY(card(rig));
        QTRY_VERIFY_WITH_TIMEOUT(card(rig)->thumb().has_value(), 30000);
        const QImage cover = *card(rig)->thumb();
        QVERIFY(near(cover.pixelColor(cover.width() / 2, cover.height() / 2), first));
        QTRY_VERIFY(rig.desk->slideLoads->isEmpty());
        QCOMPARE(rig.desk->message.get(), std::nullopt);
    }

    void standbyBarShowsAConvertedDecksFirstPage() {
        const QString soffice = fixture.officeCopying(QStringLiteral("office-standby"), redPdf);
        ConsoleRig rig({}, decksWith(soffice));
        const QUrl deck = QUrl::fromLocalFile(boxDeck(Qt::green));
        SlideTools tools;
        tools.soffice = soffice;
        Slides::pdf(deck, std::nullopt, tools);  // the fake's first page is red
        const Clip slides = rig.add(Clip{.url = deck, .section = Shelf::slides});
        rig.desk->staged = Target{.project = rig.projectID(), .clip = slides};
        rig.settle();
        auto* thumbnail = rig.find<QLabel>("thumbnail");
        QTRY_VERIFY_WITH_TIMEOUT(near(thumbnail->pixmap().toImage().pixelColor(thumbnail->pixmap().width() / 2,
                                                                               thumbnail->pixmap().height() / 2),
                                      Qt::red),
                                 10000);
    }
};

QTEST_MAIN(SlideCoversTest)
#include "tst_slide_covers.moc"
