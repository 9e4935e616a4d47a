/*
 * Joins the stored raffle with the panel's drafts for display, and carries edits back to the
 * project. The draft setters compare first and call panel.change() only for a new value, so
 * repeating one causes no change. Finished edits go through the desk; moveLayer() and
 * commitTitle() also clear their draft, which would otherwise go on covering the stored value.
 */
#include "raffle_panel/LookEdits.h"

#include "controller/Desk.h"
#include "raffle_panel/RafflePanel.h"

LookDraft lookDraft(const RafflePanel& panel) {
    const RafflePanelState& state = panel.state();
    return LookDraft{
        .textPart = state.textPart,
        .draftStyle = state.draftStyle,
        .transientFrame = state.transientFrame,
        .draftTitle = state.draftTitle,
        .previewPhase = state.previewPhase,
        .previewTime = state.previewTime,
    };
}

RaffleShow designShow(const RafflePanel& panel) {
    return designShow(panel.desk().project(), panel.state().designPhoto, lookDraft(panel));
}

// The draft wins while there is one; otherwise the selected part's stored style is used.
RaffleTextStyle currentStyle(const RafflePanel& panel) {
    const RafflePanelState& state = panel.state();
    return state.draftStyle ? *state.draftStyle : storedStyle(panel.raffle(), state.textPart);
}

void setDraftStyle(RafflePanel& panel, std::optional<RaffleTextStyle> style) {
    if (style != panel.state().draftStyle) panel.change([&](RafflePanelState& state) { state.draftStyle = style; });
}

void setTransientFrame(RafflePanel& panel, std::optional<Framing> frame) {
    if (frame != panel.state().transientFrame)
        panel.change([&](RafflePanelState& state) { state.transientFrame = frame; });
}

void setDraftTitle(RafflePanel& panel, std::optional<QString> title) {
    if (title != panel.state().draftTitle) panel.change([&](RafflePanelState& state) { state.draftTitle = title; });
}

void setPreviewPhase(RafflePanel& panel, RaffleShow::Phase phase) {
    if (phase != panel.state().previewPhase)
        panel.change([phase](RafflePanelState& state) { state.previewPhase = phase; });
}

void chooseTextPart(RafflePanel& panel, RaffleTextPart part) {
    if (part == panel.state().textPart) return;
    // Part and phase change in one step, so nobody sees the new part with the phase kept for the
    // old one.
    panel.change([part](RafflePanelState& state) {
        state.textPart = part;
        state.previewPhase = phaseShowing(part, state.previewPhase);
    });
}

void commitStyle(RafflePanel& panel, const RaffleTextStyle& style) {
    panel.desk().setRaffleTextStyle(style, panel.state().textPart);
}

// Selects the part first, because the draft style applies to whichever part is selected. A drag
// that ends where it began stores nothing.
void moveLayer(RafflePanel& panel, RaffleTextPart part, const RaffleTextStyle& style, bool done) {
    chooseTextPart(panel, part);
    if (!done) return setDraftStyle(panel, style);
    if (style != storedStyle(panel.raffle(), part)) panel.desk().setRaffleTextStyle(style, part);
    setDraftStyle(panel, std::nullopt);
}

void commitTitle(RafflePanel& panel) {
    const std::optional<QString> typed = panel.state().draftTitle;
    if (!typed) return;
    // typed is a copy and outlives the draft, which is cleared first so that the store finds none.
    setDraftTitle(panel, std::nullopt);
    if (panel.raffle().title != *typed) panel.desk().updateRaffle([&](Raffle& raffle) { raffle.title = *typed; });
}
