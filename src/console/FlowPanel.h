#pragma once

#include "library/Cue.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class CueForm;
class CueList;
class Desk;
class QLabel;
class QMenu;
class QToolButton;

// The selected project's running order: the cues in the host's order, built
// from any clip of the library or as a raffle segment, reordered by dragging,
// duplicated, removed and edited; a row's click puts its cue on standby or
// cuts it, as a card's click does. Every change goes to the controller as the
// whole new list.
class FlowPanel final : public QWidget {
    Q_OBJECT
  public:
    explicit FlowPanel(Desk& desk, QWidget* parent = nullptr);
    ~FlowPanel() override;
    void refresh();

    // The row's context menu as it would open now; owned by the panel.
    QMenu* rowMenu(const QUuid& cue);
    // Moves the cues in front of the one at row `destination` before the move.
    void moveCues(const QSet<QUuid>& ids, qsizetype destination);
    // The cue open in the editor.
    const std::optional<Cue>& editing() const { return editing_; }

  private:
    void fillAddMenu();
    void run(const Cue& cue);
    void edit(const Cue& cue);
    QWidget* row(const Cue& cue, qsizetype position);

    Desk& desk_;
    std::optional<Cue> editing_;
    QPointer<CueForm> form_;
    QLabel* count_;
    QToolButton* add_;
    QMenu* addMenu_;
    QWidget* empty_;
    CueList* list_;
    // What the rows were built from. The live and the standby cue are told
    // apart: the first cut moves one id from standby to live.
    struct Shown {
        QUuid project;
        std::optional<QUuid> live;
        std::optional<QUuid> standby;
        QString cues;  // the cues' stored form and mode words
        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> shown_;
};
