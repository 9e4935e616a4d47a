/*
 * Turns a raffle and the designer's drafts into what the design canvases draw, as free functions
 * that keep no state. designShow() starts from the project's standby look, lays the drafts over it
 * and adds sample numbers when the phase needs them. Its photo should already have gone through
 * designCopy(), because nothing is scaled there. phaseShowing() supplies the phase that goes back
 * in through the draft.
 */
#include "raffle_panel/LookRules.h"

#include <algorithm>
#include <cmath>

RaffleTextStyle storedStyle(const Raffle& raffle, RaffleTextPart part) {
    if (!raffle.textStyles) return RaffleTextStyle();
    const auto entry = raffle.textStyles->find(rawValue(part));
    return entry == raffle.textStyles->end() ? RaffleTextStyle() : entry->second;
}

QImage designCopy(const QImage& photo) {
    if (photo.isNull()) return {};
    // The target covers designCover on both sides: a 6000 x 4000 photo gives 1244 x 829, is first
    // cut to 2488 x 1658 and then smoothed. A photo no wider than its target comes back unscaled.
    const QSize target = photo.size().scaled(designCover, Qt::KeepAspectRatioByExpanding);
    if (target.width() >= photo.width()) return photo;
    // A fast halving first keeps the smooth pass short on a 24 MP photo.
    const QImage coarse = photo.width() > 2 * target.width()
                              ? photo.scaled(target * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                              : photo;
    return coarse.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

RaffleShow designShow(const Project& project, const QImage& photo, const LookDraft& draft) {
    const Raffle raffle = project.raffle.value_or(Raffle());
    RaffleShow show = RaffleShow::standby(project, false, draft.previewTime);
    // A temporary Raffle passes the typed text through screenTitle(), so the draft follows the
    // same title rules as a stored one.
    if (draft.draftTitle) {
        Raffle typed;
        typed.title = *draft.draftTitle;
        show.title = typed.screenTitle();
    }
    show.image = photo;
    show.framing = draft.transientFrame.value_or(raffle.framing.value_or(Framing()));
    if (draft.draftStyle) show.textStyles[rawValue(draft.textPart)] = *draft.draftStyle;
    show.phase = draft.previewPhase;
    show.time = draft.previewTime;
    if (show.phase == RaffleShow::Phase::ready) return show;

    const qint64 batch = raffle.batch() >= 2 ? raffle.batch() : 1;
    QStringList list = raffle.tickets.mid(0, 80);
    if (list.isEmpty())
        for (int n = 1; n <= 24; ++n) list << QStringLiteral("520-%1").arg(n, 3, 10, QLatin1Char('0'));
    // With 3 tickets and a batch of 5 the count is 3, so the result never asks for more numbers
    // than the list holds. Rolling takes the whole list of up to 80, the other phases its first
    // `count` entries.
    show.count = std::min<qint64>(list.size(), batch);
    if (show.phase == RaffleShow::Phase::rolling) {
        show.numbers = list;
    } else {
        show.numbers = list.mid(0, show.count);
        show.pending = show.numbers;
    }
    return show;
}

Framing framingFor(QSize photo) {
    Framing framing;
    framing.softMargins = true;
    // The comparison is strict, so a square photo fills the picture.
    framing.fit = photo.height() > photo.width();
    return framing;
}

bool lowContrast(const RaffleShow& show, RaffleTextPart part) {
    const RaffleRGB c = show.textColor(part);
    const double luminance = 0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue;
    return show.ink == RaffleInk::plum ? luminance > 0.65 : luminance < 0.39;
}

QString percentText(double value) {
    return QString::number(std::llround(value * 100)) + QLatin1Char('%');
}

// Reminders force the result phase even while rolling; numbers and caption leave the phase alone
// unless it is ready, where designShow() adds no numbers.
RaffleShow::Phase phaseShowing(RaffleTextPart part, RaffleShow::Phase phase) {
    switch (part) {
        case RaffleTextPart::reminders:
            return RaffleShow::Phase::result;
        case RaffleTextPart::numbers:
        case RaffleTextPart::caption:
            return phase == RaffleShow::Phase::ready ? RaffleShow::Phase::result : phase;
        case RaffleTextPart::title:
        case RaffleTextPart::award:
            return phase;
    }
    return phase;
}
