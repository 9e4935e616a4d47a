/*
 * Drives a SlidePlayback from a row of buttons and mirrors its state. Clicks call the playback and
 * change no labels; its signals run refresh(), which recomputes the whole row. The deck is held by
 * a QPointer and may be exchanged or destroyed at any time, so the handlers check it first.
 */
#include "slide_views/SlideButtons.h"

#include "kit/Theme.h"
#include "slides/SlidePlayback.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

QPushButton* button(const QString& objectName, const QString& text, QWidget* parent) {
    auto* made = new QPushButton(text, parent);
    made->setObjectName(objectName);
    made->setFont(Theme::font(Theme::TextStyle::callout, QFont::DemiBold));
    return made;
}

QLabel* note(const QString& objectName, Theme::TextStyle style, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    // Error text is shown literally, even if it contains something that looks like markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(Theme::font(style));
    label->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::warning())));
    return label;
}

}  // namespace

SlideButtons::SlideButtons(SlidePlayback* playback, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("slideButtons"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    previous_ = button(QStringLiteral("slidePrevious"), QStringLiteral("上一页"), this);
    // Counts from the target, not the page on screen: with page index 1 showing and 2 already
    // asked for, this returns to 1.
    connect(previous_, &QPushButton::clicked, this, [this] {
        if (playback_) playback_->go(playback_->targetIndex() - 1);
    });
    counter_ = new QLabel(this);
    counter_->setObjectName(QStringLiteral("slideCounter"));
    counter_->setFont(Theme::digits(Theme::TextStyle::callout));
    next_ = button(QStringLiteral("slideNext"), QStringLiteral("下一页"), this);
    connect(next_, &QPushButton::clicked, this, [this] {
        if (playback_) playback_->go(playback_->targetIndex() + 1);
    });
    reset_ = button(QStringLiteral("slideReset"), QStringLiteral("复位"), this);
    reset_->setToolTip(QStringLiteral("回到首页，重置动画"));
    connect(reset_, &QPushButton::clicked, this, [this] {
        if (playback_) playback_->go(0);
    });
    pageError_ = note(QStringLiteral("slidePageError"), Theme::TextStyle::callout, this);
    guides_ = button(QStringLiteral("slideGuides"), QStringLiteral("标出可点区域"), this);
    guides_->setCheckable(true);
    guides_->setFont(Theme::font(Theme::TextStyle::caption));
    guides_->setToolTip(QStringLiteral("只在控台标出原稿按钮的位置。直接点画面即可触发。"));
    connect(guides_, &QPushButton::toggled, this, [this](bool on) {
        // refresh() sets this button too, which fires toggled again. The comparison stops that
        // echo from reaching the playback.
        if (playback_ && playback_->guides() != on) playback_->setGuides(on);
    });
    limited_ = note(QStringLiteral("slideLimited"), Theme::TextStyle::caption, this);
    limited_->setText(QStringLiteral("部分效果未支持"));

    for (QWidget* item :
         {static_cast<QWidget*>(previous_), static_cast<QWidget*>(counter_), static_cast<QWidget*>(next_),
          static_cast<QWidget*>(reset_), static_cast<QWidget*>(pageError_), static_cast<QWidget*>(guides_),
          static_cast<QWidget*>(limited_)})
        row->addWidget(item);
    // With a null deck setPlayback() returns early, since playback_ is already null; the refresh
    // after it then sets the empty state. Both need all the widgets above to exist.
    setPlayback(playback);
    refresh();
}

void SlideButtons::setPlayback(SlidePlayback* playback) {
    if (playback_ == playback) return;
    // Drops only the old deck's connections to this row; otherwise it would go on triggering
    // refreshes, and setting it again later would connect it twice.
    if (playback_) disconnect(playback_, nullptr, this, nullptr);
    playback_ = playback;
    if (playback_) {
        // The list deduces a single member pointer type, so a signal with a different signature
        // cannot join it.
        for (auto changed :
             {&SlidePlayback::indexChanged, &SlidePlayback::targetIndexChanged, &SlidePlayback::pageErrorChanged,
              &SlidePlayback::guidesChanged, &SlidePlayback::frameChanged})
            connect(playback_, changed, this, &SlideButtons::refresh);
        // Qt clears QPointers before it emits destroyed, so refresh() already sees no deck and
        // disables the page buttons.
        connect(playback_, &QObject::destroyed, this, &SlideButtons::refresh);
    }
    refresh();
}

// Handles a missing deck in every line: no pages, target 0, empty counter, and the optional parts
// hidden.
void SlideButtons::refresh() {
    const bool present = !playback_.isNull();
    const int pages = present ? int(playback_->pages().size()) : 0;
    const int target = present ? playback_->targetIndex() : 0;
    previous_->setEnabled(present && target > 0);
    // Indices start at 0: with five pages, target 3 still allows next, target 4 does not.
    next_->setEnabled(present && target + 1 < pages);
    // Shows the page on screen, which can lag behind the target: index 1 of five reads "2 / 5"
    // even when page 4 has been asked for.
    counter_->setText(present ? QStringLiteral("%1 / %2").arg(playback_->index() + 1).arg(pages) : QString());
    const std::optional<QString> error = present ? playback_->pageError() : std::nullopt;
    pageError_->setVisible(error.has_value());
    pageError_->setText(error.value_or(QString()));
    guides_->setVisible(present && !playback_->plan().buttons.isEmpty());
    if (present && guides_->isChecked() != playback_->guides()) guides_->setChecked(playback_->guides());
    limited_->setVisible(present && playback_->plan().limited);
}
