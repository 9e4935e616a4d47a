// Times the look designer on the real raffle panel with 50000 tickets over a
// 24 MP photo, its settings in a real settings file: a text drag on the
// preview, a framing drag on the crop map and a text drag on the enlarged
// canvas, each move up to the repainted canvas; and a title typed word by word, each word up to the repainted
// preview, with the one store when editing ends (store and backup).
#include "AfterPaint.h"
#include "BenchFigures.h"
#include "controller/Desk.h"
#include "controller/DeskFakes.h"
#include "controller/FakeMediaPipeline.h"
#include "platform/Clock.h"
#include "platform/FakeDisplays.h"
#include "platform/Preferences.h"
#include "raffle_panel/LookDesigner.h"
#include "raffle_panel/RaffleCropMap.h"
#include "raffle_panel/RafflePanel.h"
#include "raffle_screen/RaffleScreen.h"

#include <QApplication>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A move has no button of its own but reports the left one as held, and a release reports none
// held, as in a real drag. sendEvent runs the handlers before it returns.
void mouse(QWidget* widget, QEvent::Type type, QPointF at) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Each of `moves` steps of `step` sent to `target`, timed up to the next paint of `preview`.
std::vector<double> dragTimes(QWidget* target, QWidget* preview, QPointF from, QPointF step, int moves) {
    std::vector<double> times;
    QElapsedTimer timer;
    bool painted = false;
    AfterPaint watch(preview, [&] { painted = true; });
    mouse(target, QEvent::MouseButtonPress, from);
    // Lets the repaint caused by the press go by, so it isn't taken for the answer to the first
    // move.
    spin(20);
    for (int n = 1; n <= moves; ++n) {
        // Cleared before each move, so a paint seen for the one before can't end this wait.
        painted = false;
        timer.start();
        // The offset runs through 0 to 19 steps and starts again, which keeps a long drag near its
        // origin: with a step of (3, 1), move 19 is at (57, 19) off the start and move 20 back on
        // it. Neighbouring moves differ, so each brings a new position.
        mouse(target, QEvent::MouseMove, from + step * (n % 20));
        // A move without a paint within 500 ms leaves no entry, so the result can be shorter than
        // moves.
        if (waitFor([&] { return painted; }, 500)) times.push_back(timer.nsecsElapsed() / 1e6);
    }
    mouse(target, QEvent::MouseButtonRelease, from);
    spin(50);
    return times;
}

// The total printed is the number of moves that were painted in time to be recorded, not of those
// sent. With none, the worst figure reads -1.
void report(const char* what, const std::vector<double>& times) {
    const auto within = std::count_if(times.begin(), times.end(), [](double ms) { return ms <= 16.7; });
    std::printf("%s: %lld of %zu moves repainted within 16.7 ms; median %.2f ms, worst %.2f ms\n", what,
                qlonglong(within), times.size(), median(times),
                times.empty() ? -1 : *std::max_element(times.begin(), times.end()));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir temp;
    // Set before the desk exists, so temporary files that Qt places from here on land in temp and
    // are removed with it.
    qputenv("TMPDIR", temp.path().toUtf8());
    const QString settingsFile = temp.filePath("settings.conf");
    SettingsPreferences defaults(settingsFile);
    ManualClock clock;
    ManualMotionSetting motion;
    auto displays = std::make_unique<FakeDisplays>();
    Desk desk(DeskPlatform{
        .defaults = defaults,
        .clock = clock,
        .motion = motion,
        .player = std::make_unique<MediaPlayer>(std::make_unique<FakeMediaPipeline>(nullptr),
                                                std::make_unique<FakeMediaPipeline>(nullptr), clock),
        .sound = std::make_unique<FakeSoundOutputs>(),
        .webPages = std::make_unique<FakeWebPages>(),
        .webFeed = std::make_unique<FakeWebFeed>(),
        .slides = std::make_unique<FakeSlideDecks>(clock),
        .displays = std::move(displays),
        .dialogs = std::make_unique<ScriptedDialogs>(),
        .makeRemote = [](Desk&) { return std::make_unique<FakePhoneRemote>(); },
        .makeOutput = {},
    });

    QImage photo(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) line[x] = qRgb(x * 255 / 6000, y * 255 / 4000, 120);
    }
    const QString photoPath = temp.filePath("backdrop.jpg");
    photo.save(photoPath, "JPG", 90);
    QStringList tickets;
    for (int n = 1; n <= 50000; ++n) tickets << QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
    desk.mutateProject([&](Project& project) {
        Raffle raffle;
        raffle.addTickets(tickets);
        raffle.batches[raffle.tier] = 12;
        raffle.background = QUrl::fromLocalFile(photoPath);
        Framing framing;
        framing.zoom = 2;
        raffle.framing = framing;
        project.raffle = raffle;
    });

    RafflePanel panel(desk);
    panel.resize(1200, 760 + 159);  // the designer gets its largest height, 270
    panel.show();
    // The photo reaches the panel's state only some time after show(), while events are processed;
    // the designer draws from that copy, so nothing is measured until it is there.
    waitFor([&] { return !panel.state().designPhoto.isNull(); }, 20000);
    spin(200);
    auto* preview = panel.findChild<RaffleScreen*>(QStringLiteral("designPreview"));
    auto* map = panel.findChild<RaffleCropMap*>(QStringLiteral("cropMap"));
    if (!preview || !map || panel.state().designPhoto.isNull()) {
        std::printf("the designer did not come up\n");
        return 1;
    }
    std::printf("preview %dx%d, crop map %dx%d, photo 6000x4000 drawn from a %dx%d copy\n", preview->width(),
                preview->height(), map->width(), map->height(), panel.state().designPhoto.width(),
                panel.state().designPhoto.height());

    // One rendering before the clock runs, so whatever the first paint sets up isn't charged to
    // the first move.
    preview->grab();
    // Fractions of the widget, so the press keeps its place in the picture at other sizes: in a
    // preview of 480 x 270 it would fall at (240, 120.15).
    const QPointF title(0.5 * preview->width(), 0.445 * preview->height());
    report("text drag on the preview", dragTimes(preview, preview, title, QPointF(3, 1), 120));
    const QPointF centre(map->width() / 2.0, map->height() / 2.0);
    // The mouse goes to the map but the clock stops at the preview's paint, so the figure covers
    // the way from one widget to the other.
    report("framing drag on the crop map", dragTimes(map, preview, centre, QPointF(1.5, 0.8), 120));

    // The enlarged canvas at the guest aspect, 350 high.
    panel.change([](RafflePanelState& state) { state.fullscreenCanvas = true; });
    RaffleScreen* enlarged = nullptr;
    // The search is repeated until the canvas turns up. After 5 s without one the pointer is still
    // null and this part is left out, while the run goes on.
    waitFor([&] { return (enlarged = panel.findChild<RaffleScreen*>(QStringLiteral("canvasScreen"))); }, 5000);
    if (enlarged) {
        spin(200);
        enlarged->grab();
        const QPointF big(0.5 * enlarged->width(), 0.445 * enlarged->height());
        std::printf("enlarged canvas %dx%d\n", enlarged->width(), enlarged->height());
        report("text drag on the enlarged canvas", dragTimes(enlarged, enlarged, big, QPointF(4, 1.5), 120));
        panel.change([](RafflePanelState& state) { state.fullscreenCanvas = false; });
        spin(200);
    }

    // A title typed word by word: nothing is stored until Return.
    auto* field = panel.findChild<QLineEdit*>(QStringLiteral("raffleTitleField"));
    field->setFocus();
    // The first word replaces the old title, the later ones are added to it.
    field->selectAll();
    std::vector<double> words;
    {
        QElapsedTimer timer;
        bool painted = false;
        AfterPaint watch(preview, [&] { painted = true; });
        for (int n = 0; n < 40; ++n) {
            painted = false;
            timer.start();
            // A committed input method string is the way Chinese text usually reaches a field;
            // each one changes the title, so each calls for a repaint.
            QInputMethodEvent typed;
            typed.setCommitString(n % 2 ? QStringLiteral("年") : QStringLiteral("庆"));
            QApplication::sendEvent(field, &typed);
            if (waitFor([&] { return painted; }, 500)) words.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    report("title typed word by word (50000 tickets)", words);
    const qint64 before = QFileInfo(settingsFile).size();
    // Emitting the signal by hand runs the directly connected slots within the timing, with no key
    // press or change of focus in the figure.
    const double store = timeMs([&] { emit field->editingFinished(); });
    std::printf("the title stored when editing ends: %.2f ms for %.2f MB of settings text (was %.2f MB before)\n",
                store, QFileInfo(settingsFile).size() / 1e6, before / 1e6);
    return 0;
}
