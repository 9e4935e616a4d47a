// Times the guest raffle screen on GUEST in the headless session, with 50000
// tickets over a 24 MP photo with soft margins: how late each tick of a 30 s
// roll is painted after its due time, how many repaints a second the board
// allows, and the reveal (draw, journal, store, commit) up to the first paint
// of the winners, also with the operator's raffle panel open on the live draw
// and on a history of 40 rounds, and what a publish unrelated to the raffle
// costs the open panel.
#include "AfterPaint.h"
#include "BenchFigures.h"
#include "guest/GuestRig.h"
#include "library/OrientedPhoto.h"
#include "raffle_panel/RafflePanel.h"
#include "raffle_panel/RaffleSteps.h"
#include "raffle_screen/RaffleCanvas.h"
#include "raffle_screen/RaffleScreen.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>

namespace {

QStringList tickets(int count) {
    QStringList list;
    list.reserve(count);
    for (int n = 1; n <= count; ++n) list << QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir temp;
    qputenv("TMPDIR", temp.path().toUtf8());
    GuestRig rig;
    QImage photo(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) line[x] = qRgb(x * 255 / 6000, y * 255 / 4000, 120);
    }
    const QString photoPath = rig.dir.filePath("backdrop.jpg");
    photo.save(photoPath, "JPG", 90);
    rig.desk->mutateProject([&](Project& project) {
        Raffle raffle;
        raffle.addTickets(tickets(50000));
        raffle.batches[raffle.tier] = 12;
        raffle.background = QUrl::fromLocalFile(photoPath);
        Framing framing;
        framing.fit = true;
        framing.softMargins = true;
        raffle.framing = framing;
        project.raffle = raffle;
    });
    if (!rig.project()) {
        std::printf("no guest window\n");
        return 1;
    }
    const double decode = timeMs([&] { (void)orientedPhoto(QUrl::fromLocalFile(photoPath)); });
    // A raffle cue on standby decodes the photo off the GUI thread.
    rig.desk->warmRaffleBackground();
    spin(3000);
    const double startup = timeMs([&] { rig.desk->presentRaffle(false); });
    RaffleScreen* screen = nullptr;
    waitFor([&] { return (screen = rig.window()->findChild<RaffleScreen*>()) && screen->isVisible(); }, 10000);
    if (!screen) return 1;
    spin(300);

    // The roll: each tick's paint against its due time on the timeline.
    std::vector<double> lateness;
    double lastMoment = -1;
    Clock& clock = rig.desk->clock();
    AfterPaint watch(screen, [&] {
        const RaffleShow& show = screen->show();
        if (show.phase != RaffleShow::Phase::rolling || screen->moment() == lastMoment) return;
        lastMoment = screen->moment();
        const double step = std::floor((screen->moment() - show.time) / 0.23 + 1e-6);
        if (step < 1) return;
        lateness.push_back((clock.now() - (show.time + step * 0.23)) * 1000);
    });
    rig.desk->presentRaffle(true);
    spin(30000);
    const auto onTime = std::count_if(lateness.begin(), lateness.end(), [](double ms) { return ms <= 16.7; });
    std::printf(
        "roll of 30 s, 50000 tickets, 12 slots, 24 MP soft-margin photo: %lld of %zu ticks painted within "
        "16.7 ms of their due time; lateness median %.2f ms, worst %.2f ms\n",
        qlonglong(onTime), lateness.size(), median(lateness),
        lateness.empty() ? -1 : *std::max_element(lateness.begin(), lateness.end()));

    // Repaints a second: the board rebuilt for a new step every frame, full HD.
    {
        QImage frame(1920, 1080, QImage::Format_RGB32);
        QPainter painter(&frame);
        RaffleCanvas canvas;
        const RaffleShow show = screen->show();
        const RaffleCanvas::Options options;
        canvas.paint(painter, show, QSizeF(1920, 1080), show.time, options);
        std::vector<double> frames;
        QElapsedTimer total;
        total.start();
        int count = 0;
        for (; total.elapsed() < 3000; ++count)
            frames.push_back(timeMs(
                [&] { canvas.paint(painter, show, QSizeF(1920, 1080), show.time + (count + 1) * 0.23, options); }));
        std::printf("a tick's paint with the numbers rebuilt (1920x1080): median %.2f ms, %.0f repaints/s\n",
                    median(frames), count * 1000.0 / total.elapsed());
    }
    {
        std::vector<double> paints;
        for (int n = 0; n < 60; ++n) paints.push_back(timeMs([&] { screen->repaint(); }));
        std::printf("a whole repaint of the rolling screen on GUEST: median %.2f ms (%.0f/s)\n", median(paints),
                    1000.0 / median(paints));
    }

    // The reveal, piece by piece, then whole up to the first paint of the winners.
    const Project project = rig.desk->project();
    const DrawRequest request = screen->show().request;
    std::vector<double> draws, journals, stores;
    for (int n = 0; n < 5; ++n) {
        Raffle copy = *project.raffle;
        Project drawn = project;
        draws.push_back(timeMs([&] { copy.draw(request); }));
        drawn.raffle = copy;
        journals.push_back(timeMs([&] { rig.desk->journal(drawn); }));
        LibraryState library = rig.desk->library;
        stores.push_back(timeMs([&] { (void)library.save(rig.defaults); }));
    }
    bool painted = false;
    AfterPaint result(screen, [&] { painted = painted || screen->show().phase == RaffleShow::Phase::result; });
    // Medians of the reveal call and of its commit to the winners' first paint on GUEST.
    // `started` runs once each roll is up (the open panel moves to the live draw then).
    const auto reveals = [&](int runs, const std::function<void()>& started) {
        std::vector<double> calls, paints;
        for (int n = 0; n < runs; ++n) {
            if (!rig.desk->isDrawing()) {
                rig.desk->presentRaffle(true);
                spin(200);
            }
            if (started) started();
            spin(300);
            painted = false;
            QElapsedTimer reveal;
            reveal.start();
            const double call = timeMs([&] { rig.desk->revealRaffle(); });
            // The winners are published at the end of the call: from there to their first paint.
            waitFor([&] { return painted; }, 5000);
            calls.push_back(call);
            paints.push_back(reveal.nsecsElapsed() / 1e6 - call);
        }
        return std::pair(median(calls), median(paints));
    };
    const auto [call, firstPaint] = reveals(7, {});
    std::printf(
        "reveal: draw %.2f ms, journal %.2f ms, store %.2f ms (medians); revealRaffle() %.2f ms in all; the "
        "winners painted %.2f ms after their commit (medians of 7) (goal: the next frame, 16.7 ms)\n",
        median(draws), median(journals), median(stores), call, firstPaint);

    // A publish that leaves the raffle alone: what the panel's refresh adds to that turn.
    const auto unrelatedPublish = [&] {
        std::vector<double> turns;
        for (int n = 0; n < 30; ++n) {
            rig.desk->progressNote = QStringLiteral("整理中 %1").arg(n);
            turns.push_back(timeMs([] { QCoreApplication::processEvents(); }));
        }
        rig.desk->progressNote = std::nullopt;
        spin(50);
        return median(turns);
    };
    const double closedTurn = unrelatedPublish();

    // The operator's panel open beside the guest screen.
    RafflePanel panel(*rig.desk);
    panel.resize(900, 700);
    panel.show();
    const auto openOn = [&](const QString& step) {
        panel.change([&](RafflePanelState& state) { state.tab = step; });
        spin(300);
    };
    openOn(RaffleStep::stage);
    const double stageTurn = unrelatedPublish();
    const auto [stageCall, stagePaint] = reveals(7, {});
    std::printf(
        "with the panel open on the live draw: revealRaffle() %.2f ms, the winners painted on GUEST %.2f ms after "
        "their commit (medians of 7) (goal: 16.7 ms)\n",
        stageCall, stagePaint);

    while (rig.desk->project().raffle->rounds.size() < 40) {
        rig.desk->presentRaffle(true);
        rig.desk->revealRaffle();
    }
    spin(300);
    openOn(RaffleStep::history);
    const double historyTurn = unrelatedPublish();
    const auto [historyCall, historyPaint] = reveals(7, [&] { openOn(RaffleStep::history); });
    std::printf(
        "with the panel open on the history (%lld rounds, 50000 tickets): revealRaffle() %.2f ms, the winners "
        "painted on GUEST %.2f ms after their commit (medians of 7) (goal: 16.7 ms)\n",
        qlonglong(rig.desk->project().raffle->rounds.size()), historyCall, historyPaint);
    std::printf(
        "a publish unrelated to the raffle, its event-loop turn: %.3f ms without the panel, %.3f ms open on the "
        "live draw, %.3f ms open on the history (medians of 30)\n",
        closedTurn, stageTurn, historyTurn);
    std::printf("the 24 MP photo decoded: %.1f ms; the standby cut once it was warmed: %.1f ms\n", decode, startup);
    return 0;
}
