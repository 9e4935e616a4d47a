/*
 * Lays out one line of small labels and rewrites them from the desk at each refresh(). What the
 * guests see stands left of the stretch, and sound and web media stand right of it. Nothing is
 * remembered between calls except what the labels show, so a refresh() needs no word of what
 * changed. An optional item that doesn't apply is hidden, and the layout closes its gap.
 */
#include "console/StatusRow.h"

#include "console/ConsoleRules.h"
#include "controller/Desk.h"
#include "kit/SymbolText.h"
#include "kit/Theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// Project and venue names go into these labels; the plain format keeps characters that look like
// markup from being read as rich text.
QLabel* caption(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(Theme::font(Theme::TextStyle::caption, QFont::Medium));
    label->setTextFormat(Qt::PlainText);
    return label;
}

void paint(QLabel* label, const QString& text, const QColor& color) {
    // An unchanged text isn't set again, but the colour is written regardless: the live wedding's
    // name can turn from accent to warning while its text stays the same.
    if (label->text() != text) label->setText(text);
    label->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(color)));
}

}  // namespace

StatusRow::StatusRow(Desk& desk, QWidget* parent) : QWidget(parent), desk_(desk) {
    setObjectName(QStringLiteral("statusRow"));
    setFixedHeight(26);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(15);
    guestOutput_ = new SymbolText(Theme::TextStyle::caption, QFont::Medium, this);
    guestOutput_->setObjectName(QStringLiteral("guestOutput"));
    liveWedding_ = caption(this, QStringLiteral("liveWedding"));
    venue_ = caption(this, QStringLiteral("venue"));
    blackout_ = caption(this, QStringLiteral("blackoutStatus"));
    videoSound_ = caption(this, QStringLiteral("videoSound"));
    webMedia_ = caption(this, QStringLiteral("webMedia"));
    soundOutput_ = new SymbolText(Theme::TextStyle::caption, QFont::Medium, this);
    soundOutput_->setObjectName(QStringLiteral("soundOutput"));
    row->addWidget(guestOutput_);
    row->addWidget(liveWedding_);
    row->addWidget(venue_);
    row->addWidget(blackout_);
    row->addStretch(1);
    row->addWidget(videoSound_);
    row->addWidget(webMedia_);
    row->addWidget(soundOutput_);
}

void StatusRow::refresh() {
    const QColor secondary = Theme::secondaryText();
    // Disconnected first: a lost screen wins over an open window.
    if (desk_.disconnected)
        guestOutput_->set(QStringLiteral("display"), QStringLiteral("外屏断开"), Theme::warning());
    else if (desk_.activeScreen.get())
        guestOutput_->set(QStringLiteral("display"), QStringLiteral("宾客屏已连接"), Theme::accent());
    else
        guestOutput_->set(QStringLiteral("display"), QStringLiteral("本机预演"), Theme::accent());

    const std::optional<Project> liveProject = desk_.liveProject();
    liveWedding_->setVisible(liveProject.has_value());
    if (liveProject)
        paint(liveWedding_, QStringLiteral("在播 · ") + liveProject->name,
              desk_.foreign() ? Theme::warning() : Theme::accent());

    const std::optional<QString>& venue = desk_.project().venue;
    // A venue that is absent and one that is empty are both hidden.
    venue_->setVisible(venue && !venue->isEmpty());
    if (venue) paint(venue_, *venue, secondary);

    blackout_->setVisible(desk_.isBlackedOut);
    paint(blackout_, QStringLiteral("宾客黑屏 · 后台继续"), Theme::warning());

    const std::optional<Clip> live = desk_.live();
    // Needs a live clip and a length above 0, so a live photo with duration 0 shows no sound text.
    videoSound_->setVisible(desk_.duration > 0 && live);
    // The clip is read only inside this test, as there may be none. Either the clip's own mute or
    // the desk's picture-only state gives the muted text; an unset mute flag counts as sound on.
    if (live)
        paint(videoSound_,
              live->muted.value_or(false) || desk_.pictureOnly
                  ? QStringLiteral("视频静音")
                  : QStringLiteral("原声 %1%").arg(volumePercent(live->volume)),
              secondary);

    webMedia_->setVisible(live && live->shelf() == Shelf::web);
    paint(webMedia_, desk_.webMuted ? QStringLiteral("网页媒体暂停") : QStringLiteral("网页媒体启用"), secondary);

    soundOutput_->set(QStringLiteral("speaker.wave.2"), desk_.outputName, secondary);
}
