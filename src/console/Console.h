#pragma once

#include "console/ConsoleState.h"
#include "kit/ChangeWatch.h"
#include "kit/SheetSlot.h"
#include "library/Clip.h"
#include "library/Shelf.h"

#include <QHash>
#include <QList>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class AssetGrid;
class Desk;
class PhoneRemote;
class FlowPanel;
class ProjectStrip;
class QKeyEvent;
class ShelfToolbar;
class Sidebar;
class GuestMonitor;
class HeaderBar;
class MessageBanner;
class QDialog;
class QHBoxLayout;
class RafflePanel;
class QScrollArea;
class SoundStrip;
class StatusRow;
class TakeBar;
class TransportBar;

// The operator's window content. It keeps only view state (which panel and
// sheet is open, the selection, drafts); everything shown is read from the
// controller, and every action is one call of the controller. A change of the
// controller or of the view state redraws once, at the end of the event-loop turn.
class Console final : public QWidget {
    Q_OBJECT
  public:
    Console(Desk& desk, PhoneRemote* remote, QWidget* parent = nullptr);

    Desk& desk() const { return desk_; }
    PhoneRemote* remote() const { return remote_; }
    const ConsoleState& state() const { return state_; }
    // Edits the view state; the console redraws once afterwards.
    void change(const std::function<void(ConsoleState&)>& edit);

    // Opens the name dialog of that kind with fresh drafts.
    void present(Dialog kind);
    // What the pre-show check's row button does with its clip.
    void checkAction(const Clip& clip);
    // The clip the transport offers when nothing is live.
    std::optional<Clip> standbyClip() const;

    // The card selection and its keys (ConsoleSelection.cpp). A plain click
    // sends the clip to the show; any other only changes the selection and
    // leaves the console in multi-select mode.
    void selectCard(const Clip& clip, Qt::KeyboardModifiers flags);
    void selectAll();
    void deleteSelection();
    // True when the console took the key press.
    bool shortcut(const QKeyEvent& event);

  protected:
    void hideEvent(QHideEvent* event) override;

  private:
    void scheduleRefresh();
    void refresh();
    void followChanges();
    void placeRegions();
    void renewRafflePanel();
    void routeSheets();
    // The sheet of that kind for the state that asks for it; nullptr for a
    // kind it does not know, which then opens nothing.
    QDialog* makeSheet(const QString& kind);

    Desk& desk_;
    PhoneRemote* remote_;
    ConsoleState state_;
    bool refreshQueued_ = false;

    HeaderBar* header_ = nullptr;
    StatusRow* status_ = nullptr;
    ProjectStrip* projectStrip_ = nullptr;
    QScrollArea* sidebarColumn_ = nullptr;
    Sidebar* sidebar_ = nullptr;
    QWidget* rightColumn_ = nullptr;
    GuestMonitor* monitor_ = nullptr;
    FlowPanel* flowPanel_ = nullptr;
    ShelfToolbar* shelfTools_ = nullptr;
    AssetGrid* assets_ = nullptr;
    RafflePanel* rafflePanel_ = nullptr;
    QHBoxLayout* middleRow_ = nullptr;
    SoundStrip* soundStrip_ = nullptr;
    MessageBanner* banner_ = nullptr;
    TakeBar* takeBar_ = nullptr;
    TransportBar* footer_ = nullptr;

    // The change handlers' last seen values.
    ChangeWatch<std::optional<Shelf>> liveShelf_;
    ChangeWatch<Shelf> shelf_;
    ChangeWatch<QUuid> selectedProject_;
    ChangeWatch<QList<QUuid>> shelfClips_;
    ChangeWatch<std::optional<QUuid>> raffleProject_;

    SheetSlot sheet_;  // the one sheet on screen
};
