#include "app/ShowRoot.h"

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
#include "platform/DesktopMotionSetting.h"
#include "platform/X11Displays.h"
#include "remote/PhoneRemote.h"
#include "slides/SlideCacheRoom.h"
#include "slides/Slides.h"
#include "web/SnapshotMirror.h"
#include "web/WebEngineStart.h"
#include "web/WebPagePool.h"

#include <QApplication>

namespace {

// LibreOffice from PATH; the other limits are the slide work's own.
SlideTools slideTools(std::shared_ptr<SlideCacheRoom> room) {
    SlideTools tools;
    tools.soffice = QStringLiteral("soffice");
    tools.cacheRoom = std::move(room);
    return tools;
}

}  // namespace

// Defaults measured on these machines: GStreamer plays smoothly with sound, and
// the CPU frame conversion keeps colours right where software GL does not.
void ShowRoot::prepareProcess() {
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "gstreamer");
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "none");
    prepareWebEngine();
    useChineseLocale();
}

void ShowRoot::nameApplication(QApplication& app) {
    QApplication::setOrganizationName(QStringLiteral("Talvik"));
    QApplication::setApplicationName(QStringLiteral("TalvikOrvane"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));
    Theme::apply(app);
    if (!installChineseQtTexts(app)) qWarning("Qt 的中文界面文字未安装（qt6-translations-l10n），系统面板将显示英文。");
}

ShowRoot::ShowRoot() {
    warmUpWebEngine(webProfile_);
    auto webPages = std::make_unique<WebPagePool>(webProfile_, clock_);
    WebPagePool& pagePool = *webPages;
    const auto slideRoom = std::make_shared<SlideCacheRoom>(Slides::cachedFile);
    desk_ = std::make_unique<Desk>(DeskPlatform{
        .defaults = preferences_,
        .clock = clock_,
        .motion = motion_,
        .player = std::make_unique<MediaPlayer>(std::make_unique<GstMediaPipeline>(),
                                                std::make_unique<GstMediaPipeline>(), clock_),
        .sound = std::make_unique<SystemSoundOutputs>(clock_),
        .webPages = std::move(webPages),
        .webFeed = std::make_unique<SnapshotMirror>(clock_),
        .slides = std::make_unique<ConvertingSlideDecks>(clock_, slideTools(slideRoom)),
        .displays = std::make_unique<X11Displays>(),
        .dialogs = std::make_unique<WidgetDialogs>(),
        .makeRemote =
            [this](Desk& model) {
                auto made =
                    std::make_unique<PhoneRemote>(model, clock_, preferences_, QStringLiteral(ORVANE_RELAY_URL));
                remote_ = made.get();
                return made;
            },
        .makeOutput = [](Desk& desk) { return std::make_unique<ProjectionWindow>(desk); },
        .slideCache = Slides::cachedFile,
        .slideRoom = slideRoom,
    });

    warmUp(desk_->player);
    pagePool.followViewport(*desk_);

    desk_->phoneRemote();
    // The output read at start-up is proven now, so the evening's first video sounds at its cut.
    desk_->proveOutput();
    window_ = std::make_unique<ConsoleWindow>(*desk_, remote_);
    // Off-stage web views and the guest window are windows too: closing the
    // console, not the last window, ends the program.
    QObject::connect(window_.get(), &ConsoleWindow::showEnded, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

// The console goes first: its views read the controller.
ShowRoot::~ShowRoot() {
    window_.reset();
    desk_.reset();
}
