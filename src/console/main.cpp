#include "console/ConsoleWindow.h"
#include "library/LibraryState.h"
#include "platform/Preferences.h"

#include <QApplication>

#include <unistd.h>

namespace {

// Defaults measured on these machines: GStreamer plays smoothly with sound, and
// the CPU frame conversion keeps colours right where software GL does not.
void chooseMediaDefaults() {
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "gstreamer");
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "none");
    // The web engine refuses to start its sandbox as root.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

}  // namespace

int main(int argc, char** argv) {
    chooseMediaDefaults();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Talvik"));
    QApplication::setApplicationName(QStringLiteral("TalvikOrvane"));

    // The controller will own the store and the library; until it stands the
    // window opens over the library loaded here.
    SettingsPreferences preferences;
    const LibraryState library = LibraryState::load(preferences);

    ConsoleWindow window;
    window.show();
    return app.exec();
}
