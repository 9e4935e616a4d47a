#pragma once

#include "raffle_panel/LookRules.h"

#include <QImage>
#include <QObject>

class Desk;

// The look designer's share of the raffle panel's state, which the designer,
// its text-layer controls and the enlarged canvas show together: the drafts,
// the preview's phase and the background photo. Lives as long as the panel.
// Every change announces changed(); edits reach the project only through
// the controller.
class LookState final : public QObject {
    Q_OBJECT
  public:
    LookState(Desk& desk, QObject* parent = nullptr);
    // A title still being typed when the panel closes is stored.
    ~LookState() override;

    const LookDraft& draft() const { return draft_; }
    // The decoded background photo; null when none is loaded.
    const QImage& preview() const { return preview_; }
    // The photo scaled once to the size the canvases draw it at, so a drag
    // lays out a small copy and never the original.
    const QImage& designPhoto() const { return designPhoto_; }
    void setPreview(const QImage& photo);

    // The show every design canvas draws.
    RaffleShow designShow() const;
    // The style of the edited layer: the draft, else the stored one.
    RaffleTextStyle currentStyle() const;

    // Chooses the layer; the preview turns to a phase that shows it.
    void setTextPart(RaffleTextPart part);
    void setPreviewPhase(RaffleShow::Phase phase);
    void setDraftStyle(std::optional<RaffleTextStyle> style);
    void setTransientFrame(std::optional<Framing> frame);
    void setDraftTitle(std::optional<QString> title);

    // Stores the edited layer's style.
    void commitStyle(const RaffleTextStyle& style);
    // A canvas's move handler: the layer follows the drag as a draft and is
    // stored once at its end, when it changed.
    void moveLayer(RaffleTextPart part, const RaffleTextStyle& style, bool done);
    // Stores a typed title, if one is held; kept from a project switched to meanwhile.
    void commitTitle();

  signals:
    void changed();

  private:
    void storeTitle(const QString& title);

    Desk& desk_;
    QUuid project_;
    LookDraft draft_;
    QImage preview_;
    QImage designPhoto_;
};
