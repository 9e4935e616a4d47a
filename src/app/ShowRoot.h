#pragma once

#include "platform/Clock.h"
#include "platform/DesktopMotionSetting.h"
#include "platform/Preferences.h"

#include <QWebEngineProfile>

#include <memory>

class ConsoleWindow;
class Desk;
class PhoneRemote;
class QApplication;
class WebPagePool;

// The composition root: the real platform objects and the one controller of
// the run, over the standard preferences store, with the console over it.
// The executable is this and an event loop; the from-the-click benchmark runs
// the same root in its own process.
class ShowRoot {
  public:
    // What must stand before the application object exists.
    static void prepareProcess();
    // The application's names (the standard preferences store follows them), theme and texts.
    static void nameApplication(QApplication& app);

    ShowRoot();
    ~ShowRoot();
    ShowRoot(const ShowRoot&) = delete;
    ShowRoot& operator=(const ShowRoot&) = delete;

    Desk& desk() const { return *desk_; }
    ConsoleWindow& window() const { return *window_; }

  private:
    SettingsPreferences preferences_;
    SystemClock clock_;
    DesktopMotionSetting motion_;
    PhoneRemote* remote_ = nullptr;  // the controller owns it; the console's button shows it
    // A named profile keeps the operator's logins over a restart.
    QWebEngineProfile webProfile_{QStringLiteral("TalvikOrvane")};
    std::unique_ptr<Desk> desk_;
    std::unique_ptr<ConsoleWindow> window_;
};
