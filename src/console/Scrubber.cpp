/*
 * Shows the playing position and lets the operator drag to a new one. A timer calls refresh, which
 * reads the desk and writes labels and slider; pressing, moving and releasing the slider run
 * takeHold, the target update and letGo in that order. During a drag target_ holds the chosen
 * point, and the desk hears of it at the release.
 */
#include "console/Scrubber.h"

#include "console/ConsoleRules.h"
#include "controller/Desk.h"
#include "kit/JumpingSliderStyle.h"
#include "kit/Theme.h"
#include "library/ClockText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace {

// Rounds instead of cutting off, so 12.34 seconds becomes 1234 even if the product falls a hair
// short.
int steps(double seconds) {
    return int(std::lround(seconds * Scrubber::stepsPerSecond));
}

QLabel* clock(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(Theme::digits(Theme::TextStyle::caption));
    return label;
}

}  // namespace

Scrubber::Scrubber(Desk& desk, QWidget* parent) : QWidget(parent), desk_(desk) {
    setObjectName(QStringLiteral("scrubber"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    elapsed_ = clock(this, QStringLiteral("scrubberElapsed"));
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("scrubberSlider"));
    slider_->setAccessibleName(QStringLiteral("播放进度"));
    slider_->setFocusPolicy(Qt::NoFocus);
    slider_->setStyle(new JumpingSliderStyle(slider_));
    total_ = clock(this, QStringLiteral("scrubberTotal"));
    row->addWidget(elapsed_);
    row->addWidget(slider_, 1);
    row->addWidget(total_);

    connect(slider_, &QSlider::sliderPressed, this, &Scrubber::takeHold);
    connect(slider_, &QSlider::sliderMoved, this, [this](int value) {
        // stepsPerSecond is a double, so 1234 gives 12.34 and not 12.
        target_ = value / stepsPerSecond;
        refresh();
    });
    connect(slider_, &QSlider::sliderReleased, this, &Scrubber::letGo);
    tick_.setInterval(250);
    connect(&tick_, &QTimer::timeout, this, &Scrubber::refresh);
    tick_.start();
    refresh();
}

void Scrubber::refresh() {
    const ScrubberReading reading = scrubberReading(desk_.duration, desk_.position(), dragging_, target_);
    elapsed_->setText(clockText(reading.shown));
    total_->setText(clockText(desk_.duration));
    const QSignalBlocker quiet(slider_);
    slider_->setRange(0, steps(reading.upper));
    // While the handle is held, the timer must not pull it back to the playing position.
    if (!slider_->isSliderDown()) {
        shownSteps_ = steps(reading.value);
        slider_->setValue(shownSteps_);
    }
}

// If the last refresh left the slider at 500 and it now stands at 1200, the target is 12 seconds.
// If it has not moved, the handle itself was grabbed and the target is the time on display.
void Scrubber::takeHold() {
    // A click on the track has already moved the slider to the clicked point.
    target_ = slider_->sliderPosition() != shownSteps_
                  ? slider_->sliderPosition() / stepsPerSecond
                  : scrubberReading(desk_.duration, desk_.position(), dragging_, target_).shown;
    dragging_ = true;
}

void Scrubber::letGo() {
    // Seeks before the refresh, which then reads the position after the request.
    desk_.seek(target_);
    dragging_ = false;
    refresh();
}
