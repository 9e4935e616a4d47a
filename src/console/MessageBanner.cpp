/*
 * Shows one line of news from the desk with a mark to dismiss it. refresh() only sets the text;
 * whether the banner is visible is decided by its owner, and keepRoom() settles what space it
 * takes while hidden.
 */
#include "console/MessageBanner.h"

#include "controller/Desk.h"
#include "kit/SymbolIcon.h"
#include "kit/SymbolText.h"
#include "kit/Theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>

#include <algorithm>

MessageBanner::MessageBanner(Desk& desk, QWidget* parent) : QWidget(parent), desk_(desk) {
    setObjectName(QStringLiteral("messageBanner"));
    Theme::paintSurface(this, Theme::deskRaised());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    text_ = new SymbolText(Theme::TextStyle::callout, QFont::Normal, this);
    text_->setObjectName(QStringLiteral("messageText"));
    text_->setLineLimit(2);
    row->addWidget(text_, 1);
    close_ = new QPushButton(this);
    close_->setObjectName(QStringLiteral("messageClose"));
    close_->setFlat(true);
    close_->setFocusPolicy(Qt::NoFocus);
    close_->setIcon(symbolIcon(QStringLiteral("xmark"), Qt::white, 12));
    close_->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;padding:2px;}"));
    close_->setAccessibleName(QStringLiteral("关闭"));
    connect(close_, &QPushButton::clicked, this, [this] { desk_.message = std::nullopt; });
    row->addWidget(close_);
}

void MessageBanner::keepRoom(bool on) {
    QSizePolicy policy = sizePolicy();
    // Returning early means the height is worked out only when the setting changes, not on
    // repeated calls.
    if (policy.retainSizeWhenHidden() == on) return;
    policy.setRetainSizeWhenHidden(on);
    setSizePolicy(policy);
    const QMargins margins = layout()->contentsMargins();
    // Two lines as the text lays them out, a pixel a line looser than the metrics.
    const int twoLines = 2 * (QFontMetrics(Theme::font(Theme::TextStyle::callout)).lineSpacing() + 1);
    // With a line spacing of 17, two lines take 2 * (17 + 1) = 36, and the margins of 8 above and
    // below make 52, unless the close button is taller. Turning it off resets the minimum to 0.
    setMinimumHeight(on ? margins.top() + margins.bottom() + std::max(twoLines, close_->sizeHint().height()) : 0);
}

void MessageBanner::refresh() {
    // A progress note hides the message without clearing it, so the message shows again once the
    // note is gone.
    const std::optional<QString>& note = desk_.progressNote;
    const std::optional<QString>& message = desk_.message;
    text_->set(QStringLiteral("info.circle"), note ? *note : message.value_or(QString()), Qt::white);
}
