// Figures of the slide cache and the conversions: a cache hit (plain and
// interactive), the picture-only fast path, a LibreOffice conversion against
// bare soffice, and the longest stall of the GUI thread while four run.
#include "BenchFigures.h"
#include "BoxesPhoto.h"
#include "slides/InteractiveDeck.h"
#include "slides/PptxBuilder.h"
#include "slides/SlideConversions.h"
#include "slides/SlideFixture.h"
#include "slides/Slides.h"

#include <QGuiApplication>
#include <QRandomGenerator>

#include <cstdio>

namespace {

// Gives the picture as JPEG bytes, so the deck holds compressed photos and the same seed draws the
// same boxes.
QByteArray photo(int seed) {
    const QImage image = boxesPhoto(seed);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// Hues step by 30 and wrap at 360, so slide 12 has the colour of slide 0. Callers pass a new name
// for each deck, which keeps one run from overwriting the file of another.
QString boxDeck(SlideFixture& fixture, const QString& name, int slides) {
    PptxBuilder builder;
    for (int i = 0; i < slides; ++i) builder.boxSlide(QColor::fromHsv(i * 30 % 360, 200, 200));
    const QString file = fixture.path(name);
    builder.write(file);
    return file;
}

// Slides of a jump, a trigger and the shape its click shows.
QString triggerDeck(SlideFixture& fixture, const QString& name, int slides) {
    // The timing names shapes by id: a click on shape 3 shows shape 4, while shape 2 carries the
    // jump. The ids given to shape() and those in timing() must stay in step.
    PptxBuilder builder;
    for (int i = 0; i < slides; ++i)
        builder.slide({builder.shape(2, QRectF(0.05, 0.1, 0.1, 0.1), Qt::red, PptxBuilder::jumpLink("nextslide")),
                       builder.shape(3, QRectF(0.05, 0.7, 0.1, 0.1), Qt::blue),
                       builder.shape(4, QRectF(0.4, 0.3, 0.3, 0.3), QColor::fromHsv(i * 30 % 360, 200, 200))},
                      PptxBuilder::timing({PptxBuilder::trigger(3, {PptxBuilder::effect({.target = 4})})}));
    const QString file = fixture.path(name);
    builder.write(file);
    return file;
}

// Times soffice from process start to exit. The run number gives each call its own output folder
// and profile, so setting up a new profile is part of the figure, while creating the folder is
// not.
double bareSoffice(SlideFixture& fixture, const QString& deck, int run) {
    const QString out = fixture.path(QStringLiteral("bare%1").arg(run));
    QDir().mkpath(out);
    QProcess office;
    office.setStandardOutputFile(QProcess::nullDevice());
    // Output goes to the null device so that QProcess has nothing to collect during the timing.
    office.setStandardErrorFile(QProcess::nullDevice());
    return timeMs([&] {
        office.start(QStringLiteral("soffice"),
                     {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(out + "/profile").toString(),
                      "--headless", "--convert-to", "pdf", "--outdir", out, deck});
        office.waitForFinished(300000);
    });
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    SlideFixture fixture;
    fixture.isolate();

    // Cache hits.
    const QUrl plainDeck = QUrl::fromLocalFile(boxDeck(fixture, "plain.pptx", 10));
    // This untimed call does the conversion, so that the thirty timed ones below find its result.
    InteractiveDeck::prepare(plainDeck);
    std::vector<double> plainHits, pdfOpens;
    for (int i = 0; i < 30; ++i) plainHits.push_back(timeMs([&] { InteractiveDeck::prepare(plainDeck); }));
    const QString plainPdf = Slides::cache(plainDeck).toLocalFile();
    // Measures opening the cached PDF and counting its pages by itself, to show how much of a
    // plain hit that takes.
    for (int i = 0; i < 30; ++i) pdfOpens.push_back(timeMs([&] { Slides::opensWithPages(plainPdf); }));

    const QUrl interactiveDeck = QUrl::fromLocalFile(boxDeck(fixture, "interactive.pptx", 10));
    // Stands in for the real build: it copies the deck unchanged and returns one plan per slide,
    // with bases 0 to 9. The 10 here must match the slide count of interactive.pptx.
    const DeckBuilder builder = [](const QUrl& deck, const QUrl& rewritten,
                                   const SlideTools&) -> std::optional<InteractiveBuild> {
        QFile::copy(deck.toLocalFile(), rewritten.toLocalFile());
        QList<SlidePlan> plans;
        for (int i = 0; i < 10; ++i) plans.push_back(SlidePlan{.base = i});
        return InteractiveBuild{.plans = plans, .pages = 10};
    };
    InteractiveDeck::prepare(interactiveDeck, {}, builder);
    std::vector<double> interactiveHits;
    for (int i = 0; i < 30; ++i)
        interactiveHits.push_back(timeMs([&] { InteractiveDeck::prepare(interactiveDeck, {}, builder); }));
    std::printf("cache hit, plain deck:        median %.2f ms (PDF open and count %.2f ms)\n", median(plainHits),
                median(pdfOpens));
    std::printf("cache hit, interactive deck:  median %.2f ms\n", median(interactiveHits));

    // The fast path over ten 1920x1080 photos, and QPdfWriter alone over the same pictures.
    PptxBuilder photos;
    // The JPEGs are decoded here, outside the timing, so the QPdfWriter figure covers drawing and
    // writing only.
    QList<QImage> decoded;
    for (int i = 0; i < 10; ++i) {
        const QByteArray bytes = photo(i);
        photos.pictureSlide(bytes);
        decoded.push_back(QImage::fromData(bytes));
    }
    std::vector<double> fastPath, writerAlone;
    for (int run = 0; run < 5; ++run) {
        const QString deck = fixture.path(QStringLiteral("photos%1.pptx").arg(run));
        photos.write(deck);
        fastPath.push_back(timeMs([&] { Slides::pdf(QUrl::fromLocalFile(deck)); }));
        writerAlone.push_back(timeMs([&] {
            QPdfWriter writer(fixture.path(QStringLiteral("writer%1.pdf").arg(run)));
            // At 72 dots per inch one unit is one point, so the 960 by 540 rectangle below fills
            // the page exactly.
            writer.setResolution(72);
            writer.setPageSize(QPageSize(QSizeF(960, 540), QPageSize::Point, QString(), QPageSize::ExactMatch));
            writer.setPageMargins(QMarginsF());
            // The painter is declared after the writer and so is destroyed first; both go inside
            // the timed lambda, which puts finishing the file into the figure.
            QPainter painter(&writer);
            for (int i = 0; i < decoded.size(); ++i) {
                // The writer starts with a page already open, so ten pictures need nine calls.
                if (i > 0) writer.newPage();
                painter.drawImage(QRectF(0, 0, 960, 540), decoded[i]);
            }
        }));
    }
    std::printf("fast path, 10 photo slides:   median %.1f ms (QPdfWriter alone %.1f ms)\n", median(fastPath),
                median(writerAlone));

    // A 10-slide deck through LibreOffice, against soffice run bare on the same deck.
    std::vector<double> ours, bare;
    for (int run = 0; run < 3; ++run) {
        const QString deck = boxDeck(fixture, QStringLiteral("office%1.pptx").arg(run), 10);
        // soffice writes into its own folder here, apart from what Slides::pdf() produces for the
        // same deck on the next line.
        bare.push_back(bareSoffice(fixture, deck, run));
        ours.push_back(timeMs([&] { Slides::pdf(QUrl::fromLocalFile(deck)); }));
    }
    // The overhead is the difference of the two medians, not the median of the differences per
    // run.
    std::printf("10-slide conversion:          median %.0f ms, bare soffice %.0f ms, overhead %.0f ms\n", median(ours),
                median(bare), median(ours) - median(bare));

    // The interactive build alone (no LibreOffice), then the whole preparation.
    for (int slides : {10, 100}) {
        // The deck is written once per size, outside the timing. With 10 and 100 slides, the cost
        // per slide shows whether the build grows in proportion: 200 ms for 100 slides prints as
        // 2.00 ms a slide.
        const QUrl deck =
            QUrl::fromLocalFile(triggerDeck(fixture, QStringLiteral("trigger%1.pptx").arg(slides), slides));
        std::vector<double> builds;
        for (int run = 0; run < 5; ++run) {
            // A folder for each size and run keeps a build from meeting the output of an earlier
            // one.
            const QString folder = fixture.path(QStringLiteral("build%1-%2").arg(slides).arg(run));
            QDir().mkpath(folder);
            builds.push_back(timeMs([&] {
                InteractiveDeck::build(deck, QUrl::fromLocalFile(folder + QStringLiteral("/interactive.pptx")), {});
            }));
        }
        std::printf("interactive build, %3d slides: median %.0f ms, %.2f ms a slide\n", slides, median(builds),
                    median(builds) / slides);
    }
    std::vector<double> preparations;
    for (int run = 0; run < 3; ++run) {
        // Each run prepares a deck at a new path, and writing it stays outside the timing. No
        // builder is passed, unlike in the cache-hit runs above.
        const QUrl deck = QUrl::fromLocalFile(triggerDeck(fixture, QStringLiteral("prepare%1.pptx").arg(run), 10));
        preparations.push_back(timeMs([&] { InteractiveDeck::prepare(deck); }));
    }
    std::printf("interactive preparation, 10 slides (30 pages): median %.0f ms\n", median(preparations));

    // Four conversions at once while the GUI thread ticks every millisecond.
    {
        SlideConversions conversions{SlideTools{}};
        QList<QFuture<PreparedSlides>> running;
        for (int i = 0; i < 4; ++i)
            running.push_back(
                conversions.prepare(QUrl::fromLocalFile(boxDeck(fixture, QStringLiteral("four%1.pptx").arg(i), 10))));
        // The clock starts after the decks are written and the four conversions requested, so the
        // total leaves out that work.
        QElapsedTimer clock;
        clock.start();
        // Starting from the present time makes the wait for the first tick count as a gap too.
        qint64 last = clock.nsecsElapsed();
        qint64 longest = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        // Each tick measures the time since the one before and keeps the largest. A GUI thread
        // held up for 12 ms delivers its next tick late, so the gap comes out at 12 ms or more
        // instead of about 1.
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        tick.start(1);
        // The ticks arrive only while the event loop runs during this wait. It ends when all four
        // futures are finished or after two minutes, and the line below then says which; the gap
        // is printed in both cases.
        const bool done = waitFor(
            [&] { return std::all_of(running.begin(), running.end(), [](const auto& f) { return f.isFinished(); }); },
            120000);
        std::printf("four conversions at once:     %s in %.0f ms, longest GUI gap %.2f ms (tick 1 ms)\n",
                    done ? "finished" : "NOT finished", clock.nsecsElapsed() / 1e6, longest / 1e6);
    }
    return 0;
}
