/*
 * Builds the raffle panel's widgets once and afterwards only updates them from two sources: the
 * controller, reached through desk_, and the panel's working state in state_. Clicks edit state_
 * through change(), and both those edits and the controller's change signal end in
 * scheduleRefresh(), whose single-shot timer merges them into one refresh(). That pass may first
 * move the current step or start decoding a new background, then updates header, picker, the
 * visible step and footer, and finally settles which sheet should be open. The button ids, step
 * views, wrappers and stack pages share one index, the step's position in raffleSteps(), so their
 * orders must stay the same.
 */
#include "raffle_panel/RafflePanel.h"

#include "controller/Desk.h"
#include "controller/StandbyRules.h"
#include "kit/Divider.h"
#include "kit/Restyle.h"
#include "kit/SymbolText.h"
#include "kit/Theme.h"
#include "library/OrientedPhoto.h"
#include "raffle_panel/DesignStep.h"
#include "raffle_panel/EnlargedCanvas.h"
#include "raffle_panel/HistoryStep.h"
#include "raffle_panel/LiveDrawStep.h"
#include "raffle_panel/LookRules.h"
#include "raffle_panel/ModeStep.h"
#include "raffle_panel/RaffleStepView.h"
#include "raffle_panel/RaffleSteps.h"
#include "raffle_panel/RosterStep.h"
#include "raffle_panel/SettingsStep.h"

#include <QButtonGroup>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

// The object names of the step picker's buttons, in step order.
const QStringList stepButtonNames{QStringLiteral("stepDesign"), QStringLiteral("stepRoster"),
                                  QStringLiteral("stepMode"),   QStringLiteral("stepSettings"),
                                  QStringLiteral("stepStage"),  QStringLiteral("stepHistory")};

// Installs the layout on `owner` and packs its rows at the top. A caller whose rows should fill
// the height has to clear the alignment again, as the panel's constructor does.
QVBoxLayout* column(QWidget* owner, int spacing, int margin) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    layout->setAlignment(Qt::AlignTop);
    return layout;
}

// The look designer's wrapper: it measures the room it is given and passes
// the designer its height.
class DesignFrame final : public QWidget {
  public:
    DesignFrame(DesignStepView* view, QWidget* parent) : QWidget(parent), view_(view) {
        column(this, 14, 2)->addWidget(view);
    }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // The height comes from the frame's resize event, not from the view, so it reflects the
        // room offered rather than the size the designer currently has.
        view_->setDesignHeight(designHeight(event->size().height()));
    }

  private:
    DesignStepView* view_;
};

// A step that scrolls vertically, its scroll bar shown while there is something to scroll.
QScrollArea* scrolling(QWidget* content, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area takes ownership here, which is why callers may pass content that has no parent yet.
    area->setWidget(content);
    area->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget(), which turns the content's background filling on; set earlier,
    // it would be overridden and the panel's own background would be covered.
    content->setAutoFillBackground(false);
    return area;
}

// A step's view in a column of `spacing`, optionally inset by 2 points.
QWidget* columned(QWidget* view, int spacing, int margin, QWidget* parent) {
    auto* holder = new QWidget(parent);
    // Adding the view to the layout makes `holder` its parent, so views created with a null parent
    // are owned from here on.
    column(holder, spacing, margin)->addWidget(view);
    return holder;
}

}  // namespace

RafflePanel::RafflePanel(Desk& desk, QWidget* parent) : QWidget(parent), desk_(desk) {
    setObjectName(QStringLiteral("rafflePanel"));
    state_.previewTime = desk_.clock().now();
    QVBoxLayout* rows = column(this, 12, 17);
    // Undoes the top alignment from column(), so that the steps, the only row with a stretch
    // factor, can take the spare height.
    rows->setAlignment(Qt::Alignment());
    rows->addWidget(buildHeader());
    rows->addWidget(buildPicker());
    rows->addWidget(buildSteps(), 1);
    rows->addWidget(buildFooter());

    refreshTimer_.setSingleShot(true);
    connect(&refreshTimer_, &QTimer::timeout, this, &RafflePanel::refresh);
    // Records the show as it is at opening, so that scheduleRefresh() reacts to later differences
    // only.
    shownOnGuest_.changed(desk_.raffleShow.get());
    connect(&desk_, &Desk::changed, this, &RafflePanel::scheduleRefresh);
    // A panel opened while this project's round rolls starts on the live draw.
    if (rolling()) state_.tab = RaffleStep::stage;
    // Records the state after the tab was chosen above; followRolling() then reacts to the next
    // start of a roll, not to one already under way.
    rolling_.changed(rolling());
    refresh();
}

// The base class deletes the child widgets only after state_ and the other members are gone.
// Hiding the stack here gives the steps their hide events while state() and change() still work.
RafflePanel::~RafflePanel() {
    // The steps end their edits (a typed title) while the panel's state still lives.
    stack_->hide();
}

// The edit runs before this returns, so state() shows the new values at once and lambdas may
// capture locals by reference. Only the redraw is deferred, and several calls in a row share it.
void RafflePanel::change(const std::function<void(RafflePanelState&)>& edit) {
    edit(state_);
    scheduleRefresh();
}

// Returns a copy: altering it stores nothing until it is written back through the controller.
Raffle RafflePanel::raffle() const {
    return desk_.project().raffle.value_or(Raffle());
}

std::optional<RaffleShow> RafflePanel::projectShow() const {
    const std::optional<RaffleShow>& show = desk_.raffleShow.get();
    if (!show || show->project != desk_.project().id) return std::nullopt;
    return show;
}

bool RafflePanel::rolling() const {
    const std::optional<RaffleShow>& show = desk_.raffleShow.get();
    return show && show->project == desk_.project().id && show->phase == RaffleShow::Phase::rolling;
}

bool RafflePanel::anyRolling() const {
    return desk_.isDrawing();
}

Framing RafflePanel::frameSetting() const {
    const std::optional<Raffle>& raffle = desk_.project().raffle;
    return raffle ? raffle->framing.value_or(Framing()) : Framing();
}

double RafflePanel::frameValue(double Framing::*member) const {
    return frameSetting().*member;
}

// Copies the whole committed framing and replaces one number, so the others survive. The first
// edit of a raffle without a framing therefore stores a complete one, with the defaults of
// Framing() for the rest. It is const because only the controller's data changes.
void RafflePanel::setFrameValue(double Framing::*member, double value) const {
    Framing framing = frameSetting();
    framing.*member = value;
    desk_.updateRaffle([&](Raffle& raffle) { raffle.framing = framing; });
}

QWidget* RafflePanel::buildHeader() {
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("raffleHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    title_ = new SymbolText(Theme::TextStyle::headline, QFont::Bold, header);
    title_->setObjectName(QStringLiteral("raffleTitle"));
    title_->set(QStringLiteral("ticket"), QStringLiteral("现场抽奖"), Qt::white);
    row->addWidget(title_);
    rehearsalButton_ = new QPushButton(QStringLiteral("本机彩排"), header);
    rehearsalButton_->setObjectName(QStringLiteral("rehearsalButton"));
    rehearsalButton_->setAutoDefault(false);
    // The click only raises a flag; the sheet itself is opened by routeSheets() during the refresh
    // that follows.
    connect(rehearsalButton_, &QPushButton::clicked, this,
            [this] { change([](RafflePanelState& state) { state.rehearsal = true; }); });
    row->addWidget(rehearsalButton_);
    row->addStretch(1);
    connection_ = new QLabel(header);
    connection_->setObjectName(QStringLiteral("connectionStatus"));
    connection_->setFont(Theme::font(Theme::TextStyle::callout));
    connection_->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    row->addWidget(connection_);
    blackout_ = new QLabel(QStringLiteral("黑屏已开启"), header);
    blackout_->setObjectName(QStringLiteral("blackoutNote"));
    blackout_->setFont(Theme::font(Theme::TextStyle::callout));
    blackout_->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::warning())));
    row->addWidget(blackout_);
    return header;
}

QWidget* RafflePanel::buildPicker() {
    picker_ = new QWidget(this);
    picker_->setObjectName(QStringLiteral("stepPicker"));
    picker_->setAccessibleName(QStringLiteral("抽奖操作"));
    auto* row = new QHBoxLayout(picker_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    stepButtons_ = new QButtonGroup(picker_);
    stepButtons_->setExclusive(true);
    for (int at = 0; at < raffleSteps().size(); ++at) {
        auto* button = new QPushButton(raffleSteps().at(at), picker_);
        // stepButtonNames is read at the same index as raffleSteps(), so a step added there needs
        // a name here, or this reads past the end of the list.
        button->setObjectName(stepButtonNames.at(at));
        button->setCheckable(true);
        button->setAutoDefault(false);
        button->setStyleSheet(Theme::segmentStyle());
        stepButtons_->addButton(button, at);
        row->addWidget(button, 1);
    }
    // idClicked answers to clicks, not to setChecked(), so refreshPicker() can check a button
    // without setting the tab a second time.
    connect(stepButtons_, &QButtonGroup::idClicked, this,
            [this](int at) { change([at](RafflePanelState& state) { state.tab = raffleSteps().at(at); }); });
    return picker_;
}

QWidget* RafflePanel::buildSteps() {
    stack_ = new QStackedWidget(this);
    stack_->setObjectName(QStringLiteral("raffleStep"));

    designView_ = makeDesignStep(*this, nullptr);
    views_ = {designView_,
              makeRosterStep(*this, nullptr),
              makeModeStep(*this, nullptr),
              makeSettingsStep(*this, nullptr),
              makeLiveDrawStep(*this, nullptr),
              makeHistoryStep(*this, nullptr)};
    // Each wrapper must stand at the index of the view it holds: refreshStep() selects and
    // disables by wrapper but refreshes by view. The holders inside scrolling() start without a
    // parent because the scroll area adopts them.
    wrappers_ = {new DesignFrame(designView_, stack_),
                 columned(views_[1], 0, 0, stack_),
                 columned(views_[2], 14, 0, stack_),
                 scrolling(columned(views_[3], 14, 2, nullptr), stack_),
                 scrolling(columned(views_[4], 12, 2, nullptr), stack_),
                 columned(views_[5], 10, 0, stack_)};
    for (QWidget* wrapper : wrappers_) stack_->addWidget(wrapper);
    return stack_;
}

QWidget* RafflePanel::buildFooter() {
    footer_ = new QWidget(this);
    footer_->setObjectName(QStringLiteral("raffleFooter"));
    QVBoxLayout* rows = column(footer_, 8, 0);
    rows->addWidget(new Divider(Qt::Horizontal, footer_));
    auto* row = new QHBoxLayout;
    previous_ = new QPushButton(QStringLiteral("上一步"), footer_);
    previous_->setObjectName(QStringLiteral("previousStep"));
    previous_->setAutoDefault(false);
    next_ = new QPushButton(footer_);
    next_->setObjectName(QStringLiteral("nextStep"));
    next_->setAutoDefault(false);
    // In a dialog this makes Return walk forward. The other buttons built here have auto-default
    // off, so that focus on one of them does not take Return away.
    next_->setDefault(true);
    row->addWidget(previous_);
    row->addStretch(1);
    row->addWidget(next_);
    rows->addLayout(row);
    // The target is looked up at click time from the current tab, so one connection serves all
    // steps; at the first step there is no previous one and nothing happens.
    connect(previous_, &QPushButton::clicked, this, [this] {
        if (const std::optional<QString> step = previousStep(state_.tab))
            change([&](RafflePanelState& state) { state.tab = *step; });
    });
    connect(next_, &QPushButton::clicked, this, [this] {
        if (const std::optional<QString> step = nextStep(state_.tab))
            change([&](RafflePanelState& state) { state.tab = *step; });
    });
    return footer_;
}

void RafflePanel::scheduleRefresh() {
    // The guest screen shows a new raffle state (a reveal's winners): the
    // panel catches up a frame later, so its rebuild never delays that paint.
    const bool guestChanged = shownOnGuest_.changed(desk_.raffleShow.get());
    // A guest change restarts the timer even when a refresh is already pending, pushing that
    // refresh back to a full frame from now. Any other change leaves a running timer alone: an
    // edit 5 ms into the 17 ms wait is drawn when the wait ends, not sooner.
    if (guestChanged)
        refreshTimer_.start(guestFrameMs);
    else if (!refreshTimer_.isActive())
        refreshTimer_.start(0);
}

// The order matters: the first two calls may change the tab or clear the preview images, and the
// later ones draw from those values. They write state_ directly where they can, since change()
// would schedule another refresh.
void RafflePanel::refresh() {
    followRolling();
    followBackground();
    refreshHeader();
    refreshPicker();
    refreshStep();
    refreshFooter();
    routeSheets();
}

void RafflePanel::followRolling() {
    // A roll started here, from the sheet or from the phone brings the panel to the live draw.
    if (rolling_.changed(rolling()) && rolling()) state_.tab = RaffleStep::stage;
}

void RafflePanel::refreshHeader() {
    const bool roll = rolling();
    rehearsalButton_->setVisible(!roll);
    connection_->setText(desk_.activeScreen.get() ? QStringLiteral("宾客大屏已连接") : QStringLiteral("本机预演"));
    blackout_->setVisible(desk_.isBlackedOut);
}

void RafflePanel::refreshPicker() {
    picker_->setEnabled(!rolling());
    picker_->setToolTip(rolling() ? StandbyText::drawing : QString());
    const qsizetype at = raffleSteps().indexOf(state_.tab);
    // Needed when the tab moved without a click on the picker, through the footer or a starting
    // roll. A tab that is not in raffleSteps() gives -1 and leaves the checked button as it is.
    if (at >= 0 && stepButtons_->checkedId() != at) stepButtons_->button(int(at))->setChecked(true);
}

void RafflePanel::refreshStep() {
    const qsizetype at = raffleSteps().indexOf(state_.tab);
    if (at < 0) return;
    // The designer, the mode and the prize settings are disabled as a whole
    // while any round rolls: the controller drops their edits then, also
    // while the round is another project's.
    const bool drawing = anyRolling();
    // While another project's round rolls, rolling() is false but anyRolling() is true: picker and
    // footer stay usable, yet these three steps are disabled.
    for (int step : {0, 2, 3}) wrappers_[step]->setEnabled(!drawing);
    if (stack_->currentIndex() != at) stack_->setCurrentIndex(int(at));
    // Hidden steps go stale on purpose; switching to one schedules a refresh that brings it up to
    // date.
    views_[at]->refresh();
    if (auto* canvas = qobject_cast<EnlargedCanvas*>(sheet_.dialog())) canvas->refresh();
}

void RafflePanel::refreshFooter() {
    const bool shown = !rolling() && raffleSteps().contains(state_.tab);
    footer_->setVisible(shown);
    // The texts and buttons below are left as they were while the footer is hidden, and are set
    // again by the refresh that shows it.
    if (!shown) return;
    previous_->setVisible(previousStep(state_.tab).has_value());
    const std::optional<QString> following = nextStep(state_.tab);
    next_->setVisible(following.has_value());
    if (following) next_->setText(QStringLiteral("下一步 · ") + *following);
}

void RafflePanel::followBackground() {
    const std::optional<QUrl> key = raffle().background;
    // The outer optional is empty until the first call, the inner one when the raffle has no
    // background. The first refresh thus gets past this test even without a photo.
    if (backgroundKey_ && *backgroundKey_ == key) return;
    backgroundKey_ = key;
    // Counted up for a removed background too, so a decode still running cannot bring the old
    // photo back. If photo A starts as 1 and B follows as 2, A's late answer finds 1 != 2 and is
    // dropped.
    const int generation = ++decodeGeneration_;
    if (!key) {
        state_.preview = QImage();
        state_.designPhoto = QImage();
        return;
    }
    // Decoded off the GUI thread: a large photo would hold the guest screen's paints.
    // An answer for an older background is dropped.
    QtConcurrent::run([url = *key] {
        // The worker holds only its own copy of the URL and does not touch the panel. The
        // continuation is bound to `this`, so it runs on the panel's thread and may edit the
        // state.
        const QImage image = orientedPhoto(url);
        return std::pair(image, designCopy(image));
    }).then(this, [this, generation](const std::pair<QImage, QImage>& decoded) {
        if (generation != decodeGeneration_) return;
        // The answer arrives outside refresh(), so it goes through change() to get drawn. Until
        // then the previous photo stays in the preview.
        change([&](RafflePanelState& state) {
            state.preview = decoded.first;
            state.designPhoto = decoded.second;
        });
    });
}
