/*
 * Runs the sheet in which tickets are ticked and handed to a save callback. The model in rows_
 * owns the ticks; its chosenChanged signal drives refresh(), which updates the count and the
 * buttons. The purpose decides the way out: a preset goes straight to submit(), whereas a redraw
 * or an extra draw passes through ask() and its confirmation first. submit() closes the sheet if
 * the callback returns and shows the reason if it throws a DrawError.
 */
#include "raffle_panel/TicketSelection.h"

#include "kit/Theme.h"
#include "platform/Dialogs.h"
#include "raffle/DrawError.h"
#include "raffle/Raffle.h"
#include "raffle_panel/TicketRows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The 12 is written into the sentence, while the rows are limited by Raffle::maxBatch; the two
// have to be kept equal by hand.
const QString adjustNote =
    QStringLiteral("每轮最多 12 份。重抽替换原号；补抽保留原奖、停止提醒所选原号，并增加新中奖号。");

QLabel* secondary(const QString& text, Theme::TextStyle style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(Theme::font(style));
    label->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    label->setWordWrap(true);
    return label;
}

}  // namespace

TicketSelection::TicketSelection(const QString& title, const QStringList& rows, const QSet<QString>& chosen,
                                 Purpose purpose, Save save, Dialogs* dialogs, QWidget* parent)
    : QDialog(parent), purpose_(purpose), save_(std::move(save)), dialogs_(dialogs) {
    setObjectName(purpose == Purpose::preset ? QStringLiteral("presetSelection") : QStringLiteral("roundSelection"));
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    resize(475, 445);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);

    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("selectionTitle"));
    heading->setFont(Theme::font(Theme::TextStyle::headline, QFont::Bold));
    column->addWidget(heading);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("ticketSearch"));
    search_->setPlaceholderText(QStringLiteral("搜索号码"));
    column->addWidget(search_);
    connect(search_, &QLineEdit::textChanged, this, &TicketSelection::filter);

    rows_ = new TicketRows(rows, chosen, this);
    // Only an adjustment is limited; a preset may tick any number of rows.
    if (purpose_ == Purpose::adjust) rows_->setLimit(Raffle::maxBatch);
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("ticketList"));
    list_->setMinimumHeight(180);
    // Lets the view measure one row and reuse its size, which matters with tens of thousands of
    // tickets.
    list_->setUniformItemSizes(true);
    list_->setModel(rows_);
    column->addWidget(list_, 1);
    // Filtering does not emit this signal, and needs no refresh, since it leaves the ticks alone.
    connect(rows_, &TicketRows::chosenChanged, this, &TicketSelection::refresh);

    auto* countRow = new QHBoxLayout;
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("chosenCount"));
    countRow->addWidget(count_);
    countRow->addStretch(1);
    auto* clear = new QPushButton(QStringLiteral("清空选择"), this);
    clear->setObjectName(QStringLiteral("clearSelection"));
    clear->setAutoDefault(false);
    countRow->addWidget(clear);
    column->addLayout(countRow);
    // Also removes ticks on rows the search currently hides.
    connect(clear, &QPushButton::clicked, this, [this] { rows_->clear(); });

    if (purpose_ == Purpose::adjust) column->addWidget(secondary(adjustNote, Theme::TextStyle::callout, this));

    errorLine_ = new QLabel(this);
    errorLine_->setObjectName(QStringLiteral("selectionError"));
    errorLine_->setWordWrap(true);
    errorLine_->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::warning())));
    errorLine_->hide();
    column->addWidget(errorLine_);

    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("selectionCancel"));
    cancel->setAutoDefault(false);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (purpose_ == Purpose::preset) {
        auto* store = new QPushButton(QStringLiteral("保存指定号码"), this);
        store->setObjectName(QStringLiteral("savePreset"));
        store->setDefault(true);
        buttons->addWidget(store);
        // A preset has no kind of its own to choose, so it is submitted as regular.
        connect(store, &QPushButton::clicked, this, [this] { submit(RoundKind::regular); });
    } else {
        redraw_ = new QPushButton(QStringLiteral("重抽…"), this);
        redraw_->setObjectName(QStringLiteral("askRedraw"));
        // With no default or auto-default button in this mode, Enter in the search field cannot
        // start a draw.
        redraw_->setAutoDefault(false);
        extra_ = new QPushButton(QStringLiteral("补抽…"), this);
        extra_->setObjectName(QStringLiteral("askExtra"));
        extra_->setAutoDefault(false);
        buttons->addWidget(redraw_);
        buttons->addWidget(extra_);
        connect(redraw_, &QPushButton::clicked, this, [this] { ask(RoundKind::replace); });
        connect(extra_, &QPushButton::clicked, this, [this] { ask(RoundKind::extra); });
    }
    column->addLayout(buttons);
    // Comes after the buttons are built, because refresh() uses redraw_ and extra_ in adjust mode.
    refresh();
}

QString TicketSelection::question(RoundKind kind, qsizetype count) {
    return QStringLiteral("确认") + rawValue(kind) + QLatin1Char(' ') + QString::number(count) +
           QStringLiteral(" 份？");
}

// Names the tickets in sorted order, since a QSet iterates in no fixed order. The comparison is by
// text, so "10" stands before "9". Any kind other than replace gets the sentence about the extra
// draw.
QString TicketSelection::consequence(RoundKind kind, const QSet<QString>& chosen) {
    QStringList sorted(chosen.begin(), chosen.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted.join(QStringLiteral("、")) + (kind == RoundKind::replace
                                                    ? QStringLiteral(" 将失去原中奖资格，历史保留。")
                                                    : QStringLiteral(" 保留原奖并停止提醒，另占用对应奖品份数。"));
}

// Does nothing without ticks or without a Dialogs object, so a null pointer means that no
// adjustment can be started from here.
void TicketSelection::ask(RoundKind kind) {
    if (rows_->chosen().isEmpty() || !dialogs_) return;
    const std::optional<int> answer = dialogs_->alert(Alert{
        .title = question(kind, rows_->chosen().size()),
        .text = question(kind, rows_->chosen().size()),
        .informative = consequence(kind, rows_->chosen()),
        .buttons = {QStringLiteral("确认开始"), QStringLiteral("取消")},
    });
    // Answer 0 stands for the first button, so the confirmation must stay first in the list. An
    // empty optional is not equal to 0 and therefore counts as no.
    if (answer == 0) submit(kind);
}

// Does not look at the number of ticks: an empty preset reaches the callback too, which may refuse
// it. On refusal rows_ is left untouched, so the operator can correct the ticks and try again.
void TicketSelection::submit(RoundKind kind) {
    try {
        save_(rows_->chosen(), kind);
    } catch (const DrawError& refusal) {
        error_ = refusal.reason();
        errorLine_->setText(error_);
        errorLine_->show();
        return;
    }
    accept();
}

void TicketSelection::filter() {
    rows_->filter(search_->text());
}

void TicketSelection::refresh() {
    // Counts all ticks, including those on rows hidden by the search.
    count_->setText(QStringLiteral("已选 %1 个").arg(rows_->chosen().size()));
    // In a preset redraw_ and extra_ are null, so the function must stop here.
    if (purpose_ != Purpose::adjust) return;
    redraw_->setEnabled(!rows_->chosen().isEmpty());
    extra_->setEnabled(!rows_->chosen().isEmpty());
}

// Refers to the model's live set, which changes with later ticks and ends with the sheet.
const QSet<QString>& TicketSelection::chosen() const {
    return rows_->chosen();
}
