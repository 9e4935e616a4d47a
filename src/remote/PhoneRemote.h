#pragma once

#include "controller/DeskRemote.h"
#include "controller/Published.h"
#include "library/Project.h"
#include "library/Target.h"
#include "platform/Clock.h"
#include "remote/RelayAddress.h"
#include "remote/RemoteTransport.h"
#include "remote/Request.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <memory>
#include <optional>
#include <vector>

class Desk;
class Preferences;
class QNetworkReply;
class QWebSocket;

// The phone remote: one object for the run. It checks that the phone page is deployed, opens a room
// on the relay, shows the pairing link as a QR code, keeps the relay connection alive (pings,
// silence limits, reconnection with back-off) and accepts only fresh, authentic, in-order requests
// of the phone the relay linked. It sends the phone the show's state twice a second and carries out
// the phone's commands, each only on the state it was pressed on. Every wait runs on the `Clock`;
// everything on the GUI thread.
// The published fields (status, qr, active, paired, online, webEnabled) announce through changed().
class PhoneRemote final : public QObject, public DeskRemote {
    Q_OBJECT
  public:
    PhoneRemote(Desk& model, Clock& time, Preferences& preferences, QString defaultRelay, QObject* parent = nullptr);
    ~PhoneRemote() override;

    // --- Timing rules --------------------------------------------------------
    static constexpr double tickSeconds = 0.5;
    static constexpr double pageCheckSeconds = 8;
    static constexpr double pingSeconds = 4;
    static constexpr double relaySilenceSeconds = 12;
    static constexpr double phoneQuietSeconds = 6;
    static constexpr double phoneLostSeconds = 12;
    static constexpr double unclaimedSeconds = 600;
    static constexpr double claimedSeconds = 28800;
    static constexpr double stampSeconds = 1.8;
    static constexpr double closeGraceSeconds = 1;
    static constexpr int incomingLimit = 4096;
    static constexpr int messageLimit = 140000;
    static inline const QByteArray pageMarker = "talvik-orvane-v1";

  private:
    std::function<void()> announce_ = [this] { emit changed(); };
    Clock& time_;
    Preferences& preferences_;
    QString defaultRelay_;
    std::vector<std::unique_ptr<QWebSocket>> closing_;  // sockets told "end", closed within a second
    ClockTask checkDeadline_;
    ClockTask reconnect_;
    std::vector<ClockTask> closeTimers_;  // pruned as they fire: see endSocket()

  public:
    // --- Fields ----------------------------------------------------------------
    Desk& model;
    QUrl endpoint;
    QUrl pageURL;
    RemoteTransport session;
    std::unique_ptr<QWebSocket> socket;
    ClockTask clock;  // the half-second session timer
    QString room;
    QString secret;
    QString ticket;
    QString code;
    QString link;
    QByteArray key;
    bool created = false;
    bool claimed = false;
    bool live = false;
    qint64 lastSeq = 0;
    int failures = 0;
    double began = 0;
    double connected = 0;
    double heard = 0;
    double probed = 0;
    QHash<QString, double> sent;
    Published<QString> status{announce_, QStringLiteral("未开启")};
    Published<QImage> qr{announce_, {}};  // null: none
    Published<bool> active{announce_, false};
    Published<bool> paired{announce_, false};
    Published<bool> online{announce_, false};
    bool wantsVision = false;
    QString seen;
    bool acting = false;
    Published<bool> webEnabled{announce_, true};
    std::optional<QUuid> remoteSheet;
    QUuid grant = QUuid::createUuid();
    bool wantsWebClient = false;
    std::optional<QUuid> projectID;
    QPointer<QNetworkReply> check;
    QHash<QString, QString> contexts;
    QString category = QStringLiteral("flow");
    int offset = 0;
    QString lastList;
    QUuid generation = QUuid::createUuid();
    QSet<QString> allowed;
    std::optional<std::pair<QUuid, qint64>> cachedDraw;  // (library revision, planned winners)

    // A picture sent to the phone, kept so an action on it can be checked against what it showed.
    struct Shot {
        QString scope;
        double when = 0;             // when its capture was scheduled
        std::optional<QString> web;  // the page's fingerprint, when it held still through the snapshot
    };
    QString latest;
    double lastSent = 0;
    QString lastScope;
    bool refresh = false;
    std::optional<quint64> capture;  // the capture in progress, by its number
    QHash<QString, Shot> shots;
    QPointer<QObject> granted;
    std::optional<QUrl> grantURL;
    QString webWarning;
    bool privacyHold = false;

    // --- The relay setting -----------------------------------------------------
    // The stored address, else the build's default; none when neither is valid.
    std::optional<RelayAddress> relayAddress() const;
    // The text the setting's field starts with.
    QString relayText() const;
    // Stores a valid address; false (nothing stored) for any other text.
    bool setRelayAddress(const QString& text);

    // --- Pairing (PhoneRemoteLink.cpp) ----------------------------------------
    void start();
    void stop(const QString& text = QStringLiteral("未开启")) override;
    bool valid();
    QString pairingURL() const;
    static QImage image(const QString& text);
    void begin();
    void connect();
    void listen(QWebSocket* task);
    void tick();
    void retry(QWebSocket* task);
    void clearLink();

    // --- The phone's channel (PhoneRemoteChannel.cpp) ---------------------------
    void raw(const QJsonObject& message);
    void send(const QJsonObject& message);
    void write(const QString& text);
    void read(const QString& frame);

    // --- Messages to the phone (PhoneRemotePush.cpp) ----------------------------
    void push(std::optional<qint64> ack = std::nullopt, const std::optional<QString>& error = std::nullopt);
    // The state fingerprint a phone command is checked against.
    QString context() const;
    // The state message under `stamp`; it carries the list page when that changed.
    QJsonObject state(const QString& stamp, std::optional<qint64> ack = std::nullopt,
                      const std::optional<QString>& error = std::nullopt);

    // --- The phone's items (PhoneRemoteItems.cpp) -----------------------------
    static QString token(const Target& target);
    static QString title(const Target& target);
    // Whether the target may be offered to and used from the phone.
    bool usable(const Target& target) const;
    // The target an item token names in the selected project.
    std::optional<Target> target(const QString& token) const;
    // Puts a target chosen on the phone on standby; an error text, or none.
    std::optional<QString> queue(const std::optional<Target>& target);

    // --- The phone's commands (PhoneRemoteCommands.cpp) ------------------------
    // Carries out a phone command; an error text for the phone, or none.
    std::optional<QString> execute(const Request& request);

    // --- Web view-and-control (PhoneRemoteWeb.cpp) -------------------------------
    bool webSession() const { return online && webEnabled && wantsWebClient; }
    bool hasWebSession() const override { return webSession(); }
    void revokeWeb() override;
    bool isPhonePreview(const Target& target) const override { return remoteSheet && *remoteSheet == target.id; }
    void setWebEnabled(bool on);
    // The web page the phone opened as a preview in the computer's web check.
    std::optional<Target> preview() const;
    // The web clip the phone works on: its preview, else the live web clip.
    std::optional<Target> webTarget() const;
    // The page the phone sees, and the same once it has loaded and shows somewhere.
    QObject* pageToShow() const;
    QObject* web() const;
    bool needsWebTake() const;
    // Binds the grant to the page the phone sees; every change of that page or its address renews it.
    void syncWeb();
    void dismissPreview();
    // Opens a web target as the phone's preview; an error text, or none.
    std::optional<QString> previewWeb(const Target& target);
    QString webLabel() const;
    // What the phone's picture shows: "kind", "scope" and "label".
    QJsonObject visualInfo() const;

    // --- Pictures (PhoneRemotePictures.cpp) ------------------------------------
    static constexpr double pacingSeconds = 2.4;
    static constexpr double captureLimitSeconds = 2.0;
    static constexpr double shotSeconds = 3.5;
    static constexpr double quietSeconds = 3.0;
    // The identity of what a picture would show now; empty: nothing to picture.
    QString scope() const;
    void scheduleFrame();
    void invalidateFrames();
    // Whether `id` names a picture of the slide now shown, so a tap on it lands where the phone saw it.
    bool showsSlidePicture(const QString& id) const;

    // --- The phone's web take, tap and scroll (PhoneRemoteWebActions.cpp) -------
    static constexpr double tapShotSeconds = 2.8;
    void confirmWeb(const Request& request);
    void webAction(const Request& request);

  signals:
    void changed();

  private:
    QJsonObject listPage();
    std::optional<QString> list(const Request& request);
    std::optional<QString> playback(const QString& action);
    std::optional<QString> step(int offset);
    std::optional<QString> slideTap(const Request& request);
    std::optional<QString> button(const Request& request);
    std::optional<QString> draw(const Project& project);
    std::optional<QString> pickup(const Request& request, const Project& project);
    std::optional<QString> cancel(const Project& project);
    std::optional<QString> take(const Request& request, const Project& project);
    std::optional<QString> home(const Project& project);
    void checked(QNetworkReply* reply);
    void relayMessage(const QString& frame);
    void phoneMessage(const QString& frame);
    void endSocket(std::unique_ptr<QWebSocket> task);
    void armClock();
    static QByteArray newKey();
    bool slidesPictured() const;
    void startCapture(const QString& scope, double scheduled);
    void captureSlide(quint64 task, const QString& scope, double scheduled);
    void captureWeb(quint64 task, const QString& scope, double scheduled);
    void holdPrivacy(const QString& scope);
    void deliver(quint64 task, const QString& scope, double scheduled, QImage picture, std::optional<QString> web);
    bool running(quint64 task) const { return capture && *capture == task; }
    bool webTakeStands(const Request& request, const Target& target, const Shot& shot) const;
    quint64 captures_ = 0;
    double now() const { return time_.now(); }
};
