/*
 * Holds the designer's drafts and photo, and emits changed() when a setter really alters them, so
 * several views can draw from one state. During a drag or typing run the setters touch the draft
 * alone; the commit methods then write to the Desk. The Desk must outlive this object, since the
 * destructor may still store a title.
 */
#include "raffle_panel/LookState.h"

#include "controller/Desk.h"

namespace {

// The design copy covers twice the largest design canvas (622 x 350), so a
// zoomed photo stays sharp on the enlarged canvas.
const QSize designCover(1244, 700);

QImage designCopy(const QImage& photo) {
    if (photo.isNull()) return {};
    const QSize target = photo.size().scaled(designCover, Qt::KeepAspectRatioByExpanding);
    if (target.width() >= photo.width()) return photo;
    // A fast halving first keeps the smooth pass short on a 24 MP photo.
    const QImage coarse = photo.width() > 2 * target.width()
                              ? photo.scaled(target * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                              : photo;
    return coarse.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

LookState::LookState(Desk& desk, QObject* parent) : QObject(parent), desk_(desk), project_(desk.project().id) {
    draft_.previewTime = desk.clock().now();
}

LookState::~LookState() {
    // This calls storeTitle() and not commitTitle(), so no changed() goes out from a
    // half-destroyed object.
    if (draft_.draftTitle) storeTitle(*draft_.draftTitle);
}

void LookState::setPreview(const QImage& photo) {
    // Equal cache keys mean the same pixel data, so setting the same photo again costs neither a
    // rescale nor a redraw.
    if (photo.cacheKey() == preview_.cacheKey() && photo.isNull() == preview_.isNull()) return;
    preview_ = photo;
    designPhoto_ = designCopy(photo);
    emit changed();
}

RaffleShow LookState::designShow() const {
    // The leading :: picks the free function; without it the lookup would stop at this member,
    // which takes no arguments.
    return ::designShow(desk_.project(), designPhoto_, draft_);
}

RaffleTextStyle LookState::currentStyle() const {
    if (draft_.draftStyle) return *draft_.draftStyle;
    return storedStyle(desk_.project().raffle.value_or(Raffle()), draft_.textPart);
}

void LookState::setTextPart(RaffleTextPart part) {
    if (part == draft_.textPart) return;
    draft_.textPart = part;
    // Layer and phase change before the single changed(), so a listener does not see the new layer
    // in a phase that hides it.
    draft_.previewPhase = phaseShowing(part, draft_.previewPhase);
    emit changed();
}

void LookState::setPreviewPhase(RaffleShow::Phase phase) {
    if (phase == draft_.previewPhase) return;
    draft_.previewPhase = phase;
    emit changed();
}

void LookState::setDraftStyle(std::optional<RaffleTextStyle> style) {
    if (style == draft_.draftStyle) return;
    draft_.draftStyle = std::move(style);
    emit changed();
}

void LookState::setTransientFrame(std::optional<Framing> frame) {
    if (frame == draft_.transientFrame) return;
    draft_.transientFrame = std::move(frame);
    emit changed();
}

void LookState::setDraftTitle(std::optional<QString> title) {
    if (title == draft_.draftTitle) return;
    draft_.draftTitle = std::move(title);
    emit changed();
}

void LookState::commitStyle(const RaffleTextStyle& style) {
    desk_.setRaffleTextStyle(style, draft_.textPart);
}

void LookState::moveLayer(RaffleTextPart part, const RaffleTextStyle& style, bool done) {
    // The layer is chosen first because a draft style carries no layer of its own: it applies to
    // whatever textPart holds.
    setTextPart(part);
    if (!done) {
        setDraftStyle(style);
        return;
    }
    // The style is stored before the draft is cleared. Clearing first would announce a redraw with
    // the style from before the drag. A drag that ends where it began writes nothing.
    if (style != storedStyle(desk_.project().raffle.value_or(Raffle()), part)) desk_.setRaffleTextStyle(style, part);
    setDraftStyle(std::nullopt);
}

void LookState::commitTitle() {
    // Taking the draft out before storing means a second commit, or the destructor, finds no title
    // left to write.
    const std::optional<QString> typed = std::exchange(draft_.draftTitle, std::nullopt);
    if (!typed) return;
    storeTitle(*typed);
    emit changed();
}

void LookState::storeTitle(const QString& title) {
    // The panel belongs to one project: a title typed for it never lands in another.
    if (desk_.project().id != project_) return;
    // A project without a raffle is compared as a default Raffle, so an unchanged title causes no
    // update.
    if (desk_.project().raffle.value_or(Raffle()).title == title) return;
    desk_.updateRaffle([&](Raffle& raffle) { raffle.title = title; });
}
