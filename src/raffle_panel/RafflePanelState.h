#pragma once

#include "controller/RaffleShow.h"
#include "raffle/DrawPrize.h"
#include "raffle/DrawRound.h"
#include "raffle/Framing.h"
#include "raffle/RaffleTextPart.h"
#include "raffle/RaffleTextStyle.h"

#include <QImage>
#include <QSet>
#include <QString>

#include <optional>

// The raffle panel's own working state: navigation, which sheet is open and
// the drafts of what the operator edits. Nothing of the show lives here; a
// fresh panel (another project selected) starts from these values again.
struct RafflePanelState {
    QString tab = QStringLiteral("背景与名称");                 // the current step, one of raffleSteps()
    bool preset = false;                                        // the designation sheet is open
    bool rehearsal = false;                                     // the raffle rehearsal sheet is open
    bool fullscreenCanvas = false;                              // the enlarged canvas is open
    std::optional<DrawRound> adjusting;                         // the round whose winners are redrawn or supplemented
    std::optional<Framing> transientFrame;                      // the framing while the crop map is dragged
    RaffleShow::Phase previewPhase = RaffleShow::Phase::ready;  // the look designer's preview phase
    double previewTime = 0;                                     // its show's time stamp, on the controller's clock
    RaffleTextPart textPart = RaffleTextPart::title;            // the text layer being edited
    std::optional<RaffleTextStyle> draftStyle;                  // the uncommitted style of textPart while dragged
    QSet<QString> selection;                                    // the roster's ticked tickets
    QString search;                                             // the roster's search text
    bool generating = false;                                    // the ticket generator sheet is open
    std::optional<DrawPrize> editing;                           // the prize in the prize form
    bool undo = false;                                          // the revoke alert is shown
    bool over = false;                                          // files are dragged over the designer's drop zone
    QImage preview;                                             // the raffle's background decoded; null: none
};
