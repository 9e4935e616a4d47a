// The phone's commands: each runs only on the state the phone saw, and answers with a sentence
// when nothing happened. A controller operation that refuses says why in the desk's own message;
// the phone learns the outcome from the next state messages.
#include "remote/PhoneRemote.h"

#include "controller/Desk.h"
#include "library/Kind.h"
#include "remote/UuidText.h"

#include <limits>

namespace {

// Keeps the offset well inside `int`, so the narrowing in list() loses nothing.
constexpr int maxListOffset = 1000000;

const QString staleState = QStringLiteral("电脑状态已变化，请核对后再操作");
const QString busyDesk = QStringLiteral("请先处理电脑端的操作");
const QString unknownAction = QStringLiteral("未知操作");

// Wraps a sentence as a command's failure; an empty optional means the command was carried out.
std::optional<QString> refused(const char* sentence) {
    return QString::fromUtf8(sentence);
}

// False while a page turn is still under way, when the current slide is not yet the one aimed at.
bool settled(const SlidePlayback& slides) {
    return slides.index() == slides.targetIndex();
}

// Both ends count as inside. An absent value fails, and so does NaN, since its comparisons are
// false.
bool inUnitRange(const std::optional<double>& value) {
    return value && *value >= 0 && *value <= 1;
}

}  // namespace

// Checks in three stages: the state must be the one the phone saw, then come the commands allowed
// at a busy desk, then the rest. A new command's place decides whether it can run during a draw or
// a take.
std::optional<QString> PhoneRemote::execute(const Request& request) {
    const Project project = model.project();
    // `contexts` keeps the fingerprint recorded for each stamp. If the desk has changed since that
    // message, the two differ and nothing is done.
    const auto recorded = contexts.constFind(request.stamp);
    if (recorded == contexts.constEnd() || *recorded != context()) return staleState;

    const QString& action = request.action;
    if (action == QLatin1String("list")) return list(request);
    if (action == QLatin1String("black") || action == QLatin1String("show")) {
        model.isBlackedOut = action == QLatin1String("black");
        return std::nullopt;
    }
    // Without a draw running, this falls through and ends as busy or unknown.
    if (action == QLatin1String("reveal") && model.isDrawing()) {
        model.revealRaffle();
        return model.isDrawing() ? refused("未能揭晓，请在电脑核对存档") : std::nullopt;
    }
    // An open inspection blocks the phone unless it is the phone's own preview.
    if (model.isDrawing() || model.taking() || model.preparingScreen() ||
        (model.inspection().has_value() && !preview()) || model.disconnected() || model.progressNote().has_value())
        return busyDesk;

    if (action == QLatin1String("queue")) {
        const QString token = request.id.value_or(QString());
        // Only tokens in `allowed` pass, and clearLink() empties that set, so a choice made on an
        // earlier link is refused.
        if (!allowed.contains(token)) return refused("分区已变化，请重选");
        return queue(target(token));
    }
    // May yield no target; queue() turns that into its refusal.
    if (action == QLatin1String("next")) return queue(model.nextTarget(1));
    if (action == QLatin1String("cancel")) return cancel(project);
    if (action == QLatin1String("take")) return take(request, project);
    if (action == QLatin1String("home")) return home(project);
    if (action == QLatin1String("pause") || action == QLatin1String("play") || action == QLatin1String("restart"))
        return playback(action);
    if (action == QLatin1String("prev")) return step(-1);
    if (action == QLatin1String("forward")) return step(1);
    if (action == QLatin1String("slideTap")) return slideTap(request);
    if (action == QLatin1String("button")) return button(request);
    if (action == QLatin1String("ready")) {
        if (!project.raffle) return refused("请先在电脑设置抽奖");
        // `false` presents the raffle without drawing; draw() passes `true`.
        model.presentRaffle(false, DrawRequest());
        return std::nullopt;
    }
    if (action == QLatin1String("draw")) return draw(project);
    if (action == QLatin1String("pickup")) return pickup(request, project);
    return unknownAction;
}

// Both values are checked before either is stored, so a refused request leaves the current page
// alone. An offset past the end is accepted; with 45 rows, ListWindow::of() turns 90 into 30.
std::optional<QString> PhoneRemote::list(const Request& request) {
    const QString id = request.id.value_or(QString());
    const qint64 n = request.n.value_or(-1);
    const bool known = id == QLatin1String("flow") || shelfFromRawValue(id).has_value();
    if (!known || n < 0 || n > maxListOffset) return refused("分区无效");
    category = id;
    offset = int(n);
    // Forgetting the last list makes the next state message carry the page again.
    lastList.clear();
    return std::nullopt;
}

// Undoes whichever comes first: the phone's preview, then the page for which needsWebTake() holds,
// by going to the home picture, and otherwise the standby target with its warm-up.
std::optional<QString> PhoneRemote::cancel(const Project& project) {
    if (preview()) {
        dismissPreview();
        revokeWeb();
    } else if (needsWebTake()) {
        model.goHome(project);
    } else {
        model.staged = std::nullopt;
        model.warmTask.cancel();
    }
    return std::nullopt;
}

// Reached only while needsWebTake() is false; otherwise phoneMessage() hands the take to
// confirmWeb(). The id must match the target on standby now, so a late press cannot put a
// different item on air.
std::optional<QString> PhoneRemote::take(const Request& request, const Project& project) {
    const std::optional<Target> staged = model.staged();
    if (!staged || staged->project != project.id || !usable(*staged) ||
        uuidText(staged->id) != request.id.value_or(QString()))
        return refused("待播已变化，请重新选取");
    // A web target opens as a preview first instead of going straight on air.
    if (staged->clip.shelf() == Shelf::web) return previewWeb(*staged);
    model.take(*staged);
    return std::nullopt;
}

// Accepts only an image outside the web shelf, and closes the preview only once that is
// established.
std::optional<QString> PhoneRemote::home(const Project& project) {
    const std::optional<Clip> home = project.home();
    if (!home || home->shelf() == Shelf::web || kind(home->url) != Kind::image) return refused("请先在电脑设置主画面");
    dismissPreview();
    model.goHome(project);
    return std::nullopt;
}

std::optional<QString> PhoneRemote::playback(const QString& action) {
    const bool playable = model.timedImage() || model.player.currentItem() != 0;
    if (!playable || model.soundHold().has_value() || model.checkingSound())
        return refused("请在电脑确认播放与声音输出");
    const bool stopped = model.paused() || model.ended();
    if (action == QLatin1String("restart"))
        model.restart();
    else if ((action == QLatin1String("play")) == stopped)
        model.toggle();
    // Asked again because restarting or toggling can itself bring up a sound hold.
    if (model.soundHold().has_value()) return refused("请在电脑确认声音输出");
    return std::nullopt;
}

// An interactive slide show takes precedence over an album. A step during a page turn is refused,
// not saved up.
std::optional<QString> PhoneRemote::step(int offset) {
    if (const std::shared_ptr<SlidePlayback> slides = model.interaction()) {
        if (!settled(*slides) || !slides->go(slides->index() + offset)) return refused("正在翻页或已到边界");
        return std::nullopt;
    }
    if (!model.albumRunning()) return refused("请先播放婚纱照或 PPT");
    model.stepAlbum(offset);
    return std::nullopt;
}

std::optional<QString> PhoneRemote::slideTap(const Request& request) {
    const std::shared_ptr<SlidePlayback> slides = model.interaction();
    // The coordinates are fractions of the picture and are read below only because this check
    // proved them present. The id must name a picture of the slide now shown.
    if (!slides || !settled(*slides) || !inUnitRange(request.x) || !inUnitRange(request.y) ||
        !showsSlidePicture(request.id.value_or(QString())))
        return refused("画面已变，请等新画面");
    if (!slides->phoneTap(QPointF(*request.x, *request.y))) return refused("这里没有可用按钮，可打开热点提示");
    return std::nullopt;
}

std::optional<QString> PhoneRemote::button(const Request& request) {
    const std::shared_ptr<SlidePlayback> slides = model.interaction();
    const qint64 n = request.n.value_or(-1);
    // Checked before narrowing: 4294967296 would otherwise turn into button 0.
    const bool fits = n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
    if (!slides || !settled(*slides) || !fits || !slides->remoteButton(int(n))) return refused("本页按钮已变化");
    return std::nullopt;
}

std::optional<QString> PhoneRemote::draw(const Project& project) {
    const std::optional<RaffleShow> show = model.raffleShow();
    // The prize on screen must still be the project's current one, and the screen must not be
    // blacked out.
    if (!show || show->phase != RaffleShow::Phase::ready || show->project != project.id || !project.raffle ||
        project.raffle->label() != show->label || model.isBlackedOut())
        return refused("请核对奖项和黑屏状态");
    model.presentRaffle(true, DrawRequest());
    // presentRaffle() gives no result here, so whether a draw is running afterwards tells if it
    // started.
    if (!model.isDrawing()) return refused("未开始，请在电脑核对奖品和号码");
    return std::nullopt;
}

// Marks one winning number as collected. The round, the position, the receipt label and the
// project's own record must all agree first, so a second press on the same number is refused.
std::optional<QString> PhoneRemote::pickup(const Request& request, const Project& project) {
    const auto changed = refused("领取记录已变化");
    const std::optional<RaffleShow> show = model.raffleShow();
    if (!show || show->phase != RaffleShow::Phase::result || !show->roundID ||
        uuidText(*show->roundID) != request.id.value_or(QString()))
        return changed;
    // An absent or negative index fails as a huge unsigned one.
    const quint64 index = quint64(request.n.value_or(-1));
    if (index >= quint64(show->numbers.size())) return changed;
    const QString ticket = show->numbers[qsizetype(index)];
    if (show->receiptLabels.value(ticket) != QStringLiteral("未领取") || !project.raffle) return changed;
    const auto round = std::find_if(project.raffle->rounds.begin(), project.raffle->rounds.end(),
                                    [&](const DrawRound& candidate) { return candidate.id == *show->roundID; });
    if (round == project.raffle->rounds.end() || !project.raffle->active(*round).contains(ticket)) return changed;
    model.markPickup(*show->roundID, ticket, true);
    return std::nullopt;
}
