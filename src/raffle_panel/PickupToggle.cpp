/*
 * Shows whether a ticket's prize was collected and passes the operator's clicks on to the Desk.
 * The widget can be reused: set() swaps in another round and ticket, and the click handler reads
 * those members at the time of the click. Call set() before the box can be clicked, or the handler
 * sends an empty ticket.
 */
#include "raffle_panel/PickupToggle.h"

#include "controller/Desk.h"
#include "kit/Theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

PickupToggle::PickupToggle(Desk& desk, bool showTicket, QWidget* parent)
    : QWidget(parent), desk_(desk), showTicket_(showTicket), box_(new QCheckBox(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(box_, 0, Qt::AlignVCenter);
    // The two label pointers stay null without the ticket, so set() tests the same flag before
    // using them.
    if (showTicket_) {
        auto* lines = new QVBoxLayout;
        lines->setSpacing(0);
        ticketLine_ = new QLabel(this);
        ticketLine_->setFont(Theme::digits(Theme::TextStyle::headline));
        stateLine_ = new QLabel(this);
        stateLine_->setFont(Theme::font(Theme::TextStyle::caption));
        stateLine_->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
        lines->addWidget(ticketLine_);
        lines->addWidget(stateLine_);
        row->addLayout(lines);
    }
    row->addStretch(1);
    // clicked, not toggled: only the operator's click records a pickup.
    connect(box_, &QCheckBox::clicked, this, [this](bool on) { desk_.markPickup(roundID_, ticket_, on); });
}

void PickupToggle::set(const DrawRound& round, const QString& ticket) {
    roundID_ = round.id;
    ticket_ = ticket;
    setObjectName(QStringLiteral("pickup_") + ticket);
    // A ticket for which the round gives no pickup state shows as unticked. setChecked() does not
    // emit clicked, so showing a state records nothing.
    box_->setChecked(round.received(ticket).value_or(false));
    const QString label = round.pickupLabel(ticket);
    if (showTicket_) {
        ticketLine_->setText(ticket);
        stateLine_->setText(label);
    } else {
        box_->setText(label);
    }
    box_->setAccessibleName(ticket + QStringLiteral(" · ") + label);
}
