/*
 * Takes the trial sheet through opening, failing, closing early and a full rehearsal, and checks
 * both what it shows and what it leaves alone in the desk. Two tests convert with the real deck
 * store. The others use the rig's fake, whose conversion stays pending until finishConversion is
 * called, so a test can act before or after the result. Their usual order is to add a clip, open
 * the sheet, wait for one conversion, finish it and then wait for the session.
 */
#include "controller/DeskRig.h"
#include "library/LibraryState.h"
#include "media/PictureGeometry.h"
#include "raffle_panel/RafflePractice.h"
#include "slide_views/InteractivePicture.h"
#include "slide_views/SlideButtons.h"
#include "tools/AspectStage.h"
#include "tools/DeckSummary.h"
#include "tools/SlideTrial.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A three-page PDF with a plain colour per page.
QUrl writePdf(const QString& file) {
    QPdfWriter writer(file);
    // At 72 dots per inch one painter unit is one point, so the 960 by 540 rectangle below covers
    // the page exactly.
    writer.setResolution(72);
    // ExactMatch keeps the size as given instead of letting it snap to a similar standard one.
    writer.setPageSize(QPageSize(QSizeF(960, 540), QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    for (const QColor colour : {Qt::red, Qt::green, Qt::blue}) {
        // The writer opens with a page, which red takes. This relies on red staying first in the
        // list.
        if (colour != Qt::red) writer.newPage();
        painter.fillRect(QRectF(0, 0, 960, 540), colour);
    }
    return QUrl::fromLocalFile(file);
}

struct TrialRig : DeskRig {
    // Destroyed before the DeskRig base, so the sheet never outlives the desk it was given.
    std::unique_ptr<SlideTrial> sheet;

    // Without decks of its own the rig works with its fake ones, reached through slides.
    explicit TrialRig(std::unique_ptr<SlideDecks> decks = {}) : DeskRig({}, {}, {}, std::move(decks)) {}

    SlideTrial& open(const Clip& clip) {
        sheet = std::make_unique<SlideTrial>(*desk, clip);
        sheet->show();
        return *sheet;
    }
    QString status() const { return sheet->findChild<QLabel*>("status")->text(); }
    // Null until a session exists, as the sheet makes the picture and the buttons only then. Tests
    // use that to show that nothing was opened.
    InteractivePicture* picture() const { return sheet->findChild<InteractivePicture*>("trialPicture"); }
    SlideButtons* buttons() const { return sheet->findChild<SlideButtons*>("trialButtons"); }
};

// The program name can be replaced so that a test can make the conversion fail on purpose.
std::unique_ptr<SlideDecks> realDecks(Clock& clock, const QString& soffice = QStringLiteral("soffice")) {
    SlideTools tools;
    tools.soffice = soffice;
    return std::make_unique<ConvertingSlideDecks>(clock, tools);
}

}  // namespace

// The slide rehearsal: the deck is prepared as a cut would and played in the
// sheet's own playback, in the guest screen's shape, and nothing of the show changes.
class SlideTrialTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void aPdfOpensStraightToItsSummary() {
        ManualClock slideClock;
        TrialRig rig(realDecks(slideClock));
        const Clip deck = rig.add(Clip{.url = writePdf(rig.dir.filePath("talk.pdf")), .section = Shelf::slides});
        SlideTrial& sheet = rig.open(deck);
        QCOMPARE(sheet.size(), QSize(810, 555));
        QCOMPARE(rig.status(), QStringLiteral("准备幻灯片…"));
        QVERIFY(!rig.picture());
        QTRY_VERIFY_WITH_TIMEOUT(sheet.session(), 10000);
        QVERIFY(sheet.session()->guides());
        QCOMPARE(sheet.session()->pages().size(), 3);
        QCOMPARE(rig.status(), deckSummary(sheet.session()->pages()));
        QVERIFY(rig.picture() && rig.picture()->isVisible());
        QVERIFY(rig.buttons() && rig.buttons()->isVisible());
        QCOMPARE(rig.buttons()->playback(), sheet.session());
        QVERIFY(!sheet.opening());
        // The rehearsal's playback belongs to the sheet: the desk has no interaction of its own,
        // and the load it was tracking has been released.
        QVERIFY(!rig.desk->interaction.get());
        QVERIFY(rig.desk->slideLoads->isEmpty());
    }

    void aFailedConversionShowsItsSentenceAlone() {
        ManualClock slideClock;
        // Names a program that does not exist, so the conversion fails whether or not an office
        // suite is installed.
        TrialRig rig(realDecks(slideClock, QStringLiteral("no-such-office-program")));
        QFile pptx(rig.dir.filePath("talk.pptx"));
        QVERIFY(pptx.open(QIODevice::WriteOnly));
        pptx.write("PK not really a deck");
        // Closing flushes the bytes to disk before the conversion looks at the file.
        pptx.close();
        const Clip deck = rig.add(Clip{.url = QUrl::fromLocalFile(pptx.fileName()), .section = Shelf::slides});
        SlideTrial& sheet = rig.open(deck);
        QTRY_VERIFY_WITH_TIMEOUT(!sheet.opening(), 10000);
        QVERIFY(!sheet.session());
        // The exact sentence is left open. It only has to replace the waiting text and not be
        // empty.
        QVERIFY(rig.status() != QStringLiteral("准备幻灯片…"));
        QVERIFY(!rig.status().isEmpty());
        QCOMPARE(sheet.status(), rig.status());
        QVERIFY(!rig.picture());
        QVERIFY(!rig.buttons());
    }

    void closingDropsALateConversion() {
        TrialRig rig;
        const Clip deck = rig.add(Clip{.url = rig.file("talk.key"), .section = Shelf::slides});
        SlideTrial& sheet = rig.open(deck);
        QTRY_COMPARE(rig.slides->conversions, 1);
        QVERIFY(sheet.opening());
        // Closing ends the opening at once, while the conversion is still running.
        sheet.reject();
        QVERIFY(!sheet.opening());
        rig.slides->finishConversion(deck.url);
        // The desk lets go of the load even though nobody is left to use its result.
        QTRY_VERIFY(rig.desk->slideLoads->isEmpty());
        // Gives a late result time to reach the sheet. The expected outcome is that nothing
        // happens, so there is no condition to wait for.
        QTest::qWait(50);
        QCOMPARE(rig.slides->opened(), 0);
        QVERIFY(!sheet.session());
        // A closed sheet is no longer updated, so the waiting text stays.
        QCOMPARE(sheet.status(), QStringLiteral("准备幻灯片…"));
        QVERIFY(!rig.picture());
    }

    void closingCancelsTheSessionsWork() {
        TrialRig rig;
        const Clip deck = rig.add(Clip{.url = rig.file("talk.key"), .section = Shelf::slides});
        SlideTrial& sheet = rig.open(deck);
        QTRY_COMPARE(rig.slides->conversions, 1);
        rig.slides->finishConversion(deck.url);
        QTRY_VERIFY(sheet.session());
        const std::shared_ptr<ScriptedFrames> frames = rig.slides->lastFrames();
        // Slows the frames down so that the page change below still has work under way when the
        // sheet closes.
        frames->delayAll(5);
        QVERIFY(sheet.session()->go(3));
        sheet.accept();
        QTRY_VERIFY(frames->cancelled() >= 1);
    }

    void thePictureTakesTheProjectRatioAndTheClipsPlacement_data() {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<Placement>("layout");
        QTest::newRow("32:9, whole") << 32.0 / 9.0 << Placement{};
        QTest::newRow("16:9, moved and scaled") << 16.0 / 9.0 << Placement{.x = 12, .y = -8, .width = 60, .height = 80};
        QTest::newRow("4:3, moved") << 4.0 / 3.0 << Placement{.x = -20, .y = 10, .width = 100, .height = 100};
    }
    void thePictureTakesTheProjectRatioAndTheClipsPlacement() {
        QFETCH(double, ratio);
        QFETCH(Placement, layout);
        TrialRig rig;
        rig.desk->mutateProject([&](Project& project) { project.ratio = ratio; });
        // A precondition: the ratio has to reach the desk's output shape before the picture can be
        // measured against it.
        QCOMPARE(rig.desk->outputAspect(), ratio);
        const Clip deck = rig.add(Clip{.url = rig.file("talk.key"), .layout = layout, .section = Shelf::slides});
        SlideTrial& sheet = rig.open(deck);
        QTRY_COMPARE(rig.slides->conversions, 1);
        rig.slides->finishConversion(deck.url);
        QTRY_VERIFY(sheet.session());
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        const QWidget* picture = rig.picture();
        const auto* stage = sheet.findChild<AspectStage*>("trialStage");
        // Waits for the layout to settle. In a very small picture, rounding to whole pixels could
        // alone exceed the 0.02 allowed next: half a pixel of width at a height of 20 is already
        // 0.025.
        QTRY_VERIFY(picture->height() > 100);
        QVERIFY(std::abs(double(picture->width()) / picture->height() - ratio) < 0.02);
        // The picture has to touch the stage in one direction at least, so it is as large as its
        // ratio allows.
        QVERIFY(picture->width() == stage->width() || picture->height() == stage->height());
        // The guest picture's rule: the slide fitted whole and centred, then placed.
        const QSize base = sheet.session()->frame().base.size();
        const QSizeF space = picture->size();
        // The smaller factor fits the whole slide. A 1600 by 900 slide in a 1600 by 450 space gets
        // min(1, 0.5) = 0.5, so it is drawn 800 by 450 with 400 free on either side.
        const double scale = std::min(space.width() / base.width(), space.height() / base.height());
        const QSizeF fitted(base.width() * scale, base.height() * scale);
        const QRectF centred(QPointF((space.width() - fitted.width()) / 2, (space.height() - fitted.height()) / 2),
                             fitted);
        const QRectF expected = placed(centred, space, layout);
        const QRectF shown = rig.picture()->canvasRect();
        QVERIFY2(
            std::abs(shown.x() - expected.x()) < 0.5 && std::abs(shown.y() - expected.y()) < 0.5 &&
                std::abs(shown.width() - expected.width()) < 0.5 && std::abs(shown.height() - expected.height()) < 0.5,
            qPrintable(
                QStringLiteral("%1,%2 %3x%4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
    }

    void rehearsalsLeaveTheShowAlone() {
        TrialRig rig;
        Desk& desk = *rig.desk;
        Raffle raffle;
        raffle.tickets = QStringList{"001", "002", "003", "004", "005", "006"};
        desk.updateRaffle([&](Raffle& stored) { stored = raffle; });
        const Clip deck = rig.add(Clip{.url = rig.file("talk.key"), .section = Shelf::slides});
        // Stands for what the guests are seeing. It starts at page 0 and has to be there still
        // after the trial has moved its own session to page 2.
        const std::shared_ptr<SlidePlayback> live = scriptedPlayback(4, rig.clock);
        desk.interaction = live;
        const std::optional<RaffleShow> show = desk.raffleShow.get();
        // The stored library and the journal files are recorded after the raffle and the clip are
        // set up, so those writes do not count as changes made by a rehearsal.
        const QVariant stored = rig.defaults.value(QString::fromLatin1(LibraryState::storeKey));
        const QDir journals = QFileInfo(desk.journalURL(desk.project().id).toLocalFile()).dir();
        const QStringList journalFiles = journals.entryList(QDir::Files);
        QSignalSpy announced(&desk, &Desk::changed);
        QList<bool> loadsAtAnnouncement;
        // Notes at each change signal whether a slide load was pending, which tells the start of a
        // load from its end.
        connect(&desk, &Desk::changed, this, [&] { loadsAtAnnouncement.append(!desk.slideLoads->isEmpty()); });

        SlideTrial& trial = rig.open(deck);
        QTRY_COMPARE(rig.slides->conversions, 1);
        rig.slides->finishConversion(deck.url);
        QTRY_VERIFY(trial.session());
        QVERIFY(QTest::qWaitForWindowExposed(&trial));
        QTest::mouseClick(rig.buttons()->findChildren<QPushButton*>().first(), Qt::LeftButton);
        trial.session()->go(2);
        QTRY_COMPARE(trial.session()->index(), 2);
        QTest::mouseClick(rig.picture(), Qt::LeftButton, {}, rig.picture()->rect().center());
        // One signal when the load appears and one when it goes. The button click, the page turn
        // and the click on the picture add none.
        QCOMPARE(loadsAtAnnouncement, (QList<bool>{true, false}));
        trial.accept();

        RafflePractice practice(desk.clock(), desk.motion(), desk.project(), desk.outputAspect());
        practice.show();
        // A round takes two calls, so four draws leave two rounds in the practice model.
        for (int step = 0; step < 4; ++step) practice.draw();
        QCOMPARE(practice.model().rounds.size(), 2);
        practice.accept();

        // Still the two signals from the slide load, so the raffle practice announced nothing.
        QCOMPARE(announced.count(), 2);
        // Compares the pointers: the desk must hold the very same playback and not an equal one.
        QVERIFY(desk.interaction.get() == live);
        QCOMPARE(live->index(), 0);
        QVERIFY(desk.raffleShow.get() == show);
        QCOMPARE(desk.project().raffle, std::optional(raffle));
        // Compares the stored bytes, so even a rewrite with different content would show.
        QCOMPARE(rig.defaults.value(QString::fromLatin1(LibraryState::storeKey)).toByteArray(), stored.toByteArray());
        QCOMPARE(journals.entryList(QDir::Files), journalFiles);
        QVERIFY(!desk.liveID.get());
    }
};

QTEST_MAIN(SlideTrialTest)
#include "tst_slide_trial.moc"
