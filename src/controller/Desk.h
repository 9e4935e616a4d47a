#pragma once

#include "controller/DeskPlatform.h"
#include "controller/GuestScreen.h"
#include "controller/MediaPlayer.h"
#include "controller/Published.h"
#include "controller/RaffleShow.h"
#include "controller/Removal.h"
#include "controller/SlideDecks.h"
#include "controller/SoundRules.h"
#include "controller/TaskHandle.h"
#include "controller/WebPages.h"
#include "library/Clip.h"
#include "library/Cue.h"
#include "library/CutReview.h"
#include "library/LibraryState.h"
#include "library/LibraryStore.h"
#include "library/ResumePoint.h"
#include "library/Target.h"
#include "media/MovieStore.h"
#include "media/PhotoStore.h"
#include "media/SoundRoute.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Displays.h"
#include "platform/MotionSetting.h"
#include "platform/ProjectorDisplay.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class GuestOutput;
class DeskRemote;
class Preferences;
class SoundOutputs;
class QScreen;
class WebFeed;

// How a take plays its clip. Every member has an initializer, so designated
// initializers may leave any out.
struct PlayOptions {
    bool album = false;       // start the album loop
    bool pauseAlbum = false;  // start it paused
    std::optional<Cue> cue{};
    bool home = false;      // taken as the project's home clip
    bool approved = false;  // the operator confirmed the web page
    std::optional<int> resumePage{};
};

// The show controller: the one object that holds every piece of show state
// and carries out every show operation. This header declares the state; the
// operations live in topic files (DeskTake.cpp, DeskMaterial.cpp, ...).
// Everything runs on the GUI thread. Published fields announce every write
// through changed(); views re-read the state, coalesced to one refresh per
// turn of the event loop.
class Desk final : public QObject {
    Q_OBJECT
  public:
    // Start-up: every field gets its first value, the library is loaded, safe
    // mode and the resume point are restored, and the outside events are followed.
    explicit Desk(DeskPlatform platform, QObject* parent = nullptr);
    ~Desk() override;

  private:
    // Collaborators first: the state below is initialised from them.
    std::function<void()> announce_ = [this] { emit changed(); };
    std::unique_ptr<MediaPlayer> ownedPlayer_;
    std::unique_ptr<SoundOutputs> sound_;
    std::unique_ptr<WebPages> ownedWebPages_;
    std::unique_ptr<WebFeed> ownedWebFeed_;
    std::unique_ptr<SlideDecks> slides_;
    std::unique_ptr<Displays> ownedDisplays_;
    std::unique_ptr<Dialogs> dialogs_;
    SlideCacheLookup slideCache_;
    std::shared_ptr<SlideCacheRoom> slideRoom_;
    std::function<std::unique_ptr<DeskRemote>(Desk&)> makeRemote_;
    std::unique_ptr<DeskRemote> phoneRemote_;  // created on first use, see phoneRemote()
    std::function<std::unique_ptr<GuestOutput>(Desk&)> makeOutput_;
    Clock& clock_;
    MotionSetting& motion_;
    LibraryStore libraryStore_;  // every save of the library goes through it
    ClockTask screenSearch_;  // the pause between two checks for the guest screen
    std::optional<QUuid> pending_;
    ClockTask checkTimer_;            // the timer of `playbackCheck`
    // The first picture of the movie on standby, grabbed while it waits for the cut.
    struct StandbyPoster {
        QUrl file;
        double at = 0;
        QImage picture;
    };
    std::optional<StandbyPoster> standbyPoster_;
    std::optional<SoundRoute> proving_;  // the route a check ahead of the cut is proving
    quint64 routeDoubts_ = 0;            // holds and output changes so far: a proof from before one is stale
    bool resumeWriteQueued_ = false;  // the resume point waits for the store's next write to disk
    std::optional<QString> unreadableLibrary_;  // told at start-up: the stored library did not decode
    // Why the home clip replaced a withdrawn page, told once the home clip is
    // live (the cut clears the message); dropped by any other cut.
    std::optional<QString> withdrawalNote_;

  public:
    Preferences& defaults;
    MediaPlayer& player;
    WebPages& webPages;
    WebFeed& webFeed;
    Displays& displays;

    // --- State ---------------------------------------------------------------
    QUuid remoteRevision = QUuid::createUuid();
    QUuid outputEpoch = QUuid::createUuid();
    Published<LibraryState> library;
    Published<bool> safeMode{announce_, true, [this](const bool&) { followSafeMode(); }};
    Published<std::optional<Target>> staged{announce_, {}};
    Published<std::optional<Cue>> activeCue{announce_, {}};
    Published<bool> resetHome{announce_, false};
    Published<std::optional<Clip>> drillClip{announce_, {}};
    Published<std::optional<Target>> inspection{announce_, {}};
    Published<std::optional<CutReview>> reviewCut{announce_, {}};
    Published<bool> disconnected{announce_, false};
    Published<bool> webAllowed{announce_, false};
    Published<bool> webMuted{announce_, true};
    Published<std::optional<ResumePoint>> lastPosition{announce_, {}};
    Published<QMap<QUuid, Clip>> lastCut{announce_, {}};
    Published<QImage> poster{announce_, {}};  // null: none
    Published<bool> taking{announce_, false};
    std::optional<QUuid> authorizedProject;
    TaskHandle warmTask;
    Published<std::optional<QUuid>> liveID{announce_, {}};
    Published<QImage> still{announce_, {}};  // null: none
    // A still kept as its file's bytes (an animated picture), which the surfaces
    // that show `still` play when it has several frames; empty: none.
    Published<QByteArray> stillFrames{announce_, {}};
    Published<bool> isBlackedOut{announce_, false, [this](const bool&) { followBlackout(); }};
    Published<std::optional<GuestScreen>> activeScreen{announce_, {}};
    Published<QList<ProjectorDisplay>> projectorTargets{announce_, {}};
    Published<bool> preparingScreen{announce_, false};
    Published<bool> paused{announce_, false};
    Published<std::optional<QString>> message{announce_, {}};
    Published<bool> ended{announce_, false};
    Published<double> duration{announce_, 0.0};
    Published<bool> albumRunning{announce_, false};
    Published<std::shared_ptr<SlidePlayback>> interaction{announce_, {}};
    Published<std::optional<QString>> progressNote{announce_, {}};
    Published<bool> operatingGuest{announce_, false};
    Published<WebView> guestPage{announce_, {}};
    Published<MediaPlayer::Item> monitorItem{announce_, 0};  // 0: none
    QTransform videoTransform;
    Published<QHash<QUrl, QFuture<PreparedSlides>>> slideLoads{announce_, {}};
    Published<std::optional<RaffleShow>> raffleShow{announce_, {}};
    std::optional<QUuid> liveProjectID;
    Published<std::optional<QUuid>> finishedCue{announce_, {}};
    Published<QString> outputName{announce_, SoundText::noDevice};
    Published<std::optional<QString>> soundHold{announce_, {}};
    Published<bool> checkingSound{announce_, false};
    Published<bool> pictureOnly{announce_, false};

    // Inner state: only the controller's operations and the guest window touch it.
    std::optional<ProjectorDisplay> audienceDisplay;  // the display of the open guest window, as picked
    std::unique_ptr<GuestOutput> output;              // the guest window while it is open
    QMetaObject::Connection status;
    std::optional<QUuid> pendingClip;
    ClockTask imageTimer;
    std::optional<double> imageDeadline;       // on the monotonic clock
    std::optional<double> remainingImageTime;  // seconds
    TaskHandle playbackCheck;                  // the sound-check watchdog or the progress watchdog
    static constexpr double soundCheckLimit = 3.0;
    MoviePtr movie;
    MovieStore movieStore;
    PhotoStore photos;
    TaskHandle preparing;
    TaskHandle prefetch;
    QUuid operation = QUuid::createUuid();
    std::optional<SoundRoute> route;
    std::optional<SoundRoute> testedRoute;
    bool needsSoundConfirmation = false;
    double savedPosition = 0;
    bool readingPosition = false;

    // The take token; writing none ends `taking`.
    const std::optional<QUuid>& pending() const { return pending_; }
    void setPending(std::optional<QUuid> token);

    // The monotonic clock every wait of the show runs on.
    Clock& clock() const { return clock_; }
    // The desktop's request for reduced motion, for the views that animate.
    MotionSetting& motion() const { return motion_; }
    // Converting and opening decks; a playback opened here is the caller's own.
    SlideDecks& slideDecks() const { return *slides_; }
    // The operator's panels and alerts; none in a controller built without them.
    Dialogs* dialogs() const { return dialogs_.get(); }

    // The phone remote, created on first use and kept for the run.
    DeskRemote& phoneRemote();

    // --- Derived values, computed on every read --------------------------
    // The selected project, else the first.
    const Project& project() const;
    std::optional<Project> liveProject() const;
    // The live clip with the cue and home rules applied.
    std::optional<Clip> live() const;
    double outputAspect() const;
    bool isDrawing() const;
    bool timedImage() const;
    double position() const;

    // --- Take engine -------------------------------------------------------
    void play(const Clip& clip, const QUuid& project, const PlayOptions& options = {});
    void clearPlayback();

    // --- Material ----------------------------------------------------------
    QFuture<PreparedSlides> converted(const QUrl& deck);
    QFuture<MoviePtr> warmMovie(const QUrl& file);
    // The movie prepared and its first picture grabbed, for the standby of `clip`.
    void warmPoster(const Clip& clip);
    void warmPhoto(const Clip& clip);
    // How the guest window will draw `clip` of that project, for decoding it at
    // that size; none while no guest window is open.
    std::optional<PhotoView> shownPhoto(const Clip& clip, const QUuid& projectID) const;

    // --- Standby and cut (DeskStandby.cpp) ------------------------------------
    // Another wedding is live and the selected project was not allowed to take over.
    bool foreign() const;
    // Refuses with a message while a draw rolls or another wedding is live.
    bool canTake(const QUuid& project);
    // Standby in safe mode or while another wedding is live, else the cut.
    void chooseTarget(const Target& target);
    // Puts the target on standby and loads its material into the caches.
    void queue(const Target& target);
    // Cuts the target after checking it against the library again.
    void take(const Target& target);
    // The console's "允许切到本场": the selected project may take over.
    void authorizeTakeOver();
    // Writes the live position under "resume22".
    void remember();
    // Puts the previous run's position on standby.
    void restorePoint();

    // --- Live transport and end of item (DeskTransport.cpp) ------------------
    // Arms the dwell timer of a timed image: `remaining` after a pause, else a fresh dwell.
    void scheduleImage(std::optional<double> remaining = std::nullopt);
    void toggle();
    // Plays the live item again from its start point.
    void restart();
    // Stops the live video at its start point.
    void stopVideo();
    void seek(double seconds);
    double cuePoint() const;
    // The clip `offset` places from the live item; none when there is none.
    std::optional<Clip> neighbor(int offset) const;
    void stepMaterial(int offset);
    void itemEnded(MediaPlayer::Item item);
    // Applies the live item's end mode.
    void finish();

    // --- Raffle show (DeskRaffle.cpp) -----------------------------------------
    // Raffle edits of the selected project; none while a round rolls.
    void updateRaffle(const std::function<void(Raffle&)>& change);
    // Colours and text styles: stored unless a round rolls, shown on the selected project's screen at once.
    void setRafflePalette(RaffleInk ink, std::optional<RaffleRGB> color);
    void setRaffleTextStyle(const RaffleTextStyle& style, RaffleTextPart part);
    // Records a prize pickup, then writes the draw journal; refused while a round rolls.
    void markPickup(const QUuid& roundID, const QString& ticket, bool received);
    // The selected project's raffle on the guest screen, at standby or rolling a round.
    void presentRaffle(bool rolling, const DrawRequest& request = DrawRequest());
    // Draws the rolling round, writes the journal, commits, then shows the winners.
    void revealRaffle();
    // Shows a past round's valid winners.
    void displayRound(const DrawRound& round);
    // Decodes the selected raffle's background photo off the GUI thread, so its cut does not wait for it.
    void warmRaffleBackground();

    // --- Project copies and the draw journal (DeskCopies.cpp) -----------------
    // Adds the project under fresh ids and selects it; nothing while a round rolls.
    void installCopy(const Project& project);
    // The selected project as the previous saved library held it, as a copy.
    void restoreCopy();
    // The project's journal file, its private folder made and checked. Throws ShowError.
    QUrl journalURL(const QUuid& projectID) const;
    // Writes the project to its journal file durably. Throws ShowError.
    void journal(const Project& project) const;
    // The selected project as its draw journal holds it, as a copy.
    void journalCopy();

    // --- Raffle look (DeskLook.cpp) --------------------------------------------
    void saveLook();
    void applyLook();

    // --- Project and clip editing (DeskEditing.cpp) ----------------------------
    // Each edit publishes the changed library and stores it once at its end; a
    // store that fails, or a number that is not finite, is told in `message`.
    // Runs `change` on the selected project; false when nothing was stored.
    bool mutateProject(const std::function<void(Project&)>& change);
    void select(const QUuid& id);
    void nameProject(const QString& name, bool create);
    // Replaces the stored clip with the same id; true when the library was stored.
    bool update(const Clip& clip, const QUuid& projectID);
    void setEndMode(EndMode mode, const QUuid& clipID, const QUuid& projectID);
    void setWrap(bool wraps);
    void move(const Clip& clip, int offset);

    // --- Running order (DeskRunningOrder.cpp) ---------------------------------
    std::optional<Target> nextTarget(int offset) const;
    void advance(int offset, bool automatic);
    void appendCue(const Clip& clip);
    void saveCues(const QList<Cue>& cues);
    void setLiveEnd(EndMode mode);

    // --- Project operations (DeskProject.cpp) ---------------------------------
    void setHome(const Clip& clip);
    void goHome(const Project& project);
    void albumPrefs(std::optional<double> seconds, std::optional<bool> blur);
    void startAlbum();
    void stepAlbum(int offset);
    void newCut();
    void replacement(const Clip& clip, const QUrl& url);
    void pickReplacement(const Clip& clip);

    // --- The delivered quick cut (DeskQuickCut.cpp) ------------------------------
    // Adopts a reviewed film whose file still has the revision `stamp`; false,
    // changing nothing, when the file, the project or the clip changed since or
    // the clip is live. The replaced version is kept in `lastCut` once stored.
    bool adoptCut(const CutReview& review, const std::optional<QString>& stamp);
    // Puts the previous version back and keeps the one it replaces in `lastCut`.
    void rollback(const Clip& previous);
    void chooseSiteFolder();
    bool addSite(const QString& name, const QString& address);

    // --- Adding, importing and removing material (DeskAdding.cpp) -------------
    using Removal = ::Removal;
    // The last removal, kept for one step of undo.
    Published<std::optional<Removal>> lastRemoval{announce_, {}};
    void add(const QList<QUrl>& urls, const QUuid& projectID, std::optional<Shelf> shelf);
    // Expands folders off the GUI thread, then adds what the shelf takes.
    void importAssets(const QList<QUrl>& urls, const QUuid& projectID, Shelf shelf);
    void choose(Shelf shelf);
    void remove(const QSet<QUuid>& ids);
    void remove(const Clip& clip);
    void undoRemoval();

    // --- Project packages (DeskPackages.cpp) -----------------------------------
    // Writes the selected project as a package where the operator chooses,
    // off the GUI thread, under `progressNote`; an execution package leaves
    // out the draw history and the designated numbers. Ignored while one is written.
    void exportShow(bool execution);
    // Opens a package folder the operator chooses as a new project, read off
    // the GUI thread. Ignored while one is read.
    void importShow();

    // --- Media upkeep and diagnostics (DeskUpkeep.cpp) ---------------------------
    // Each starts with a panel; cancelled, undecodable or vanished things end it silently.
    // Sets a web clip's cover to a small JPEG of a chosen picture.
    void pickCover(const Clip& clip);
    // Points the clip, as the selected project holds it now, at a chosen file its shelf takes.
    void relink(const Clip& clip);
    // Relinks every missing clip with exactly one namesake in a chosen folder, after asking.
    void locateMissing();
    // Saves the support text, which holds no names, paths or addresses.
    void diagnostics();
    // That text: six lines, no line feed after the last.
    QString diagnosticsText() const;

    // --- Sound output (the parts the take engine relies on) -----------------
    void followAudioOutput();
    void invalidateOperation();
    void holdMovie(const QString& text);
    void prepareSound();
    void install(const QUrl& asset, bool play, bool silent);
    void resumeVideo();
    void watchProgress(MediaPlayer::Item item);
    void retainPosition();
    // The operator's two ways out of a hold: check the output again, or go on without sound.
    void retrySound();
    void continuePicture();
    // Checks the output ahead of a cut (at start-up, when a video goes on
    // standby), so that the cut finds the route tested. It only ever sets
    // `testedRoute`: an output change still waits for the operator.
    void proveOutput();

    // --- Screens ---------------------------------------------------------------
    // Reads the online displays into `projectorTargets`, and makes the guest
    // window follow its display or closes it when the display is gone.
    void displaysChanged();

    // --- Web page operations the controller carries for the web pages ------
    // The size web pages are laid out at: the guest screen's, else 1440 by 810.
    QSizeF webViewport() const;
    // The page the console operates for `clip`: the guest page while the
    // console operates it, else the clip's main page (created when missing).
    QObject* controlWeb(const Clip& clip);
    void startMonitor();
    void hideWeb(const QString& sentence);
    // Turns the live page's sound on or off; on only while the page is confirmed for the guests.
    void changeWebSound(bool on);
    // The console operates the guest page (true) or the clip's own page.
    void selectWebControl(bool guest);
    // Stores the live web clip's page zoom and zooms its main and guest pages.
    void setWebZoom(double zoom);

    // --- Guest window and screen choice (DeskProjection.cpp) ---------------------
    // Ends the picked display's mirroring, waits for it to stand alone as a
    // screen, moves the console off it and opens the guest window there; or a
    // sentence in `message`. Ignored while a start is under way.
    void startProjection(const ProjectorDisplay& display);
    void closeOutput();
    // The factor that shrinks the guest picture for the venue's safe margin.
    double screenScale() const;

    // --- Closing the console (DeskClosing.cpp) ------------------------------------
    // Why the show should not end right now, for the operator to decide:
    // a rolling draw, a package being written; none when nothing stands in the way.
    std::optional<QString> closingConcern() const;
    bool writingPackage() const;
    // Ends the show before the program quits: the library and the live
    // position saved, the pairing ended, players and web pages stopped, the
    // guest window closed.
    void endShow();

  signals:
    // Announced on every write of a published field.
    void changed();

  private:
    // One take in preparation: what commit() and fail() need.
    struct Take {
        QUuid token;
        QUuid project;
        Clip clip;
        std::optional<Cue> cue;
        bool home = false;
    };
    bool isCurrent(const Take& take) const { return pending_ && *pending_ == take.token; }
    void commit(const Take& take);
    void fail(const QString& text);

    void webReady(const Take& take, bool approved, const std::optional<QString>& failure);
    void prepareSlides(const Take& take, std::optional<int> resumePage);
    void preparePhoto(const Take& take, bool album, bool pauseAlbum);
    void prepareVideo(const Take& take);
    // Commits the movie with its first picture, then starts its sound or silent picture on the next turn.
    void showVideo(const Take& take, const MoviePtr& prepared, const QImage& first);
    void prefetchNextAlbumPhoto(const Clip& committed);
    void begin(const QUuid& token, MediaPlayer::Item item, bool silent);
    void warmUp(const Target& target);
    void cancelPlaybackCheck();
    void pollProgress(MediaPlayer::Item item, TaskHandle task, std::shared_ptr<ProgressWatch> watch);

    // Stores the whole library; a failure is told in `message`. True when stored.
    bool store();
    // The same for `bytes`, the library as published encoded just before.
    bool store(const QByteArray& bytes);
    // Runs an open panel: the chosen URLs, none when cancelled or without panels.
    std::optional<QList<QUrl>> openPanel(const OpenPanel& panel);
    // The folder scans in flight; each adds its files when it comes back.
    QList<QFuture<void>> imports_;
    QFuture<void> packageExport_;
    QFuture<void> stagingCleanup_;
    // Removes the staging folders that exports recorded and never finished.
    void removeLeftStaging();
    // Tells the slide cache's bound which decks the library holds.
    void keepLibraryDecks();
    QPointer<QFutureWatcher<Project>> packageImport_;
    QFuture<void> locateScan_;
    void relinkNamesakes(const QHash<QString, QList<QUrl>>& names, const QUuid& projectID);

    void installWebCallbacks();
    void followLibrary(const LibraryState& old);
    void followSafeMode();
    void followBlackout();
    void followScreens();
    void followGuestDisplay(const QList<QScreen*>& screens);
    void searchScreen(const ProjectorDisplay& display, int checks);
    bool clearConsoleFrom(QScreen* guest, const QList<QScreen*>& screens);
    void project(QScreen* screen, const ProjectorDisplay& target);
    QScreen* independentScreen(const ProjectorDisplay& display, const QList<QScreen*>& screens) const;
};
