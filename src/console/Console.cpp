/*
 * Builds the regions of the operator's window and redraws them from the controller and the view
 * state. The controller's changed signal and change() both end in scheduleRefresh, which queues
 * one refresh. That refresh lets followChanges adjust the view state, has placeRegions decide what
 * is visible, asks the regions to update themselves, and routes the sheets last. An edit of state_
 * outside change() and followChanges would stay undrawn until something else queues a refresh.
 */
#include "console/Console.h"

#include "console/AssetGrid.h"
#include "console/AssetKeys.h"
#include "console/ConsoleRules.h"
#include "console/FlowPanel.h"
#include "console/GuestMonitor.h"
#include "console/HeaderBar.h"
#include "console/MessageBanner.h"
#include "console/NameDialog.h"
#include "console/ProjectStrip.h"
#include "console/ShelfToolbar.h"
#include "console/Sidebar.h"
#include "console/SoundStrip.h"
#include "console/StatusRow.h"
#include "console/TakeBar.h"
#include "console/TransportBar.h"
#include "console/WebCheck.h"
#include "controller/Desk.h"
#include "controller/DeskRemote.h"
#include "kit/Divider.h"
#include "kit/Theme.h"
#include "raffle_panel/RafflePanel.h"
#include "tools/ClipEditor.h"
#include "tools/CutPanel.h"
#include "tools/ExportPanel.h"
#include "tools/ShowChecks.h"
#include "tools/SlideTrial.h"
#include "tools/VenuePanel.h"

#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The shelf of the live clip; none when nothing is live.
std::optional<Shelf> liveShelf(const Desk& desk) {
    const std::optional<Clip> live = desk.live();
    return live ? std::optional(live->shelf()) : std::nullopt;
}

// The project whose raffle is on the guest screen.
std::optional<QUuid> raffleProject(const Desk& desk) {
    return desk.raffleShow.get() ? std::optional(desk.raffleShow->value().project) : std::nullopt;
}

QList<QUuid> clipIDs(const QList<Clip>& clips) {
    QList<QUuid> ids;
    for (const Clip& clip : clips) ids.append(clip.id);
    return ids;
}

// No margins or spacing, so the stacked regions touch and the dividers alone part them.
QVBoxLayout* column(QWidget* owner) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

}  // namespace

// The regions are made here and later only shown, hidden and refreshed, except the raffle panel,
// which renewRafflePanel replaces. The widgets belong to their Qt parents, so the member pointers
// own nothing; the desk is held by reference and must outlive the console.
Console::Console(Desk& desk, PhoneRemote* remote, QWidget* parent) : QWidget(parent), desk_(desk), remote_(remote) {
    setObjectName(QStringLiteral("console"));
    setMinimumSize(940, 655);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::deskBase());
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);

    header_ = new HeaderBar(*this, this);
    status_ = new StatusRow(desk_, this);
    projectStrip_ = new ProjectStrip(*this, this);
    soundStrip_ = new SoundStrip(desk_, this);
    banner_ = new MessageBanner(desk_, this);
    takeBar_ = new TakeBar(*this, this);
    footer_ = new TransportBar(*this, this);

    sidebarColumn_ = new QScrollArea(this);
    sidebarColumn_->setObjectName(QStringLiteral("sidebarColumn"));
    sidebarColumn_->setFixedWidth(174);
    sidebarColumn_->setFrameShape(QFrame::NoFrame);
    sidebarColumn_->setWidgetResizable(true);
    sidebarColumn_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sidebar_ = new Sidebar(*this, sidebarColumn_);
    sidebarColumn_->setWidget(sidebar_);
    // The selector reaches through the scroll area's viewport to the sidebar inside it, so the
    // whole column takes the panel colour.
    sidebarColumn_->setStyleSheet(
        QStringLiteral("QScrollArea,QScrollArea>QWidget>QWidget{background:%1;}").arg(Theme::css(Theme::deskPanel())));

    rafflePanel_ = new RafflePanel(desk_, this);
    rightColumn_ = new QWidget(this);
    rightColumn_->setObjectName(QStringLiteral("rightColumn"));
    monitor_ = new GuestMonitor(*this, rightColumn_);
    flowPanel_ = new FlowPanel(desk_, rightColumn_);
    shelfTools_ = new ShelfToolbar(*this, rightColumn_);
    assets_ = new AssetGrid(*this, rightColumn_);
    for (QWidget* panel : {static_cast<QWidget*>(flowPanel_), static_cast<QWidget*>(rafflePanel_)})
        Theme::paintSurface(panel, Theme::deskPanel());
    auto* content = new QVBoxLayout(rightColumn_);
    content->setContentsMargins(15, 10, 15, 10);
    content->setSpacing(12);
    content->addWidget(monitor_);
    // The flow panel and the card grid both stretch, but at most one is visible at a time; a
    // layout skips hidden widgets, so the visible one gets the spare height.
    content->addWidget(flowPanel_, 1);
    content->addWidget(shelfTools_);
    content->addWidget(assets_, 1);

    auto* middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("middleRow"));
    auto* row = new QHBoxLayout(middle);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(sidebarColumn_);
    row->addWidget(new Divider(Qt::Vertical, middle));
    // The raffle panel and the right column share the rest of the row in the same way:
    // placeRegions shows exactly one of them.
    row->addWidget(rafflePanel_, 1);
    // Kept because renewRafflePanel swaps a widget inside this row.
    middleRow_ = row;
    row->addWidget(rightColumn_, 1);

    QVBoxLayout* stack = column(this);
    stack->addWidget(header_);
    stack->addWidget(status_);
    stack->addWidget(projectStrip_);
    stack->addWidget(new Divider(Qt::Horizontal, this));
    stack->addWidget(middle, 1);
    stack->addWidget(soundStrip_);
    stack->addWidget(banner_);
    stack->addWidget(takeBar_);
    stack->addWidget(new Divider(Qt::Horizontal, this));
    stack->addWidget(footer_);

    // The listener is a child of the console through its owner argument, so it is deleted with it
    // and needs no member.
    new AssetKeys(*this, [this](const QKeyEvent& event) { return shortcut(event); });
    connect(&desk_, &Desk::changed, this, &Console::scheduleRefresh);
    // The first refresh runs directly, so the regions are filled and placed before the event loop
    // turns.
    refresh();
}

// The edit takes effect at once and only the redraw waits, so a caller can read the new state on
// its next line.
void Console::change(const std::function<void(ConsoleState&)>& edit) {
    edit(state_);
    scheduleRefresh();
}

// Fills the drafts in the same edit that sets the dialog kind, so the sheet, made by the later
// refresh, finds them ready. Only a rename starts from the project's present name.
void Console::present(Dialog kind) {
    change([&](ConsoleState& state) {
        state.name = kind == Dialog::rename ? desk_.project().name : QString();
        state.address.clear();
        state.formError.clear();
        state.dialog = kind;
    });
}

// Closes the check sheet and brings up the clip's shelf first, then picks one action by the kind
// and condition of the clip. The order of the branches matters: web and slide clips leave before
// the file tests, and a placeholder gets a replacement picker only on the cut shelf.
void Console::checkAction(const Clip& clip) {
    change([&](ConsoleState& state) {
        state.checks = false;
        state.rafflePage = false;
        state.flow = false;
        state.shelf = clip.shelf();
        state.largeMonitor = false;
    });
    const Shelf shelf = clip.shelf();
    if (shelf == Shelf::web) {
        desk_.queue(Target{.project = desk_.project().id, .clip = clip});
    } else if (shelf == Shelf::slides) {
        change([&](ConsoleState& state) { state.drill = clip; });
    } else if (clip.placeholder.value_or(false) && shelf == Shelf::cut) {
        desk_.pickReplacement(clip);
    } else if (clip.url.isLocalFile() && QFileInfo(clip.url.toLocalFile()).isReadable()) {
        // The editor is opened only for a local file that can be read at this moment; a clip that
        // fails this test goes to relinking instead.
        change([&](ConsoleState& state) { state.editing = clip; });
    } else {
        desk_.relink(clip);
    }
}

// The leading `::` is needed: inside the class the plain name finds this member, which would hide
// the free function of the same name.
std::optional<Clip> Console::standbyClip() const {
    return ::standbyClip(state_.managing, desk_.live().has_value(), desk_.raffleShow.get().has_value(), desk_.project(),
                         state_.shelf, desk_.finishedCue.get(), state_.selection.anchor);
}

// A spontaneous hide comes from the window system, as when the window is minimised, and leaves the
// pairing alone; a hide from within the application ends it.
void Console::hideEvent(QHideEvent* event) {
    // The content goes away with its window: the phone pairing ends with it.
    if (!event->spontaneous()) desk_.phoneRemote().stop(QStringLiteral("未开启"));
    QWidget::hideEvent(event);
}

// Three changes in one event-loop turn queue one refresh: the first sets the flag and the other
// two return early.
void Console::scheduleRefresh() {
    if (refreshQueued_) return;
    refreshQueued_ = true;
    QMetaObject::invokeMethod(this, &Console::refresh, Qt::QueuedConnection);
}

void Console::refresh() {
    // Cleared before the work starts, so that a change made during this refresh queues another one
    // instead of being lost.
    refreshQueued_ = false;
    // Must come before the regions are placed, since it may switch the page, the monitor size or
    // the selection they show.
    followChanges();
    placeRegions();
    header_->refresh();
    status_->refresh();
    projectStrip_->refresh();
    sidebar_->refresh();
    flowPanel_->refresh();
    shelfTools_->refresh();
    assets_->refresh();
    soundStrip_->refresh();
    banner_->refresh();
    takeBar_->refresh();
    monitor_->refresh();
    footer_->refresh();
    routeSheets();
}

// Compares current values with those last seen and carries out what follows from a difference. It
// edits state_ directly: the running refresh draws the result, whereas change() would queue a
// second one.
void Console::followChanges() {
    std::optional<Shelf> shelfBefore;
    // Going live on the web shelf enlarges the monitor and leaving that shelf shrinks it; a move
    // between two other shelves keeps the size as it was.
    if (liveShelf_.changed(liveShelf(desk_), &shelfBefore)) {
        if (liveShelf(desk_) == Shelf::web)
            state_.largeMonitor = true;
        else if (shelfBefore == Shelf::web)
            state_.largeMonitor = false;
    }
    // Both watches are asked before the results are combined. Inside the `||` below, a changed
    // shelf would skip the project's watch, which would then report its change in a later refresh.
    const bool shelfChanged = shelf_.changed(state_.shelf);
    const bool projectChanged = selectedProject_.changed(desk_.library->selected);
    if (projectChanged) renewRafflePanel();
    if (shelfChanged || projectChanged) {
        state_.selection = {};
        state_.managing = false;
        state_.largeMonitor = false;
    }
    // Drops selected ids that have left the shelf and keeps the rest in picked order. With B, D, A
    // selected and D removed, B, A remain. The anchor may now name a missing clip; choose() and
    // standbyClip() both cope with that.
    const QList<QUuid> onShelf = clipIDs(desk_.project().items(state_.shelf));
    if (shelfClips_.changed(onShelf)) {
        QList<QUuid> kept;
        for (const QUuid& id : state_.selection.ids)
            if (onShelf.contains(id)) kept.append(id);
        state_.selection.ids = kept;
    }
    // Acts when a raffle comes up or passes to another project, not when it goes down, and not on
    // each refresh, so the operator can leave the raffle page while the raffle is still up.
    if (raffleProject_.changed(raffleProject(desk_)) && raffleProject(desk_)) {
        state_.rafflePage = true;
        state_.flow = false;
    }
}

void Console::renewRafflePanel() {
    // The panel's working state belongs to one project: another project starts afresh.
    auto* fresh = new RafflePanel(desk_, this);
    Theme::paintSurface(fresh, Theme::deskPanel());
    // The new panel takes over the old one's visibility, then its place in the row.
    fresh->setVisible(rafflePanel_->isVisible());
    middleRow_->replaceWidget(rafflePanel_, fresh);
    // Out of the layout but still a child of the console, the old panel would stay painted until
    // deleted. Deletion waits for the event loop, so a call still running inside it can finish.
    rafflePanel_->hide();
    rafflePanel_->deleteLater();
    rafflePanel_ = fresh;
}

// Works out each region's visibility afresh from the controller and the view state, so nothing has
// to be undone when a condition ends.
void Console::placeRegions() {
    projectStrip_->setVisible(ProjectStrip::present(desk_.library->projects.size(), desk_.safeMode));
    soundStrip_->setVisible(desk_.soundHold.get() || desk_.checkingSound || desk_.pictureOnly);
    banner_->setVisible(desk_.progressNote.get() || desk_.message.get());
    // The raffle panel's controls lie just above the banner: a message must not move them.
    banner_->keepRoom(state_.rafflePage);
    // Hidden during a draw; on the raffle page it appears only while the desk reports foreign().
    takeBar_->setVisible(!desk_.isDrawing() && (!state_.rafflePage || desk_.foreign()));

    rafflePanel_->setVisible(state_.rafflePage);
    rightColumn_->setVisible(!state_.rafflePage);
    // A large monitor takes the room of everything below it: with largeMonitor set, the flow
    // panel, the shelf tools and the cards are all hidden, whatever flow says.
    const bool lower = !state_.largeMonitor;
    flowPanel_->setVisible(lower && state_.flow);
    shelfTools_->setVisible(lower && !state_.flow);
    assets_->setVisible(lower && !state_.flow);
    monitor_->setLarge(state_.largeMonitor);
}

// The branches dereference the optional their sheet is about without testing it, so a kind may be
// asked for only while its value is set. The kind strings must match those in routeSheets.
QDialog* Console::makeSheet(const QString& kind) {
    if (kind == QStringLiteral("nameDialog")) return new NameDialog(*this, *state_.dialog, this);
    if (kind == QStringLiteral("clipEditor"))
        return new ClipEditor(desk_, assets_->lengths(), desk_.library->selected, state_.editing->id, this);
    if (kind == QStringLiteral("exportPanel")) return new ExportPanel(desk_, this);
    if (kind == QStringLiteral("showChecks"))
        return new ShowChecks(
            desk_, [this](const Clip& clip) { checkAction(clip); }, this);
    if (kind == QStringLiteral("webCheck")) return new WebCheck(desk_, *desk_.inspection.get(), this);
    if (kind == QStringLiteral("cutPanel")) return new CutPanel(desk_, *desk_.reviewCut.get(), this);
    // One sheet class serves two sources, the controller's drill clip and the console's own; the
    // object name keeps them apart.
    if (kind == QStringLiteral("slideTrial") || kind == QStringLiteral("consoleSlideTrial")) {
        const Clip clip = kind == QStringLiteral("slideTrial") ? desk_.drillClip->value() : *state_.drill;
        auto* trial = new SlideTrial(desk_, clip, this);
        trial->setObjectName(kind);
        return trial;
    }
    if (kind == QStringLiteral("venuePanel")) {
        // Unset project values open the panel with no venue name, a ratio of 16:9 (about 1.78) and
        // no inset.
        const Project& project = desk_.project();
        return new VenuePanel(desk_, project.venue.value_or(QString()), project.ratio.value_or(16.0 / 9.0),
                              project.safeInset.value_or(0.0), this);
    }
    return nullptr;
}

// Lists each sheet with its name, a key and the action that clears the state asking for it. The
// key is blank while the sheet is not wanted and otherwise names its subject, so another clip
// gives another key. A new sheet needs a row here and a branch in makeSheet.
void Console::routeSheets() {
    const auto id = [](const QUuid& uuid) { return uuid.toString(QUuid::WithoutBraces); };
    const auto flag = [](bool on) { return on ? QStringLiteral("on") : QString(); };
    sheet_.show(
        {
            {QStringLiteral("showChecks"), flag(state_.checks),
             [this] { change([](ConsoleState& s) { s.checks = false; }); }},
            {QStringLiteral("venuePanel"), flag(state_.config),
             [this] { change([](ConsoleState& s) { s.config = false; }); }},
            {QStringLiteral("exportPanel"), flag(state_.transfer),
             [this] { change([](ConsoleState& s) { s.transfer = false; }); }},
            {QStringLiteral("webCheck"), desk_.inspection.get() ? id(desk_.inspection->value().id) : QString(),
             [this] { desk_.inspection = std::nullopt; }},
            {QStringLiteral("cutPanel"), desk_.reviewCut.get() ? id(desk_.reviewCut->value().id()) : QString(),
             [this] { desk_.reviewCut = std::nullopt; }},
            {QStringLiteral("slideTrial"), desk_.drillClip.get() ? id(desk_.drillClip->value().id) : QString(),
             [this] { desk_.drillClip = std::nullopt; }},
            {QStringLiteral("consoleSlideTrial"), state_.drill ? id(state_.drill->id) : QString(),
             [this] { change([](ConsoleState& s) { s.drill = std::nullopt; }); }},
            {QStringLiteral("clipEditor"), state_.editing ? id(state_.editing->id) : QString(),
             [this] { change([](ConsoleState& s) { s.editing = std::nullopt; }); }},
            {QStringLiteral("nameDialog"), state_.dialog ? QString::number(int(*state_.dialog)) : QString(),
             [this] { change([](ConsoleState& s) { s.dialog = std::nullopt; }); }},
        },
        [this](const QString& kind) { return makeSheet(kind); });
}
