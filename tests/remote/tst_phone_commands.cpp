/*
 * Sends phone commands to the remote of a test desk and checks the sentence returned to the phone
 * as well as the state left on the desk. The bulk is a table: commands_data() fills it with
 * closures and commands() runs each row on a fresh PhoneRig, in the fixed order prepare, build the
 * request, record the stamp, change the desk, execute. Three further tests cover what a row cannot
 * show: the state message after a command, a restart with a real film playing, and stamps
 * travelling through a relay process.
 */
#include "controller/MovieMaker.h"
#include "remote/PairedDesk.h"
#include "remote/PhoneRig.h"

#include <cmath>
#include <functional>

namespace {

// The two refusals that several rows share: the desk has changed since the phone's stamp, and
// something on the computer has to be dealt with first. Sentences are compared whole, so a changed
// character in the remote's wording fails the rows that expect it.
const QString stale = QStringLiteral("电脑状态已变化，请核对后再操作");
const QString busy = QStringLiteral("请先处理电脑端的操作");

// Upper case without braces is the form in which ids travel in these requests. Page tokens put a
// "c" in front of it, while "take" and "pickup" send it bare.
QString id(const QUuid& uuid) {
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

// One row: a desk prepared, a request on the stamp of the state message it shows, the sentence
// the phone gets back (empty: none) and what the command did.
struct Case {
    // Handed to the PhoneRig constructor, so it is settled before prepare runs.
    bool raffle = false;
    // The default does nothing, which lets commands() call it without a test; an empty
    // std::function would throw when called.
    std::function<void(PhoneRig&)> prepare = [](PhoneRig&) {};
    // Has no default, so every row must give one. It runs after prepare and before the stamp is
    // recorded, so it may still change the desk, and it can read ids that exist only once the rig
    // is set up.
    std::function<Request(PhoneRig&)> request;
    // The comparison is exact. A row that leaves this out expects execute() to return no sentence,
    // which commands() turns into an empty string.
    QString sentence{};
    // Checked for refused commands too, where it can show that the forbidden change did not
    // happen. Left out, it passes.
    std::function<bool(PhoneRig&)> effect = [](PhoneRig&) { return true; };
    // Runs between recording the stamp and executing, the only place where a row can make a known
    // stamp go stale.
    std::function<void(PhoneRig&)> afterStamp = [](PhoneRig&) {};  // a change after the phone's state message
};

// The stamp "s" is the key under which the tests store the desk's context before executing;
// another value would be refused as stale. An absent subject or n stays absent in the request,
// which is how rows test missing fields. The coordinates are left unset.
Request command(const QString& action, std::optional<QString> subject = std::nullopt,
                std::optional<qint64> n = std::nullopt) {
    Request request;
    request.seq = 1;
    request.stamp = QStringLiteral("s");
    request.action = action;
    request.id = subject;
    request.n = n;
    return request;
}
// For requests that need nothing from the rig. The closure captures by copy because it is called
// only when the row runs, long after the arguments of this call are gone.
std::function<Request(PhoneRig&)> plain(const QString& action, std::optional<QString> subject = std::nullopt,
                                        std::optional<qint64> n = std::nullopt) {
    return [=](PhoneRig&) { return command(action, subject, n); };
}
// The id is always "picture", and each row using this helper expects a refusal. Either coordinate
// can be left out to test an incomplete tap.
Request tap(std::optional<double> x, std::optional<double> y) {
    Request request = command(QStringLiteral("slideTap"), QStringLiteral("picture"));
    request.x = x;
    request.y = y;
    return request;
}

// A photo live with a dwell: something the transport can pause and play.
Clip timedPhoto(PhoneRig& rig) {
    // This is a local copy, so setting its end mode does not reach the project by itself; the
    // update() below writes it back. That has to come before makeLive(), so that the project and
    // the live clip agree on how the photo ends.
    Clip photo = rig.add(QStringLiteral("入场.jpg"));
    photo.end = EndMode::black;
    rig.desk().update(photo, rig.desk().project().id);
    makeLive(rig.desk(), photo);
    // The picture is supplied by hand instead of being loaded from the file, and it is in place
    // before scheduleImage() is called.
    rig.desk().still = whitePicture();
    rig.desk().scheduleImage();
    return photo;
}

// Two photos on the image shelf, the page sent to the phone; the first row's token.
QString listedPhoto(PhoneRig& rig, std::optional<bool> placeholder = std::nullopt) {
    // Goes through the inner rig because the short add() used for the second photo takes a name
    // and a shelf, with no way to pass the placeholder flag.
    const Clip photo = rig.rig().add(Clip{.url = rig.rig().file("誓词.jpg"), .placeholder = placeholder});
    rig.add(QStringLiteral("敬酒.jpg"));
    // The category is chosen before state() builds the message, since the message lists the rows
    // of the current category. Sending it is what makes the token usable: "queue" accepts tokens
    // of the page last sent, not those of every clip in the project.
    rig.remote.category = QStringLiteral("image");
    rig.remote.state(QStringLiteral("list"));
    return "c" + id(photo.id);
}

// A web clip on the page sent to a phone that takes web pages.
QString listedSite(PhoneRig& rig) {
    // The site is appended last, and the "take" rows rely on this when they fetch it again with
    // clips.last().
    const Clip site = rig.rig().add(Clip{.url = QUrl("https://photos.example.com/"), .section = Shelf::web});
    // Both flags are set before state(), so the page is already built for a phone that is
    // connected and can open web pages.
    rig.remote.online = true;
    rig.remote.wantsWebClient = true;
    rig.remote.category = QStringLiteral("web");
    rig.remote.state(QStringLiteral("list"));
    return "c" + id(site.id);
}

// Stages the photo directly, without the "queue" command and its checks. The returned target
// carries the id that "take" has to name. It is a copy, so a row can alter it or clear the desk's
// standby and still know the old id.
Target stagePhoto(PhoneRig& rig) {
    const Clip photo = rig.add(QStringLiteral("誓词.jpg"));
    const Target staged{.project = rig.desk().project().id, .clip = photo};
    rig.desk().staged = staged;
    return staged;
}

// Builds a deck of three pages, indexes 0 to 2, resting on or turning to the given page. With
// turnSeconds 0 the deck serves as being at rest; slidesAt(rig, 1, 1) leaves it in the middle of a
// one-second turn to page 1, because nothing here moves the clock on.
void slidesAt(PhoneRig& rig, int page, double turnSeconds = 0) {
    auto frames = std::make_shared<ScriptedFrames>(3, rig.clock());
    // Set before go(), so that the first turn is delayed as well.
    frames->delayAll(turnSeconds);
    auto slides = std::make_shared<SlidePlayback>(frames, ScriptedFrames::frameOf(0), rig.clock());
    // Page 0 is where the playback starts, so no turn is asked for.
    if (page != 0) slides->go(page);
    rig.desk().interaction = slides;
}

// A revealed round of three on the guest screen.
QUuid revealedRound(PhoneRig& rig) {
    // The round's id is needed only by rows that go on to mark a pickup; others call this for the
    // screen it leaves behind.
    return rig.r.drawRound().id;
}

// Needs a raffle show that holds a round, since both are dereferenced unchecked; call it after
// revealedRound(). The n is the winner's position in the round, counted from 0, not the number on
// the ticket.
Request pickupOf(PhoneRig& rig, std::optional<qint64> n) {
    return command(QStringLiteral("pickup"), id(*rig.desk().raffleShow()->roundID), n);
}

}  // namespace

// Lets a Case be stored in a QVariant, which is how Qt Test keeps table cells. It stands outside
// the anonymous namespace because the macro specialises a template of Qt's own.
Q_DECLARE_METATYPE(Case)

class PhoneCommandsTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this before commands() because of the _data suffix. Nothing touches a rig
    // here: the rows hold closures that run later, one rig per row, so no row can depend on
    // another. The row name is what a failure report shows.
    void commands_data() {
        QTest::addColumn<Case>("row");
        const auto add = [](const char* name, Case row) { QTest::newRow(name) << row; };

        // Only "s" is recorded as a stamp, so "unknown" matches nothing. The effect makes sure the
        // black-out was refused and not merely answered with a sentence.
        add("unknown stamp", {.request =
                                  [](PhoneRig&) {
                                      Request request = command("black");
                                      request.stamp = QStringLiteral("unknown");
                                      return request;
                                  },
                              .sentence = stale,
                              .effect = [](PhoneRig& rig) { return !rig.desk().isBlackedOut(); }});
        // The stamp is known here, but the album starts running after it was recorded. Even
        // "list", which changes nothing on the screen, is refused when the context no longer
        // matches.
        add("stamp of a changed show", {.request = plain("list", "flow", 0),
                                        .sentence = stale,
                                        .afterStamp = [](PhoneRig& rig) { rig.desk().albumRunning = true; }});

        // The list page.
        add("list of the running order", {.prepare = [](PhoneRig& rig) { rig.remote.category = "album"; },
                                          .request = plain("list", "flow", 0),
                                          .effect =
                                              [](PhoneRig& rig) {
                                                  // The command only notes the category and the
                                                  // offset. The rows themselves come with the next
                                                  // state message, so the last list is still empty at
                                                  // this point.
                                                  return rig.remote.category == "flow" && rig.remote.offset == 0 &&
                                                         rig.remote.lastList.isEmpty();
                                              }});
        // The highest offset accepted. It is stored as it came, although no list is that long; the
        // state message is what brings it back to a real page, as listPastTheEndShowsTheLastPage()
        // shows.
        add("list at 1000000", {.request = plain("list", "slides", 1000000), .effect = [](PhoneRig& rig) {
                                    return rig.remote.category == "slides" && rig.remote.offset == 1000000;
                                }});
        // From here on each row breaks one condition of "list": n must be present and lie between
        // 0 and 1000000, both included, and the category must be present and spelled in exact
        // lower case. All of them get the same sentence.
        add("list without n", {.request = plain("list", "flow"), .sentence = "分区无效"});
        add("list at -1", {.request = plain("list", "flow", -1), .sentence = "分区无效"});
        add("list at 1000001", {.request = plain("list", "flow", 1000001), .sentence = "分区无效"});
        add("list of Flow", {.request = plain("list", "Flow", 0), .sentence = "分区无效"});
        add("list without a category", {.request = plain("list", std::nullopt, 0), .sentence = "分区无效"});

        // Black-out.
        add("black", {.request = plain("black"), .effect = [](PhoneRig& rig) { return rig.desk().isBlackedOut(); }});
        add("show", {.prepare = [](PhoneRig& rig) { rig.desk().isBlackedOut = true; },
                     .request = plain("show"),
                     .effect = [](PhoneRig& rig) { return !rig.desk().isBlackedOut(); }});
        // Action names are matched with their case. An unmatched or empty action is answered with
        // a sentence, not silently dropped.
        add("Black is no action", {.request = plain("Black"), .sentence = "未知操作"});
        add("an empty action", {.request = plain(""), .sentence = "未知操作"});

        // The busy gate.
        add("queue while a cut is prepared",
            {.prepare = [](PhoneRig& rig) { rig.desk().taking = true; }, .request = plain("next"), .sentence = busy});
        // The gate looks at several independent desk states, and each row sets just one of them.
        // The actions differ from row to row to show that the gate comes before the action's own
        // checks: "home" has no home clip here, yet the busy sentence wins.
        add("while the screen is prepared", {.prepare = [](PhoneRig& rig) { rig.desk().preparingScreen = true; },
                                             .request = plain("home"),
                                             .sentence = busy});
        // A target without a clip will do, as the gate asks only whether an inspection is open.
        // Even "cancel" has to wait for the desk.
        add("while the web check is open",
            {.prepare = [](PhoneRig& rig) { rig.desk().inspection = Target{.project = rig.desk().project().id}; },
             .request = plain("cancel"),
             .sentence = busy});
        add("while the screen is lost", {.prepare = [](PhoneRig& rig) { rig.desk().disconnected = true; },
                                         .request = plain("play"),
                                         .sentence = busy});
        // Any progress note counts as work under way; its text does not matter.
        add("while a package is written", {.prepare = [](PhoneRig& rig) { rig.desk().progressNote = QString("…"); },
                                           .request = plain("ready"),
                                           .sentence = busy});
        // Black-out passes the gate, so the phone can darken the guest screen even while a cut is
        // being prepared.
        add("black while a cut is prepared", {.prepare = [](PhoneRig& rig) { rig.desk().taking = true; },
                                              .request = plain("black"),
                                              .effect = [](PhoneRig& rig) { return rig.desk().isBlackedOut(); }});

        // A rolling draw: only list, black, show and reveal.
        const auto rolling = [](PhoneRig& rig) { rig.desk().presentRaffle(true); };
        // presentRaffle(true) starts the numbers rolling, whereas presentRaffle(false) in later
        // rows only puts up the ready screen. The capture-free closure is copied into each of
        // these rows.
        add("next during a draw", {.raffle = true, .prepare = rolling, .request = plain("next"), .sentence = busy});
        add("pickup during a draw", {.raffle = true, .prepare = rolling, .request = plain("pickup"), .sentence = busy});
        add("draw during a draw", {.raffle = true, .prepare = rolling, .request = plain("draw"), .sentence = busy});
        add("list during a draw", {.raffle = true, .prepare = rolling, .request = plain("list", "album", 30)});
        add("black during a draw",
            {.raffle = true, .prepare = rolling, .request = plain("black"), .effect = [](PhoneRig& rig) {
                 return rig.desk().isBlackedOut();
             }});
        // Two things must hold: the screen shows the result, and the round has been entered in the
        // raffle's records.
        add("reveal during a draw",
            {.raffle = true, .prepare = rolling, .request = plain("reveal"), .effect = [](PhoneRig& rig) {
                 return rig.desk().raffleShow()->phase == RaffleShow::Phase::result &&
                        rig.r.raffle().rounds.size() == 1;
             }});
        // With no draw rolling, "reveal" is treated as an unknown action and not as a failed
        // reveal.
        add("reveal without a draw", {.raffle = true, .request = plain("reveal"), .sentence = "未知操作"});
        add("reveal that fails", {.raffle = true,
                                  .prepare =
                                      [](PhoneRig& rig) {
                                          rig.desk().presentRaffle(true);
                                          // Blocked only after the draw is rolling, so that the
                                          // failure falls on the reveal. The round cannot be
                                          // recorded, and the draw must go on rolling instead of
                                          // showing a result that was never saved.
                                          rig.r.blockJournal();
                                      },
                                  .request = plain("reveal"),
                                  .sentence = "未能揭晓，请在电脑核对存档",
                                  .effect = [](PhoneRig& rig) { return rig.desk().isDrawing(); }});

        // Standby.
        add("queue of a listed photo", {.request = [](PhoneRig& rig) { return command("queue", listedPhoto(rig)); },
                                        .effect =
                                            [](PhoneRig& rig) {
                                                return rig.desk().staged() &&
                                                       rig.desk().staged()->clip.title() == QStringLiteral("誓词");
                                            }});
        // The second photo is added after the page went out. Its token is well formed and its clip
        // is in the project, but the phone never saw it listed, so it is refused.
        add("queue of an unlisted photo", {.request =
                                               [](PhoneRig& rig) {
                                                   listedPhoto(rig);
                                                   return command("queue", "c" + id(rig.add("新.jpg").id));
                                               },
                                           .sentence = "分区已变化，请重选"});
        // An overlong token that begins with the same letter as a real one. It must end in the
        // ordinary refusal.
        add("queue of 4000 characters", {.request =
                                             [](PhoneRig& rig) {
                                                 listedPhoto(rig);
                                                 return command("queue", QString(4000, QLatin1Char('c')));
                                             },
                                         .sentence = "分区已变化，请重选"});
        add("queue without a token", {.request = plain("queue"), .sentence = "分区已变化，请重选"});
        // The token is on the page sent, so the check on the list passes; the clip itself is what
        // cannot be staged. Hence the different sentence, which sends the user to the computer to
        // check the material.
        add("queue of a listed placeholder",
            {.request = [](PhoneRig& rig) { return command("queue", listedPhoto(rig, true)); },
             .sentence = "请在电脑检查素材或确认网页"});
        // The pairing is dropped before the page is built, so the token is still a listed one and
        // the refusal comes from the later check, not from the list.
        add("queue outside the paired project", {.request =
                                                     [](PhoneRig& rig) {
                                                         rig.remote.projectID.reset();
                                                         return command("queue", listedPhoto(rig));
                                                     },
                                                 .sentence = "请在电脑检查素材或确认网页"});
        // A web page is staged and opened for inspection in one step. The inspection must carry
        // the same id as the standby and count as the phone's own preview, as opposed to a check
        // opened at the desk.
        add("queue of a web page opens the phone's preview",
            {.request = [](PhoneRig& rig) { return command("queue", listedSite(rig)); },
             .effect =
                 [](PhoneRig& rig) {
                     const std::optional<Target>& open = rig.desk().inspection();
                     return rig.desk().staged() && open && open->id == rig.desk().staged()->id &&
                            rig.remote.isPhonePreview(*open) && rig.remote.preview();
                 }});
        // The second photo is added after the live one and therefore follows it in the project.
        // "next" stages it and does not cut to it.
        add("next after the live photo", {.request =
                                              [](PhoneRig& rig) {
                                                  timedPhoto(rig);
                                                  rig.add("敬酒.jpg");
                                                  return command("next");
                                              },
                                          .effect =
                                              [](PhoneRig& rig) {
                                                  return rig.desk().staged() &&
                                                         rig.desk().staged()->clip.title() == QStringLiteral("敬酒");
                                              }});
        // "next" is counted from the live clip, so with nothing live there is no clip to stage.
        add("next with nothing live", {.request = plain("next"), .sentence = "请在电脑检查素材或确认网页"});
        add("cancel of the standby", {.prepare = [](PhoneRig& rig) { stagePhoto(rig); },
                                      .request = plain("cancel"),
                                      .effect = [](PhoneRig& rig) { return !rig.desk().staged(); }});
        // Not an error: the state asked for is already there, so no sentence comes back.
        add("cancel with nothing staged", {.request = plain("cancel")});

        // The cut.
        add("take of the standby",
            {.request = [](PhoneRig& rig) { return command("take", id(stagePhoto(rig).id)); },
             .effect = [](PhoneRig& rig) { return rig.desk().taking() || rig.desk().liveID().has_value(); }});
        // The phone names the standby it saw. A cut to something else than the user was looking at
        // is refused, here with a random id.
        add("take naming another standby", {.request =
                                                [](PhoneRig& rig) {
                                                    stagePhoto(rig);
                                                    return command("take", id(QUuid::createUuid()));
                                                },
                                            .sentence = "待播已变化，请重新选取"});
        // The id was right a moment ago, but the standby is gone when the command runs.
        add("take of a cleared standby", {.request =
                                              [](PhoneRig& rig) {
                                                  const Target staged = stagePhoto(rig);
                                                  rig.desk().staged = std::nullopt;
                                                  return command("take", id(staged.id));
                                              },
                                          .sentence = "待播已变化，请重新选取"});
        // The id sent is exactly the staged one, so only the project differs. A matching id alone
        // is not enough; the standby must also belong to the project that is open.
        add("take of another project's standby", {.request =
                                                      [](PhoneRig& rig) {
                                                          Target staged = stagePhoto(rig);
                                                          staged.project = QUuid::createUuid();
                                                          rig.desk().staged = staged;
                                                          return command("take", id(staged.id));
                                                      },
                                                  .sentence = "待播已变化，请重新选取"});
        // A web page does not go straight to the screen. "take" opens the inspection and the
        // phone's preview, and the remote then reports that a separate web take is still needed.
        add("take of a staged web page", {.request =
                                              [](PhoneRig& rig) {
                                                  listedSite(rig);
                                                  const Clip site = rig.desk().project().clips.last();
                                                  const Target staged{.project = rig.desk().project().id, .clip = site};
                                                  rig.desk().staged = staged;
                                                  return command("take", id(staged.id));
                                              },
                                          .effect =
                                              [](PhoneRig& rig) {
                                                  return rig.desk().inspection() && rig.remote.preview() &&
                                                         rig.remote.needsWebTake();
                                              }});

        add("take of a staged web page whose address changed since",
            {.request =
                 [](PhoneRig& rig) {
                     listedSite(rig);
                     Clip site = rig.desk().project().clips.last();
                     const Target staged{.project = rig.desk().project().id, .clip = site};
                     rig.desk().staged = staged;
                     // The staged target keeps its own copy of the clip with the old address,
                     // while update() gives the project's clip the new one. "take" has to notice
                     // the difference; otherwise the phone would open a page other than the one
                     // that was chosen. Neither the inspection nor the preview may open.
                     site.url = QUrl("https://album.example.com/");
                     rig.desk().update(site, rig.desk().project().id);
                     return command("take", id(staged.id));
                 },
             .sentence = "网页已变化，请重新选择",
             .effect = [](PhoneRig& rig) { return !rig.desk().inspection() && !rig.remote.preview(); }});

        // Home.
        add("home to a photo", {.prepare = [](PhoneRig& rig) { rig.desk().setHome(rig.add("主画面.jpg")); },
                                .request = plain("home"),
                                .effect = [](PhoneRig& rig) { return rig.desk().taking(); }});
        // A video is not accepted as home from the phone and gets the same sentence as having no
        // home at all.
        add("home to a video", {.prepare = [](PhoneRig& rig) { rig.desk().setHome(rig.add("主画面.mp4")); },
                                .request = plain("home"),
                                .sentence = "请先在电脑设置主画面"});
        add("home without one", {.request = plain("home"), .sentence = "请先在电脑设置主画面"});

        // The transport.
        add("pause a timed photo", {.prepare = [](PhoneRig& rig) { timedPhoto(rig); },
                                    .request = plain("pause"),
                                    .effect = [](PhoneRig& rig) { return rig.desk().paused(); }});
        // toggle() pauses the playing photo first. "pause" must then leave it paused: the phone's
        // commands name the state wanted, and passing them on as a plain toggle would start it
        // again.
        add("pause while paused", {.prepare =
                                       [](PhoneRig& rig) {
                                           timedPhoto(rig);
                                           rig.desk().toggle();
                                       },
                                   .request = plain("pause"),
                                   .effect = [](PhoneRig& rig) { return rig.desk().paused(); }});
        add("play while playing", {.prepare = [](PhoneRig& rig) { timedPhoto(rig); },
                                   .request = plain("play"),
                                   .effect = [](PhoneRig& rig) { return !rig.desk().paused(); }});
        // The counterpart of the row above it: here the state does have to change, so "play"
        // cannot be a mere no-op either.
        add("play while paused", {.prepare =
                                      [](PhoneRig& rig) {
                                          timedPhoto(rig);
                                          rig.desk().toggle();
                                      },
                                  .request = plain("play"),
                                  .effect = [](PhoneRig& rig) { return !rig.desk().paused(); }});
        add("play with nothing playable", {.request = plain("play"), .sentence = "请在电脑确认播放与声音输出"});
        // The photo could be restarted, so the running sound check alone causes the refusal. A
        // sound hold does the same to "play" in the next row.
        add("restart during a sound check", {.prepare =
                                                 [](PhoneRig& rig) {
                                                     timedPhoto(rig);
                                                     rig.desk().checkingSound = true;
                                                 },
                                             .request = plain("restart"),
                                             .sentence = "请在电脑确认播放与声音输出"});
        add("play under a sound hold", {.prepare =
                                            [](PhoneRig& rig) {
                                                timedPhoto(rig);
                                                rig.desk().soundHold = QString("声音输出待确认，播放位置已保留。");
                                            },
                                        .request = plain("play"),
                                        .sentence = "请在电脑确认播放与声音输出"});

        // Slides and the album.
        add("forward a slide", {.prepare = [](PhoneRig& rig) { slidesAt(rig, 0, 1); },
                                .request = plain("forward"),
                                .effect = [](PhoneRig& rig) { return rig.desk().interaction()->targetIndex() == 1; }});
        add("prev at the first slide", {.prepare = [](PhoneRig& rig) { slidesAt(rig, 0); },
                                        .request = plain("prev"),
                                        .sentence = "正在翻页或已到边界"});
        // Index 2 is the last of three pages. The turn there had no delay, so it is the end of the
        // deck that refuses, not a turn still running; both cases share one sentence.
        add("forward at the last slide", {.prepare = [](PhoneRig& rig) { slidesAt(rig, 2); },
                                          .request = plain("forward"),
                                          .sentence = "正在翻页或已到边界"});
        // The deck is on its way to page 1. The target must stay 1: a second "forward" is refused
        // and not queued up, which would have made it 2.
        add("forward during a turn",
            {.prepare = [](PhoneRig& rig) { slidesAt(rig, 1, 1); },
             .request = plain("forward"),
             .sentence = "正在翻页或已到边界",
             .effect = [](PhoneRig& rig) { return rig.desk().interaction()->targetIndex() == 1; }});
        add("forward without slides or album", {.request = plain("forward"), .sentence = "请先播放婚纱照或 PPT"});
        // Without slides, "forward" falls to the album. It needs both a live album photo and a
        // running album, and it moves on by preparing a cut to the next photo.
        add("forward in the album", {.prepare =
                                         [](PhoneRig& rig) {
                                             const Clip first = rig.add("海边.jpg", Shelf::album);
                                             rig.add("山顶.jpg", Shelf::album);
                                             makeLive(rig.desk(), first);
                                             rig.desk().albumRunning = true;
                                         },
                                     .request = plain("forward"),
                                     .effect = [](PhoneRig& rig) { return rig.desk().taking(); }});

        // Taps and buttons on the slide.
        add("slideTap without slides",
            {.request = [](PhoneRig&) { return tap(0.5, 0.5); }, .sentence = "画面已变，请等新画面"});
        const auto atRest = [](PhoneRig& rig) { slidesAt(rig, 0); };
        // A finite number far outside the picture. Missing coordinates, coordinates out of range
        // and unknown pictures all get the one sentence that asks the phone to wait for a new
        // picture.
        add("slideTap at x 1e308", {.prepare = atRest,
                                    .request = [](PhoneRig&) { return tap(1e308, 0.5); },
                                    .sentence = "画面已变，请等新画面"});
        // Just past the edge, so a check that rounds or allows a tolerance would be caught.
        add("slideTap at y 1.0000001", {.prepare = atRest,
                                        .request = [](PhoneRig&) { return tap(0.5, 1.0000001); },
                                        .sentence = "画面已变，请等新画面"});
        // Negative zero compares equal to 0, so it is not below the range; the row's name puts the
        // refusal down to the picture, which was never sent.
        add("slideTap at x -0.0 on a picture not sent", {.prepare = atRest,
                                                         .request = [](PhoneRig&) { return tap(-0.0, 0.5); },
                                                         .sentence = "画面已变，请等新画面"});
        add("slideTap without y", {.prepare = atRest,
                                   .request = [](PhoneRig&) { return tap(0.5, std::nullopt); },
                                   .sentence = "画面已变，请等新画面"});
        add("slideTap during a turn", {.prepare = [](PhoneRig& rig) { slidesAt(rig, 1, 1); },
                                       .request = [](PhoneRig&) { return tap(0.5, 0.5); },
                                       .sentence = "画面已变，请等新画面"});
        // The n of "button" is the index of a button on the current page. In this deck button 0
        // jumps to page index 2 and button 1 starts a wheel.
        add("button of a jump", {.prepare = [](PhoneRig& rig) { deckWithButtons(rig); },
                                 .request = plain("button", std::nullopt, 0),
                                 .effect = [](PhoneRig& rig) { return rig.desk().interaction()->targetIndex() == 2; }});
        // A spinning wheel has no end of its own, so the deck reports itself busy until infinity.
        // That is how the rows tell spinning from stopped.
        add("button that starts the wheel",
            {.prepare = [](PhoneRig& rig) { deckWithButtons(rig); },
             .request = plain("button", std::nullopt, 1),
             .effect = [](PhoneRig& rig) { return std::isinf(rig.desk().interaction()->busyUntil()); }});
        // The wheel is started directly on the deck, so the row tests only the stop. An n of -1
        // stands for stopping the wheel and is no button index. Afterwards busyUntil() is finite
        // again.
        add("button -1 stops the wheel",
            {.prepare = [](PhoneRig& rig) { deckWithButtons(rig)->remoteButton(1); },
             .request = plain("button", std::nullopt, -1),
             .effect = [](PhoneRig& rig) { return std::isfinite(rig.desk().interaction()->busyUntil()); }});
        // The same index 0 that works on a deck at rest is refused here: while the wheel spins,
        // the page's other buttons are out of use.
        add("button of a jump while the wheel spins",
            {.prepare = [](PhoneRig& rig) { deckWithButtons(rig)->remoteButton(1); },
             .request = plain("button", std::nullopt, 0),
             .sentence = "本页按钮已变化"});
        add("slideTap on a button of a picture not sent", {.prepare = [](PhoneRig& rig) { deckWithButtons(rig); },
                                                           .request = [](PhoneRig&) { return tap(0.6, 0.3); },
                                                           .sentence = "画面已变，请等新画面"});
        add("button without slides", {.request = plain("button", std::nullopt, 0), .sentence = "本页按钮已变化"});
        add("button of a page without buttons",
            {.prepare = atRest, .request = plain("button", std::nullopt, 0), .sentence = "本页按钮已变化"});
        add("button -1 while no wheel spins",
            {.prepare = atRest, .request = plain("button"), .sentence = "本页按钮已变化"});
        // 2 to the power 40 does not fit a 32-bit int. Cut down to its low 32 bits it would become
        // 0, an ordinary button index, so the range has to be checked before any narrowing.
        add("button past int", {.prepare = atRest,
                                .request = plain("button", std::nullopt, qint64(1) << 40),
                                .sentence = "本页按钮已变化"});
        add("button during a turn", {.prepare = [](PhoneRig& rig) { slidesAt(rig, 1, 1); },
                                     .request = plain("button", std::nullopt, 0),
                                     .sentence = "本页按钮已变化"});

        // The raffle.
        add("ready", {.raffle = true, .request = plain("ready"), .effect = [](PhoneRig& rig) {
                          return rig.desk().raffleShow() && rig.desk().raffleShow()->phase == RaffleShow::Phase::ready;
                      }});
        add("ready without a raffle", {.request = plain("ready"), .sentence = "请先在电脑设置抽奖"});
        // A draw can start only from the ready screen, which prepare puts up. The rows that follow
        // each spoil one part of that: no screen, a black-out, another award's label, or a result
        // still showing.
        add("draw from the ready screen", {.raffle = true,
                                           .prepare = [](PhoneRig& rig) { rig.desk().presentRaffle(false); },
                                           .request = plain("draw"),
                                           .effect = [](PhoneRig& rig) { return rig.desk().isDrawing(); }});
        add("draw without the ready screen",
            {.raffle = true, .request = plain("draw"), .sentence = "请核对奖项和黑屏状态"});
        add("draw while blacked out", {.raffle = true,
                                       .prepare =
                                           [](PhoneRig& rig) {
                                               rig.desk().presentRaffle(false);
                                               rig.desk().isBlackedOut = true;
                                           },
                                       .request = plain("draw"),
                                       .sentence = "请核对奖项和黑屏状态"});
        add("draw for another award",
            {.raffle = true,
             .prepare =
                 [](PhoneRig& rig) {
                     rig.desk().presentRaffle(false);
                     // Changes only the label on the guest screen, so it no longer agrees with the
                     // raffle's current award. The draw is refused, since guests would be reading
                     // the name of another prize.
                     rig.desk().raffleShow.modify([](std::optional<RaffleShow>& show) { show->label = "特等奖"; });
                 },
             .request = plain("draw"),
             .sentence = "请核对奖项和黑屏状态"});
        add("draw from the result screen", {.raffle = true,
                                            .prepare = [](PhoneRig& rig) { revealedRound(rig); },
                                            .request = plain("draw"),
                                            .sentence = "请核对奖项和黑屏状态"});
        add("draw that cannot start", {.raffle = true,
                                       .prepare =
                                           [](PhoneRig& rig) {
                                               // With the tickets gone the ready screen still comes
                                               // up, so the checks on the screen pass and the
                                               // failure comes from starting the draw itself. That
                                               // is why the sentence differs from the rows above.
                                               rig.desk().updateRaffle([](Raffle& raffle) { raffle.tickets.clear(); });
                                               rig.desk().presentRaffle(false);
                                           },
                                       .request = plain("draw"),
                                       .sentence = "未开始，请在电脑核对奖品和号码"});
        add("pickup of a winner", {.raffle = true,
                                   .prepare = [](PhoneRig& rig) { revealedRound(rig); },
                                   .request = [](PhoneRig& rig) { return pickupOf(rig, 1); },
                                   .effect =
                                       [](PhoneRig& rig) {
                                           const RaffleShow& show = *rig.desk().raffleShow();
                                           // Position 1 is the second winner. The receipt labels
                                           // are keyed by the ticket number, so the position is
                                           // first turned into a number.
                                           return show.receiptLabels.value(show.numbers[1]) == QStringLiteral("已领取");
                                       }});
        add("pickup without n", {.raffle = true,
                                 .prepare = [](PhoneRig& rig) { revealedRound(rig); },
                                 .request = [](PhoneRig& rig) { return pickupOf(rig, std::nullopt); },
                                 .sentence = "领取记录已变化"});
        // Three winners have positions 0 to 2, so 3 is the first one past the end.
        add("pickup past the winners", {.raffle = true,
                                        .prepare = [](PhoneRig& rig) { revealedRound(rig); },
                                        .request = [](PhoneRig& rig) { return pickupOf(rig, 3); },
                                        .sentence = "领取记录已变化"});
        // The first winner's prize was already marked at the desk. The phone's pickup is refused:
        // it neither repeats the mark nor takes it back.
        add("pickup of a collected prize", {.raffle = true,
                                            .prepare =
                                                [](PhoneRig& rig) {
                                                    const QUuid round = revealedRound(rig);
                                                    rig.desk().markPickup(round, rig.desk().raffleShow()->numbers[0],
                                                                          true);
                                                },
                                            .request = [](PhoneRig& rig) { return pickupOf(rig, 0); },
                                            .sentence = "领取记录已变化"});
        // The position is valid but the round is not the one on the screen, so the pickup must not
        // be booked on the round that happens to be showing.
        add("pickup of another round",
            {.raffle = true,
             .prepare = [](PhoneRig& rig) { revealedRound(rig); },
             .request = [](PhoneRig&) { return command("pickup", id(QUuid::createUuid()), 0); },
             .sentence = "领取记录已变化"});
    }

    // Every row: the sentence, and a refusal changes nothing of what the phone's stamp covers.
    void commands() {
        QFETCH(Case, row);
        // A new rig for each row, so nothing carries over from the row before.
        PhoneRig rig(row.raffle);
        row.prepare(rig);
        const Request request = row.request(rig);
        // Recorded only after prepare and request have run, because some requests list or stage
        // clips while they are being built. Taken earlier, the stamp would be stale for a reason
        // the row does not mean to test.
        rig.remote.contexts.insert(QStringLiteral("s"), rig.remote.context());
        row.afterStamp(rig);
        // Taken after afterStamp, so that the row's own change is not mistaken for something the
        // command did.
        const QString before = rig.remote.context();
        const QString category = rig.remote.category;
        const int offset = rig.remote.offset;
        const QUuid generation = rig.remote.generation;

        // No value from execute() means the command was accepted; value_or() turns that into the
        // empty sentence such rows carry.
        QCOMPARE(rig.remote.execute(request).value_or(QString()), row.sentence);
        QVERIFY(row.effect(rig));
        QCOMPARE(rig.remote.generation, generation);  // renewed by the channel, not here
        if (!row.sentence.isEmpty()) {
            // The page is compared apart from the context, because a new category or offset does
            // not make a stamp stale and the context alone would not give it away.
            QCOMPARE(rig.remote.context(), before);
            QCOMPARE(rig.remote.category, category);
            QCOMPARE(rig.remote.offset, offset);
        }
    }

    // "list" at 1000000 brings the last page of the running order in the next state message.
    void listPastTheEndShowsTheLastPage() {
        PhoneRig rig;
        QList<Cue> cues;
        // 45 cues named 0 to 44, enough to need more than one page.
        for (int n = 0; n < 45; ++n) cues << Cue{.name = QString::number(n)};
        rig.desk().saveCues(cues);
        rig.remote.state(QStringLiteral("first"));
        rig.remote.contexts.insert(QStringLiteral("s"), rig.remote.context());
        QVERIFY(!rig.remote.execute(command("list", "flow", 1000000)));
        // The offset of 1000000 is pulled back to 30, where the last page starts. Cues 30 to 44
        // remain, which makes the 15 rows checked below.
        const QJsonObject list = rig.remote.state(QStringLiteral("next")).value("list").toObject();
        QCOMPARE(list.value("start").toInt(), 30);
        QCOMPARE(list.value("rows").toArray().size(), 15);
        QVERIFY(rig.remote.allowed.isEmpty());  // cues without material offer nothing
    }

    // A restart that finds the sound output changed holds the video: the phone is told to look at the desk.
    void restartThatHoldsTheSound() {
        // Declared before the rig, so it is destroyed after it and the film does not vanish while
        // the rig may still be using it.
        QTemporaryDir media;
        QVERIFY(makeMovie(media.filePath("sound.mp4"), "green", 2, true));
        PhoneRig rig;
        const Clip film = rig.rig().add(Clip{.url = QUrl::fromLocalFile(media.filePath("sound.mp4"))});
        rig.desk().play(film, rig.desk().project().id);
        // Loading a real film takes time, so this waits up to ten seconds. The clip must be live
        // and also playing before the route is swapped, or the restart would not meet a film in
        // progress.
        QTRY_VERIFY_WITH_TIMEOUT(rig.desk().liveID() == film.id && rig.rig().livePlaying(), 10000);
        // Swapped behind the desk's back while the film plays, so it is the restart that discovers
        // the new output.
        rig.rig().sound->route = SoundRoute{QAudioDevice(), "hdmi_out", std::nullopt, "HdmiOut"};
        rig.remote.contexts.insert(QStringLiteral("s"), rig.remote.context());
        // The sentence differs from the table's refusals of "restart". There a known sound check
        // blocks the command, while here the command runs and itself ends in a hold, which the
        // next line checks.
        QCOMPARE(rig.remote.execute(command("restart")), std::optional(QStringLiteral("请在电脑确认声音输出")));
        QVERIFY(rig.desk().soundHold().has_value());
    }

    // Through the real relay: every executed command but "list" makes the stamps before it stale,
    // "list" included; "list" itself leaves the generation.
    void executedCommandsMakeOlderStampsStale() {
        RelayProcess relay;
        // Port 0 means the relay did not start, and the rest of the test would only fail with less
        // telling messages.
        QVERIFY(relay.port() != 0);
        PairedDesk desk(relay);
        QVERIFY(desk.goLive());
        // Kept on purpose and sent three times: with the first "list", with the unknown action
        // after it, and with the second "list", which must find it stale.
        const QString first = desk.phone->latestStamp();
        const QUuid generation = desk.remote.generation;
        QJsonObject state = desk.command(6, first, "list", {{"id", "album"}, {"n", 0}});
        QVERIFY(!state.contains("error"));
        QCOMPARE(desk.remote.generation, generation);
        QCOMPARE(state.value("list").toObject().value("category").toString(), QStringLiteral("album"));
        state = desk.command(7, first, "Black");  // the stamp still matches after a list
        QCOMPARE(state.value("error").toString(), QStringLiteral("未知操作"));
        // A command need not succeed to renew the generation. Even an unknown action does so once
        // its stamp has been accepted.
        QVERIFY(desk.remote.generation != generation);
        state = desk.command(8, first, "list", {{"id", "flow"}, {"n", 0}});
        QCOMPARE(state.value("error").toString(), stale);
        // The refused "list" asked for "flow", so the page must still be the one chosen by the
        // first "list".
        QCOMPARE(desk.remote.category, QStringLiteral("album"));
        // The state that carried the refusal also brings a current stamp. The phone can therefore
        // go on at once with the next command, without waiting for another message.
        state = desk.command(9, state.value("stamp").toString(), "black");
        QVERIFY(!state.contains("error"));
        QVERIFY(state.value("black").toBool());
    }
};

// Runs the tests on a QCoreApplication, with no GUI application object. The moc output is included
// below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(PhoneCommandsTest)
#include "tst_phone_commands.moc"
