/*
 * Edits a number that stays with the caller and is reached only through the two callbacks. A
 * slider step or a finished entry is written with setValue_, then refresh reads the value back, so
 * the controls show what the caller kept even if it differs from what was sent.
 */
#include "kit/AdjustRow.h"

#include "kit/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

AdjustRow::AdjustRow(const QString& label, std::function<double()> value, std::function<void(double)> setValue,
                     double lower, double upper, const QString& unit, QWidget* parent)
    : QWidget(parent), value_(std::move(value)), setValue_(std::move(setValue)), lower_(lower), upper_(upper) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(label, this);
    title->setFixedWidth(74);
    row->addWidget(title);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("adjustSlider"));
    slider_->setAccessibleName(label);
    // Steps count from the lower end: a range of 0.5 to 2.9 has steps 0 to 2, standing for 0.5,
    // 1.5 and 2.5.
    slider_->setRange(0, int(std::floor(upper - lower)));
    row->addWidget(slider_, 1);
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("adjustField"));
    field_->setAccessibleName(label);
    field_->setFixedWidth(50);
    field_->setAlignment(Qt::AlignRight);
    row->addWidget(field_);
    auto* units = new QLabel(unit, this);
    units->setFixedWidth(18);
    units->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    row->addWidget(units);

    connect(slider_, &QSlider::valueChanged, this, [this](int step) {
        setValue_(lower_ + step);
        refresh();
    });
    connect(field_, &QLineEdit::editingFinished, this, [this] { commitText(field_->text()); });
    refresh();
}

void AdjustRow::refresh() {
    const double value = value_();
    // Without the blocker, moving the slider would write its whole step back: a value of 12.4 over
    // a lower end of 0 would turn into 12.
    const QSignalBlocker quiet(slider_);
    slider_->setValue(int(std::lround(value - lower_)));
    // A field being typed in is left alone.
    if (!field_->hasFocus()) field_->setText(QLocale().toString(value, 'f', 0));
}

void AdjustRow::commitText(const QString& text) {
    bool ok = false;
    const double typed = QLocale().toDouble(text.trimmed(), &ok);
    if (ok && std::isfinite(typed)) setValue_(std::min(std::max(typed, lower_), upper_));
    // Focus goes first, because refresh skips a focused field; a rejected text is then replaced by
    // the current value.
    field_->clearFocus();
    refresh();
}
