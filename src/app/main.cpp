#include "console/ConsoleWindow.h"
#include "controller/Desk.h"
#include "controller/PlayerWarmUp.h"
#include "controller/GstMediaPipeline.h"
#include "controller/SlideDecks.h"
#include "controller/SystemSoundOutputs.h"
#include "guest/ProjectionWindow.h"
#include "kit/ChineseQtTexts.h"
#include "kit/FileAndFolderDialog.h"
#include "kit/Theme.h"
#include "platform/Clock.h"
#include "platform/Preferences.h"
#include "platform/X11Displays.h"
#include "remote/PhoneRemote.h"
#include "slides/Slides.h"
#include "web/SnapshotMirror.h"
#include "web/WebEngineStart.h"
#include "web/WebPagePool.h"

#include <QApplication>
#include <QWebEngineProfile>

namespace {

// Defaults measured on these machines: GStreamer plays smoothly with sound, and
// the CPU frame conversion keeps colours right where software GL does not.
void chooseMediaDefaults() {
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "gstreamer");
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "none");
    prepareWebEngine();
}

// LibreOffice from PATH; the other limits are the slide work's own.
SlideTools slideTools() {
    SlideTools tools;
    tools.soffice = QStringLiteral("soffice");
    return tools;
}

}  // namespace

// The composition root: the real platform objects and the one controller of
// the run, over the standard preferences store, with the console over it.
int main(int argc, char** argv) {
    chooseMediaDefaults();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Talvik"));
    QApplication::setApplicationName(QStringLiteral("TalvikOrvane"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));
    Theme::apply(app);
    if (!installChineseQtTexts(app)) qWarning("Qt 的中文界面文字未安装（qt6-translations-l10n），系统面板将显示英文。");

    SettingsPreferences preferences;
    SystemClock clock;
    PhoneRemote* remote = nullptr;  // the controller owns it; the console's button shows it
    // A named profile keeps the operator's logins over a restart.
    QWebEngineProfile webProfile(QStringLiteral("TalvikOrvane"));
    warmUpWebEngine(webProfile);
    auto webPages = std::make_unique<WebPagePool>(webProfile, clock);
    WebPagePool& pagePool = *webPages;
    Desk desk(DeskPlatform{
        .defaults = preferences,
        .clock = clock,
        .player = std::make_unique<MediaPlayer>(std::make_unique<GstMediaPipeline>(),
                                                std::make_unique<GstMediaPipeline>(), clock),
        .sound = std::make_unique<SystemSoundOutputs>(clock),
        .webPages = std::move(webPages),
        .webFeed = std::make_unique<SnapshotMirror>(clock),
        .slides = std::make_unique<ConvertingSlideDecks>(clock, slideTools()),
        .displays = std::make_unique<X11Displays>(),
        .dialogs = std::make_unique<WidgetDialogs>(),
        .makeRemote =
            [&](Desk& model) {
                auto made = std::make_unique<PhoneRemote>(model, clock, preferences, QStringLiteral(ORVANE_RELAY_URL));
                remote = made.get();
                return made;
            },
        .makeOutput = [](Desk& desk) { return std::make_unique<ProjectionWindow>(desk); },
        .slideCache = Slides::cachedFile,
    });

    warmUp(desk.player);
    pagePool.followViewport(desk);

    desk.phoneRemote();
    ConsoleWindow window(desk, remote);
    window.show();
    return app.exec();
}
