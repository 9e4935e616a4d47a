// The guest window and the choice of its screen: starting projection on the
// display the operator picked, following the displays while projecting, and
// closing the window.
#include "controller/Desk.h"

#include "controller/Await.h"
#include "controller/GuestOutput.h"
#include "media/PictureGeometry.h"
#include "media/ScreenChoice.h"
#include "platform/DisplayLayout.h"
#include "platform/Displays.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QtConcurrent>

namespace {

// The search for the guest screen after extending: this many checks, this far apart.
constexpr int screenChecks = 30;
constexpr double screenCheckPause = 0.18;

const QString noIndependentScreen =
    QStringLiteral("未检测到可独立显示的宾客大屏。请检查连接，并在系统「显示器」中确认扩展模式。");
const QString lostScreen = QStringLiteral("外屏断开，已回到本机。请确认设备后重新投屏。");

// Copies plain values, so activeScreen does not depend on a QScreen, which Qt deletes when its
// display goes away.
GuestScreen guestScreen(const QScreen& screen) {
    return GuestScreen{screen.name(), QRectF(screen.geometry()), screen.devicePixelRatio()};
}

// Gives one spot per screen in the same order, so an index chosen among the spots is also an index
// into the screens. Without the known displays no spot is marked built in.
QList<ScreenSpot> screenSpots(const Displays& displays, const QList<QScreen*>& screens,
                              const QList<ProjectorDisplay>& known = {}) {
    QList<ScreenSpot> spots;
    for (const QScreen* screen : screens) {
        const std::optional<quint32> id = displays.displayID(screen);
        const bool builtIn = id && std::any_of(known.begin(), known.end(), [&](const ProjectorDisplay& display) {
                                 return display.id == *id && display.builtIn;
                             });
        spots << ScreenSpot{id, QRectF(screen->geometry()), builtIn};
    }
    return spots;
}

// The console window: the one the console scene names "desk" (a widget's
// window carries its name with "Window" added), else the one titled with the
// product's name.
QWindow* consoleWindow() {
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow* window : windows)
        if (window->objectName() == QLatin1String("desk") || window->objectName() == QLatin1String("deskWindow"))
            return window;
    for (QWindow* window : windows)
        if (window->title() == QLatin1String("TalvikOrvane")) return window;
    return nullptr;
}

}  // namespace

// closeOutput empties audienceDisplay, so after a loss further display changes return at once and
// the message is not set again.
void Desk::followGuestDisplay(const QList<QScreen*>& screens) {
    if (!audienceDisplay) return;
    if (QScreen* screen = independentScreen(*audienceDisplay, screens)) {
        // The window follows a display that was rearranged or changed resolution.
        activeScreen = guestScreen(*screen);
        if (output) output->cover(screen);
        return;
    }
    // The show goes on without a guest window.
    closeOutput();
    disconnected = true;
    message = lostScreen;
}

QScreen* Desk::independentScreen(const ProjectorDisplay& display, const QList<QScreen*>& screens) const {
    // The leading :: picks the free rule; without it the name would find this method.
    const std::optional<qsizetype> index =
        ::independentScreen(display, projectorTargets, screenSpots(displays, screens));
    return index ? screens[*index] : nullptr;
}

// preparingScreen stays set across the worker and the timed search, so a second request meanwhile
// is ignored. Each way out has to clear it: a failed extension, a screen found, whether or not it
// could be used, and a search that ran out. Otherwise projection could not be started again.
void Desk::startProjection(const ProjectorDisplay& display) {
    if (preparingScreen) return;
    preparingScreen = true;
    message = std::nullopt;
    // Extending blocks while the system rearranges the displays.
    Displays* system = &displays;
    // The worker gets a copy of the display and a pointer to the displays, and touches no other
    // controller state. Its true only marks that extending came back; the reason for a failure is
    // read from the outcome's error.
    QFuture<bool> extending = QtConcurrent::run([system, display] {
        DisplayLayout::extend(*system, display);
        return true;
    });
    await<bool>(extending, this, [this, display](Outcome<bool> extended) {
        if (!extended.value) {
            message = extended.error.value_or(noIndependentScreen);
            preparingScreen = false;
            return;
        }
        searchScreen(display, 0);
    });
}

void Desk::searchScreen(const ProjectorDisplay& display, int checks) {
    displaysChanged();
    // The screens are read anew on each check, and no QScreen pointer is kept across the pause,
    // during which screens may come and go.
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (QScreen* screen = independentScreen(display, screens)) {
        if (clearConsoleFrom(screen, screens))
            project(screen, display);
        else
            message = noIndependentScreen;
        preparingScreen = false;
        return;
    }
    // Checks count from 0: after the one numbered 29 fails, 29 + 1 < 30 is false and the search
    // ends.
    screenSearch_ = clock_.after(screenCheckPause, this, [this, display, checks] {
        if (checks + 1 < screenChecks) {
            searchScreen(display, checks + 1);
            return;
        }
        message = noIndependentScreen;
        preparingScreen = false;
    });
}

// Returns true when the guest screen is free of the console window, also when no such window is
// found. On false the caller does not project, so the guest picture never covers the operator's
// controls.
bool Desk::clearConsoleFrom(QScreen* guest, const QList<QScreen*>& screens) {
    QWindow* console = consoleWindow();
    const std::optional<quint32> guestID = displays.displayID(guest);
    // Kept as a lambda because it is asked twice: before the move, and after it to see whether the
    // window really left.
    const auto onGuest = [&] { return console && displays.displayID(console->screen()) == guestID; };
    if (!onGuest()) return true;
    // The layout is read here because the choice of destination needs to know which displays are
    // built in.
    const QList<ProjectorDisplay> known = DisplayLayout::read(displays, {}).displays;
    const std::optional<qsizetype> destination =
        consoleDestination(QRectF(guest->geometry()), screenSpots(displays, screens, known));
    if (!destination) return false;
    const QRectF visible(screens[*destination]->availableGeometry());
    // setGeometry places the client area without its frame, so the margins are handed over for the
    // title bar and borders to be allowed for.
    console->setGeometry(
        clientCentredIn(QRectF(console->geometry()), QMarginsF(console->frameMargins()), visible).toRect());
    return !onGuest();
}

void Desk::project(QScreen* screen, const ProjectorDisplay& target) {
    // This comes first because it also empties audienceDisplay and activeScreen, which are set
    // just below. It destroys the earlier guest window before a new one is made.
    closeOutput();
    disconnected = false;
    audienceDisplay = target;
    activeScreen = guestScreen(*screen);
    // The display and screen are already set, so a window that asks the controller while being
    // built finds the new values.
    output = makeOutput_(*this);
    output->cover(screen);
    startMonitor();
}

void Desk::closeOutput() {
    webFeed.stop();
    output.reset();
    audienceDisplay = std::nullopt;
    activeScreen = std::nullopt;
}

// The live project's inset counts, since its picture is on screen; the selected project's is used
// only when nothing is live.
double Desk::screenScale() const {
    const std::optional<Project> owner = liveProject();
    return ::screenScale(owner ? owner->safeInset : project().safeInset);
}
