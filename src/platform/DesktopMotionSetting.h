#pragma once

#include "platform/MotionSetting.h"

#include <QFileSystemWatcher>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

// The desktop's own request for reduced motion, read at start and followed
// while the program runs. In a KDE Plasma session it is kdeglobals' [KDE]
// AnimationDurationFactor set to 0 (the file is watched); elsewhere it is
// GNOME's org.gnome.desktop.interface enable-animations set to false, read
// through GSettings where that schema is installed (GSettings aborts the
// program on a schema it does not know, so it is looked up first). Neither
// there: motion is not reduced.
class DesktopMotionSetting final : public MotionSetting {
    Q_OBJECT
  public:
    // XDG_CURRENT_DESKTOP chooses the desktop; XDG_CONFIG_HOME (else ~/.config)
    // and XDG_CONFIG_DIRS (else /etc/xdg) hold kdeglobals.
    explicit DesktopMotionSetting(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                                  QObject* parent = nullptr);
    ~DesktopMotionSetting() override;
    bool reduced() const override { return reduced_; }

    // kdeglobals' answer from its text: none when the file does not set the factor.
    static std::optional<bool> kdeReduced(const QByteArray& kdeglobals);

  private:
    void followKde(const QProcessEnvironment& environment);
    void followGnome();
    bool readNow() const;
    void reread();

    bool reduced_ = false;
    // KDE: the files in reading order, the user's first, and their watcher.
    QStringList kdeFiles_;
    QFileSystemWatcher kdeWatch_;
    // GNOME: a GSettings object and its change handler, when the schema exists.
    void* gnome_ = nullptr;
    unsigned long gnomeHandler_ = 0;
};
