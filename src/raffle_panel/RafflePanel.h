#pragma once

#include "controller/RaffleShow.h"
#include "kit/ChangeWatch.h"
#include "kit/SheetSlot.h"
#include "raffle/DrawRound.h"
#include "raffle/Framing.h"
#include "raffle/Raffle.h"
#include "raffle/RoundKind.h"
#include "raffle_panel/RaffleBinding.h"
#include "raffle_panel/RafflePanelState.h"

#include <QSet>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class DesignStepView;
class Desk;
class QButtonGroup;
class QDialog;
class QLabel;
class QPushButton;
class QStackedWidget;
class RaffleStepView;
class SymbolText;

// The operator's raffle panel for the selected project: a header saying what
// the guest screen does, a picker of the six steps, the current step and a
// footer that walks the steps. It keeps only working state (RafflePanelState);
// the raffle is read from the controller and every change goes through its
// operations. The console makes a fresh panel whenever another project is
// selected. A change of the controller or the panel redraws once per turn of
// the event loop, and only the current step.
class RafflePanel final : public QWidget {
    Q_OBJECT
  public:
    explicit RafflePanel(Desk& desk, QWidget* parent = nullptr);
    ~RafflePanel() override;

    Desk& desk() const { return desk_; }
    const RafflePanelState& state() const { return state_; }
    // Edits the working state; the panel redraws once afterwards.
    void change(const std::function<void(RafflePanelState&)>& edit);

    // The selected project's raffle, or the default raffle when it has none.
    Raffle raffle() const;
    // The controller's raffle show when it is this project's; none otherwise.
    std::optional<RaffleShow> projectShow() const;
    // This project's round rolls (another project's roll does not count).
    bool rolling() const;
    // Any project's round rolls: the controller then drops raffle edits.
    bool anyRolling() const;

    // A two-way binding of one field of the raffle (see RaffleBinding).
    template <typename T>
    RaffleBinding<T> binding(T Raffle::*member) const {
        return RaffleBinding<T>(desk_, member);
    }
    // The committed framing of the background: the raffle's, else Framing().
    Framing frameSetting() const;
    // One number of the framing: reads frameSetting(), writes a changed copy
    // of it as the raffle's framing through Desk::updateRaffle.
    double frameValue(double Framing::*member) const;
    void setFrameValue(double Framing::*member, double value) const;

    // The raffle's results as a CSV file where the operator chooses.
    void exportCSV();

    // The sheets' saves. Each refusal is a DrawError whose sentence the sheet
    // shows; nothing is stored then.
    void savePrize(const DrawPrize& prize);
    void saveDesignation(const QSet<QString>& chosen);
    void adjustRound(const DrawRound& round, const QSet<QString>& chosen, RoundKind kind);
    // The revoke alert's "撤销本轮".
    void revokeLastRound();

  private:
    void scheduleRefresh();
    void refresh();
    void followRolling();
    void refreshHeader();
    void refreshPicker();
    void refreshFooter();
    void refreshStep();
    void followBackground();
    void routeSheets();
    void askRevoke();
    QDialog* makeSheet(const QString& kind);

    QWidget* buildHeader();
    QWidget* buildPicker();
    QWidget* buildSteps();
    QWidget* buildFooter();

    Desk& desk_;
    RafflePanelState state_;
    // One refresh per turn of the event loop, or a frame after a change of the guest's raffle show.
    static constexpr int guestFrameMs = 17;
    QTimer refreshTimer_;
    ChangeWatch<std::optional<RaffleShow>> shownOnGuest_;

    SymbolText* title_ = nullptr;
    QPushButton* rehearsalButton_ = nullptr;
    QLabel* connection_ = nullptr;
    QLabel* blackout_ = nullptr;
    QWidget* picker_ = nullptr;
    QButtonGroup* stepButtons_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QList<QWidget*> wrappers_;  // one per step, in step order; disabled as the step's wrapper says
    QList<RaffleStepView*> views_;
    DesignStepView* designView_ = nullptr;
    QWidget* footer_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;

    ChangeWatch<bool> rolling_;
    // The background being decoded; an answer for an older key is dropped.
    std::optional<std::optional<QUrl>> backgroundKey_;
    int decodeGeneration_ = 0;

    // The one sheet on screen; window-modal, as the panel's sheets are.
    SheetSlot sheet_{Qt::WindowModal};
};
