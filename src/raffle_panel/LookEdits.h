#pragma once

#include "controller/RaffleShow.h"
#include "raffle/RaffleTextPart.h"
#include "raffle/RaffleTextStyle.h"
#include "raffle_panel/LookRules.h"

class RafflePanel;

// What the look designer, its text-layer box and the enlarged canvas do
// with the panel's design state: they share it, so a layer chosen or
// dragged on one shows on all. Edits reach the project only through the
// controller.

// The drafts and preview settings of the panel's state.
LookDraft lookDraft(const RafflePanel& panel);
// The show every design canvas draws.
RaffleShow designShow(const RafflePanel& panel);
// The style of the edited layer: the draft, else the stored one.
RaffleTextStyle currentStyle(const RafflePanel& panel);

// The drafts and the preview's phase; each change redraws the panel once.
void setDraftStyle(RafflePanel& panel, std::optional<RaffleTextStyle> style);
void setTransientFrame(RafflePanel& panel, std::optional<Framing> frame);
void setDraftTitle(RafflePanel& panel, std::optional<QString> title);
void setPreviewPhase(RafflePanel& panel, RaffleShow::Phase phase);

// Chooses the layer; the preview turns to a phase that shows it.
void chooseTextPart(RafflePanel& panel, RaffleTextPart part);
// Stores the edited layer's style.
void commitStyle(RafflePanel& panel, const RaffleTextStyle& style);
// A canvas's move handler: the layer follows the drag as a draft and is
// stored once at its end, when it changed.
void moveLayer(RafflePanel& panel, RaffleTextPart part, const RaffleTextStyle& style, bool done);
// Stores the typed title, if one is held.
void commitTitle(RafflePanel& panel);
