/*
 * Combines a text field with two step buttons for a count of units. The text is the only store of
 * the value: value() parses it anew on each call and setValue() overwrites it. Typing and stepping
 * emit edited(), but setValue() alone does not, so a form can load a number without hearing it
 * back as an edit.
 */
#include "raffle_panel/BatchField.h"

#include "kit/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

BatchField::BatchField(const QString& title, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("batchField"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(title, this));
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("batchText"));
    field_->setFixedWidth(80);
    field_->setAccessibleName(title);
    row->addWidget(field_);
    down_ = new QToolButton(this);
    down_->setObjectName(QStringLiteral("batchDown"));
    down_->setText(QStringLiteral("−"));
    down_->setAutoRepeat(true);
    up_ = new QToolButton(this);
    up_->setObjectName(QStringLiteral("batchUp"));
    up_->setText(QStringLiteral("+"));
    up_->setAutoRepeat(true);
    row->addWidget(down_);
    row->addWidget(up_);
    auto* unit = new QLabel(QStringLiteral("份"), this);
    unit->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    row->addWidget(unit);
    row->addStretch(1);
    // textEdited reports typing only, not setText(), which is what keeps setValue() silent.
    connect(field_, &QLineEdit::textEdited, this, [this] { emit edited(value()); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
    connect(up_, &QToolButton::clicked, this, [this] { step(1); });
}

std::optional<qint64> BatchField::value() const {
    bool ok = false;
    // Surrounding spaces are accepted; empty text, 12.5, 1,000 or a number beyond 64 bits gives no
    // value.
    const qint64 number = field_->text().trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return number;
}

void BatchField::setValue(qint64 value) {
    // Plain decimal, no grouping.
    field_->setText(QString::number(value));
}

void BatchField::step(qint64 by) {
    // Text without a value counts as 1, so stepping up from an empty field gives 2. A typed 60000
    // is first brought to 50000, so stepping down gives 49999.
    const qint64 from = std::clamp(value().value_or(lowest), lowest, highest);
    setValue(std::clamp(from + by, lowest, highest));
    // Since setText() does not fire textEdited, the step reports itself, even when the value was
    // already at its bound.
    emit edited(value());
}
