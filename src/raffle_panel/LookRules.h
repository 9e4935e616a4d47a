#pragma once

#include "controller/RaffleShow.h"
#include "library/Project.h"
#include "raffle/Framing.h"
#include "raffle/Raffle.h"
#include "raffle/RaffleTextPart.h"
#include "raffle/RaffleTextStyle.h"

#include <QImage>
#include <QString>

#include <optional>

// What the look designer holds back from the project while the operator
// edits: the drafts of a drag or a typing run, and what the local preview
// shows. Nothing here is stored.
struct LookDraft {
    RaffleTextPart textPart = RaffleTextPart::title;
    std::optional<RaffleTextStyle> draftStyle;  // the style of `textPart` during a drag
    std::optional<Framing> transientFrame;      // the framing during a crop or zoom drag
    std::optional<QString> draftTitle;          // the title being typed
    RaffleShow::Phase previewPhase = RaffleShow::Phase::ready;
    double previewTime = 0;  // on the controller's clock

    bool operator==(const LookDraft&) const = default;
};

// A layer's committed style, or the default style.
RaffleTextStyle storedStyle(const Raffle& raffle, RaffleTextPart part);

// The design canvases draw the photo from one copy that covers twice the
// largest of them (622 x 350), so a zoomed photo stays sharp on the enlarged
// canvas and a drag lays out a small copy, never the original.
inline constexpr QSize designCover{1244, 700};
// That copy of a decoded photo; made off the GUI thread with the decode.
QImage designCopy(const QImage& photo);

// The show the designer's preview and the enlarged canvas draw: the
// project's standby look with `photo` and the drafts in place, in the
// preview's phase with sample numbers from the roster.
RaffleShow designShow(const Project& project, const QImage& photo, const LookDraft& draft);

// The framing a new background photo gets: soft margins on, a portrait
// photo shown whole, any other filling the picture.
Framing framingFor(QSize photo);

// The text colour of the layer lies too close to the background's
// brightness under the show's preset.
bool lowContrast(const RaffleShow& show, RaffleTextPart part);

// A slider value as the controls write it: value x 100 rounded half away
// from zero, then "%".
QString percentText(double value);

// The preview's phase once `part` is chosen, so the layer can be seen.
RaffleShow::Phase phaseShowing(RaffleTextPart part, RaffleShow::Phase phase);
