/*
 * Shows a yes-or-no value as two buttons and reports a wish to change it. A click never alters
 * value_: it emits chosen() with the other value, and the picker changes only when setValue() is
 * called.
 */
#include "kit/SegmentedPicker.h"

#include "kit/Theme.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <array>

SegmentedPicker::SegmentedPicker(const QString& objectName, const QString& yes, const QString& no, bool yesFirst,
                                 int width, QWidget* parent)
    : QWidget(parent) {
    setObjectName(objectName);
    setFixedSize(width, 24);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    yes_ = new QPushButton(yes, this);
    yes_->setObjectName(objectName + QStringLiteral(".yes"));
    no_ = new QPushButton(no, this);
    no_->setObjectName(objectName + QStringLiteral(".no"));
    // The order affects only the placing; yes_ stands for true on either side.
    const std::array<QPushButton*, 2> order = yesFirst ? std::array{yes_, no_} : std::array{no_, yes_};
    for (QPushButton* segment : order) {
        segment->setCheckable(true);
        segment->setFocusPolicy(Qt::NoFocus);
        segment->setFont(Theme::font(Theme::TextStyle::callout));
        segment->setFixedHeight(24);
        segment->setStyleSheet(Theme::segmentStyle());
        row->addWidget(segment);
    }
    // The lit segment follows the value, never the click alone.
    connect(yes_, &QPushButton::clicked, this, [this] {
        // A checkable button has already toggled itself when clicked() arrives, so its check is
        // put back to match value_. With value_ false, a click on yes_ unlights it again and then
        // emits chosen(true); with value_ true it stays lit and nothing is emitted.
        yes_->setChecked(value_);
        if (!value_) emit chosen(true);
    });
    connect(no_, &QPushButton::clicked, this, [this] {
        no_->setChecked(!value_);
        if (value_) emit chosen(false);
    });
    setValue(false);
}

// setChecked() does not emit clicked(), so setting the value here never emits chosen().
void SegmentedPicker::setValue(bool value) {
    value_ = value;
    yes_->setChecked(value);
    no_->setChecked(!value);
}
