/*
 * Shows the roster and lets the user search, select and delete tickets. Roster data flows from the
 * controller through refresh() into the seen copies, then through the search filter into the
 * model. The selection lives in the panel's state as ticket texts, and the view's row selection is
 * only a mirror of it: user changes go out through followViewSelection(), and selectShownRows()
 * writes them back after the rows change. The mirroring_ flag separates the two directions, so
 * code that sets the view's selection must raise it first.
 */
#include "raffle_panel/RosterView.h"

#include "controller/Desk.h"
#include "kit/Theme.h"
#include "raffle_panel/RafflePanel.h"
#include "raffle_panel/RosterModel.h"
#include "raffle_panel/RosterRowDelegate.h"
#include "raffle_panel/RosterRules.h"

#include <QAction>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

RosterView::RosterView(RafflePanel& panel, QWidget* parent)
    : RaffleStepView(parent), panel_(panel), model_(new RosterModel(this)) {
    setObjectName(QStringLiteral("rosterStep"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    counts_ = new QLabel(this);
    counts_->setObjectName(QStringLiteral("rosterCounts"));
    counts_->setFont(Theme::font(Theme::TextStyle::headline));
    generate_ = new QPushButton(QStringLiteral("生成号码…"), this);
    generate_->setObjectName(QStringLiteral("generateTickets"));
    header->addWidget(counts_);
    header->addStretch(1);
    header->addWidget(generate_);
    column->addLayout(header);
    connect(generate_, &QPushButton::clicked, this, &RosterView::generateRequested);

    auto* searchRow = new QHBoxLayout;
    searchField_ = new QLineEdit(this);
    searchField_->setObjectName(QStringLiteral("rosterSearch"));
    searchField_->setPlaceholderText(QStringLiteral("搜索号码或前缀"));
    selectAll_ = new QPushButton(QStringLiteral("全选"), this);
    selectAll_->setObjectName(QStringLiteral("selectAllTickets"));
    delete_ = new QPushButton(this);
    delete_->setObjectName(QStringLiteral("deleteSelection"));
    searchRow->addWidget(searchField_, 1);
    searchRow->addWidget(selectAll_);
    searchRow->addWidget(delete_);
    column->addLayout(searchRow);
    connect(searchField_, &QLineEdit::textChanged, this, &RosterView::setSearch);
    connect(selectAll_, &QPushButton::clicked, this, &RosterView::selectAll);
    connect(delete_, &QPushButton::clicked, this, &RosterView::removeSelection);

    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("rosterList"));
    list_->setModel(model_);
    // setItemDelegate() takes no ownership, so the list is also made the delegate's parent.
    list_->setItemDelegate(new RosterRowDelegate(list_));
    // Lets the view measure one row instead of each, which matters for a long roster.
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setFont(Theme::digits(Theme::TextStyle::body));
    column->addWidget(list_, 1);
    // Must follow setModel(), which gives the view a new selection model; a connection made
    // earlier would be to none or to a discarded one.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &RosterView::followViewSelection);

    // The system's delete command while the list has the focus.
    auto* deleteKey = new QAction(QStringLiteral("删除"), list_);
    deleteKey->setObjectName(QStringLiteral("deleteTicketsKey"));
    deleteKey->setShortcut(QKeySequence::Delete);
    // With a wider context, Delete pressed in the search field could remove tickets instead of
    // text.
    deleteKey->setShortcutContext(Qt::WidgetShortcut);
    list_->addAction(deleteKey);
    connect(deleteKey, &QAction::triggered, this, &RosterView::removeSelection);

    // Ctrl is the Linux key for adding a row to the selection.
    auto* caption = new QLabel(QStringLiteral("按住 Ctrl 点选多个号码，按住 Shift 连选。"), this);
    caption->setObjectName(QStringLiteral("rosterCaption"));
    caption->setFont(Theme::font(Theme::TextStyle::caption));
    caption->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    column->addWidget(caption);
    // The roster is read at the first refresh: the panel builds every step at once
    // and refreshes only the one shown.
}

const QStringList& RosterView::filtered() const {
    return model_->rows();
}

const QSet<QString>& RosterView::selection() const {
    return panel_.state().selection;
}

const QString& RosterView::search() const {
    return panel_.state().search;
}

// Every change of the selection passes here. The controls are updated at once, so the count on the
// delete button does not wait for the panel's next refresh().
void RosterView::setSelection(const std::function<void(QSet<QString>&)>& edit) {
    panel_.change([&](RafflePanelState& state) { edit(state.selection); });
    updateControls();
}

void RosterView::refresh() {
    const std::optional<Raffle>& stored = panel_.desk().project().raffle;
    // Declared outside the expression below so that `raffle` can refer to either object without
    // copying a stored raffle.
    const Raffle fallback;
    const Raffle& raffle = stored ? *stored : fallback;
    // Equal lists that share their data compare in one step: a publish that
    // touches neither the roster nor the rounds costs no walk over them.
    if (!seen_ || raffle.tickets != seenTickets_ || raffle.rounds != seenRounds_) {
        // The flag matters on the first look: an empty roster equals the empty seenTickets_, and
        // the counts would otherwise stay blank.
        seen_ = true;
        seenTickets_ = raffle.tickets;
        seenRounds_ = raffle.rounds;
        model_->setMarks(raffle.won(), RosterRules::replaced(raffle));
        counts_->setText(
            QStringLiteral("全部 %1 · 可抽 %2").arg(raffle.tickets.size()).arg(RosterRules::availableCount(raffle)));
        // Filters the copy just taken; setSearch() reuses that copy, so typing does not read the
        // controller.
        showRows(RosterRules::filtered(seenTickets_, search()));
    }
    updateControls();
}

void RosterView::setSearch(const QString& text) {
    if (text == search()) return;
    panel_.change([&](RafflePanelState& state) { state.search = text; });
    showRows(RosterRules::filtered(seenTickets_, text));
    updateControls();
}

// Replaces the rows and restores the selection among them. A ticket selected and then hidden by
// the search stays in the panel's selection: select 12, search for 3, and 12 leaves the list but
// is selected again once the search is cleared.
void RosterView::showRows(const QStringList& rows) {
    if (rows == model_->rows()) return;
    // The model reset drops the view's row selection. The flag keeps followViewSelection() from
    // taking any change signalled meanwhile for the user's own deselection.
    mirroring_ = true;
    model_->setRows(rows);
    mirroring_ = false;
    selectShownRows();
}

// Translates the selected ticket texts into row ranges, joining neighbouring rows into one range
// so that a large selection needs few of them. An empty selection leaves `shown` empty, which
// clears the view.
void RosterView::selectShownRows() {
    QItemSelection shown;
    const QSet<QString>& selected = selection();
    if (!selected.isEmpty()) {
        const QStringList& rows = model_->rows();
        int first = -1;
        // Runs one step past the last row to close a run that reaches the end. With four rows and
        // the last three selected, `first` becomes 1 and the range 1 to 3 is added at row 4.
        for (int row = 0; row <= rows.size(); ++row) {
            const bool on = row < rows.size() && selected.contains(rows.at(row));
            if (on && first < 0) first = row;
            if (!on && first >= 0) {
                shown.select(model_->index(first), model_->index(row - 1));
                first = -1;
            }
        }
    }
    mirroring_ = true;
    list_->selectionModel()->select(shown, QItemSelectionModel::ClearAndSelect);
    mirroring_ = false;
}

// Applies only the rows that changed, so selected tickets hidden by the search are left alone.
void RosterView::followViewSelection(const QItemSelection& selected, const QItemSelection& deselected) {
    if (mirroring_) return;
    const QStringList& rows = model_->rows();
    setSelection([&](QSet<QString>& tickets) {
        // Removals go before insertions because a ticket may be listed twice. If the selection
        // moves from one row of ticket 7 to another row of it, 7 is removed and then inserted, and
        // stays selected; the reverse order would lose it.
        for (const QItemSelectionRange& range : deselected)
            for (int row = range.top(); row <= range.bottom(); ++row) tickets.remove(rows.at(row));
        for (const QItemSelectionRange& range : selected)
            for (int row = range.top(); row <= range.bottom(); ++row) tickets.insert(rows.at(row));
    });
}

void RosterView::selectAll() {
    const QStringList& rows = model_->rows();
    // Assigns rather than adds, so tickets selected earlier but hidden by the search drop out.
    setSelection([&](QSet<QString>& tickets) { tickets = QSet<QString>(rows.begin(), rows.end()); });
    QItemSelection all;
    // One range covers the whole list; an empty list has no first or last index to build it from.
    if (!rows.isEmpty()) all.select(model_->index(0), model_->index(int(rows.size()) - 1));
    mirroring_ = true;
    list_->selectionModel()->select(all, QItemSelectionModel::ClearAndSelect);
    mirroring_ = false;
}

void RosterView::removeSelection() {
    // updateRaffle drops an edit while any project's round rolls: keep the selection then.
    if (panel_.anyRolling() || selection().isEmpty()) return;
    // Copied, since selection() refers into the panel's state and the edit should not depend on
    // that state while it runs.
    const QSet<QString> doomed = selection();
    panel_.desk().updateRaffle([&](Raffle& raffle) { RosterRules::removeTickets(raffle, doomed); });
    // Cleared before refresh(), so that the reselection done there already sees the empty set.
    setSelection([](QSet<QString>& tickets) { tickets.clear(); });
    refresh();
    // showRows() leaves the view alone when the shown rows stay equal; this call makes the view
    // match the emptied selection in that case too.
    selectShownRows();
}

void RosterView::updateControls() {
    generate_->setEnabled(!panel_.rolling());
    selectAll_->setEnabled(!model_->rows().isEmpty());
    // Counts the whole selection, including tickets the search hides, because removeSelection()
    // deletes those as well.
    delete_->setText(QStringLiteral("删除选中（%1）").arg(selection().size()));
    delete_->setEnabled(!selection().isEmpty() && !panel_.anyRolling());
}
