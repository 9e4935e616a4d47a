/*
 * Offers the number of winners per round in a combo box and keeps the chosen number in value_. A
 * choice by the user updates value_ and emits picked(), while setValue() changes both box and
 * value silently.
 */
#include "raffle_panel/RoundSizePicker.h"

#include "kit/Theme.h"
#include "raffle/Raffle.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

RoundSizePicker::RoundSizePicker(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("roundSizePicker"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("单次抽取"), this));
    box_ = new QComboBox(this);
    box_->setObjectName(QStringLiteral("roundSize"));
    box_->setAccessibleName(QStringLiteral("单次抽取"));
    box_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Each option carries its count as a qint64, the same type setValue() searches for, so options
    // are found by value and not by position or label.
    for (qint64 count = 1; count <= Raffle::maxBatch; ++count)
        box_->addItem(QStringLiteral("%1 份").arg(count), QVariant::fromValue(count));
    row->addWidget(box_);
    auto* limit = new QLabel(QStringLiteral("每轮最多 %1 份").arg(Raffle::maxBatch), this);
    limit->setFont(Theme::font(Theme::TextStyle::caption));
    limit->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    row->addWidget(limit);
    row->addStretch(1);
    setValue(1);
    // `activated` fires for the user's choice only, so an owner that calls setValue() from its
    // picked() handler starts no loop.
    connect(box_, &QComboBox::activated, this, [this](int at) {
        value_ = box_->itemData(at).toLongLong();
        emit picked(value_);
    });
}

void RoundSizePicker::setValue(qint64 value) {
    value_ = value;
    // For a value without an option findData() gives -1, which leaves the box blank, while value()
    // still returns that number.
    box_->setCurrentIndex(box_->findData(QVariant::fromValue(value)));
}
