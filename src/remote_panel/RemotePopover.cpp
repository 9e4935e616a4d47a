/*
 * Builds the pairing panel once, then redraws it from the state of PhoneRemote. Clicks go to
 * remote_ or out as hideRequested without changing the widgets' layout themselves; the changed
 * signal leads back to refresh(), which picks texts, colours and visible buttons from active,
 * paired, online and the presence of a code. Typing a relay address is the exception:
 * relayEdited() updates the error and the start button at once. A refresh ends in fitHeight(),
 * because hidden rows and new texts alter the height the panel needs.
 */
#include "remote_panel/RemotePopover.h"

#include "kit/SymbolIcon.h"
#include "kit/Theme.h"
#include "remote/PhoneRemote.h"
#include "remote_panel/RemoteColours.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shown whenever a phone is paired, even if a code is still there.
const QString pairedText =
    QStringLiteral("收起此窗口后仍可遥控。手机断网不会打断投屏。换手机或结束本场时，请先结束遥控。");
// Shown while a code waits for its phone. The ten minutes are wording only; nothing in this panel
// times the code.
const QString scanText =
    QStringLiteral("用手机相机扫码，在浏览器中打开。仅限一部手机，二维码 10 分钟内有效，请勿转发。");
const QString overviewText = QStringLiteral(
    "手机和电脑都需联网，可以使用不同网络。手机可查看本场素材名称、流程和本轮中奖号码，控制切屏、播放、PPT "
    "和抽奖。手机会显示当前 PPT。网页支持手机预览、点击和确认切出。请勿转发二维码。");

// The code on white with its margin, every module kept sharp.
QPixmap framedCode(const QImage& code, qreal ratio) {
    // Logical pixels: 208 for the code plus 18 on either side gives 244. At a device ratio of 2
    // the pixmap is 488 pixels wide and still lays out as 244.
    const int side = RemotePopover::codeSide + 2 * RemotePopover::codePadding;
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined, and the corners outside the rounded white square must
    // let the panel show through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(0, 0, side, side), 12, 12);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Nearest-neighbour scaling to device pixels keeps module edges hard. At ratio 2 the code
    // becomes 416 pixels wide and is drawn into 208 logical ones, so painting does not need to
    // resample it.
    const QImage scaled = code.scaled(QSize(RemotePopover::codeSide, RemotePopover::codeSide) * ratio,
                                      Qt::IgnoreAspectRatio, Qt::FastTransformation);
    painter.drawImage(QRectF(RemotePopover::codePadding, RemotePopover::codePadding, RemotePopover::codeSide,
                             RemotePopover::codeSide),
                      scaled);
    return pixmap;
}

// Word wrap makes a label's height depend on its width, which is what lets fitHeight() ask the
// layout for the height at the panel's width.
QLabel* wrapped(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

}  // namespace

RemotePopover::RemotePopover(PhoneRemote& remote, QWidget* parent) : QFrame(parent), remote_(remote) {
    setObjectName(QStringLiteral("remotePopover"));
    // The width must stay fixed: fitHeight() computes the height from it.
    setFixedWidth(panelWidth);
    setFrameShape(QFrame::StyledPanel);
    // A child widget paints no background of its own by default, so the window's content would
    // show through the panel.
    setAutoFillBackground(true);
    Theme::paintSurface(this, Theme::deskRaised());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);

    auto* title = new QHBoxLayout;
    auto* heading = new QLabel(QStringLiteral("手机遥控"), this);
    heading->setObjectName(QStringLiteral("remoteTitle"));
    // The theme's fonts are sized in pixels; the title is a size above the headline.
    QFont headingFont = Theme::font(Theme::TextStyle::headline, QFont::Bold);
    // Scaled by 1.3 and rounded to whole pixels: a headline of 15 pixels would give a title of 20.
    headingFont.setPixelSize(qRound(headingFont.pixelSize() * 1.3));
    heading->setFont(headingFont);
    title->addWidget(heading);
    title->addStretch(1);
    auto* close = new QPushButton(this);
    close->setObjectName(QStringLiteral("remotePopoverClose"));
    close->setAccessibleName(QStringLiteral("收起"));
    close->setFlat(true);
    close->setIcon(symbolIcon(QStringLiteral("xmark.circle.fill"), Theme::secondaryText(), 20));
    close->setIconSize(QSize(20, 20));
    // The panel does not hide itself; it only asks, and whoever listens to hideRequested closes
    // it. The pairing is not touched.
    connect(close, &QPushButton::clicked, this, &RemotePopover::hideRequested);
    title->addWidget(close);
    column->addLayout(title);

    code_ = new QLabel(this);
    code_->setObjectName(QStringLiteral("remoteCode"));
    code_->setAccessibleName(QStringLiteral("临时配对二维码"));
    code_->setAlignment(Qt::AlignCenter);
    column->addWidget(code_, 0, Qt::AlignHCenter);
    spinner_ = new QProgressBar(this);
    spinner_->setObjectName(QStringLiteral("remoteSpinner"));
    // An empty range from 0 to 0 turns the progress bar into a busy indicator with no percentage.
    spinner_->setRange(0, 0);
    spinner_->setTextVisible(false);
    spinner_->setFixedSize(80, 6);
    column->addWidget(spinner_, 0, Qt::AlignHCenter);

    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(6);
    statusSymbol_ = new QLabel(this);
    statusSymbol_->setObjectName(QStringLiteral("remoteStatusSymbol"));
    statusRow->addWidget(statusSymbol_);
    // Keeps the symbol beside the first line when a long status wraps onto several.
    statusRow->setAlignment(statusSymbol_, Qt::AlignTop);
    status_ = wrapped(this, "remoteStatus");
    status_->setFont(Theme::font(Theme::TextStyle::headline));
    statusRow->addWidget(status_, 1);
    column->addLayout(statusRow);

    instruction_ = wrapped(this, "remoteInstruction");
    instruction_->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    column->addWidget(instruction_);

    relay_ = new QLineEdit(this);
    relay_->setObjectName(QStringLiteral("remoteRelay"));
    relay_->setPlaceholderText(QStringLiteral("中转服务地址"));
    relay_->setAccessibleName(QStringLiteral("中转服务地址"));
    // The field is filled only here. refresh() leaves its text alone, so a half-typed address
    // survives changes of the remote's state.
    relay_->setText(remote_.relayText());
    // textEdited fires for the user's typing and not for setText(), so filling the field from code
    // never reports an edit.
    connect(relay_, &QLineEdit::textEdited, this, &RemotePopover::relayEdited);
    column->addWidget(relay_);
    relayError_ = wrapped(this, "remoteRelayError");
    // The message is set once; later only its visibility changes.
    relayError_->setText(RelayAddress::invalidText);
    relayError_->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::warning())));
    column->addWidget(relayError_);

    auto* buttons = new QHBoxLayout;
    start_ = new QPushButton(QStringLiteral("生成配对二维码"), this);
    start_->setObjectName(QStringLiteral("remoteStart"));
    start_->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;padding:4px 12px;border-radius:5px;}"
                                         "QPushButton:disabled{background:%2;}")
                              .arg(Theme::css(Theme::accent()), Theme::css(Theme::hairline())));
    end_ = new QPushButton(QStringLiteral("结束遥控"), this);
    end_->setObjectName(QStringLiteral("remoteEnd"));
    end_->setStyleSheet(QStringLiteral("QPushButton{color:%1;}").arg(Theme::css(RemoteColours::red())));
    hide_ = new QPushButton(QStringLiteral("收起"), this);
    hide_->setObjectName(QStringLiteral("remoteHide"));
    refresh_ = new QPushButton(QStringLiteral("刷新二维码"), this);
    refresh_->setObjectName(QStringLiteral("remoteRefresh"));
    connect(start_, &QPushButton::clicked, this, [this] { remote_.start(); });
    // Refreshing a code is the same call as starting a pairing; the two buttons differ in when
    // they are shown.
    connect(refresh_, &QPushButton::clicked, this, [this] { remote_.start(); });
    connect(end_, &QPushButton::clicked, this, [this] { remote_.stop(QStringLiteral("未开启")); });
    connect(hide_, &QPushButton::clicked, this, &RemotePopover::hideRequested);
    buttons->addWidget(start_);
    buttons->addWidget(end_);
    buttons->addStretch(1);
    buttons->addWidget(hide_);
    buttons->addWidget(refresh_);
    column->addLayout(buttons);

    web_ = new QCheckBox(QStringLiteral("允许手机预览、操作和切出网页"), this);
    web_->setObjectName(QStringLiteral("remoteWebEnabled"));
    web_->setFont(Theme::font(Theme::TextStyle::caption));
    // clicked, unlike toggled, is not emitted by setChecked(). The setChecked() in refresh()
    // therefore does not send the value back to the remote.
    connect(web_, &QCheckBox::clicked, this, [this](bool on) { remote_.setWebEnabled(on); });
    column->addWidget(web_);

    caption_ = wrapped(this, "remoteCaption");
    // Fixed wording: the eight hours are not read from the remote.
    caption_->setText(QStringLiteral("配对最长 8 小时 · 切换场次或退出后失效"));
    caption_->setFont(Theme::font(Theme::TextStyle::caption));
    caption_->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    column->addWidget(caption_);

    // Queued, so the refresh runs from the event loop after the code that emitted the signal has
    // returned, and reads the state as it is by then.
    connect(&remote_, &PhoneRemote::changed, this, &RemotePopover::refresh, Qt::QueuedConnection);
    // Sets the first texts and visibility without waiting for a change. It touches nearly all the
    // widgets, so it must come after they are made.
    refresh();
}

// Passes each edit on to the remote, which judges whether the address is valid.
void RemotePopover::relayEdited() {
    const bool valid = remote_.setRelayAddress(relay_->text());
    // A field that is blank or holds only spaces shows no error, even if the remote rejects it;
    // the start button follows validity alone.
    relayError_->setVisible(!valid && !relay_->text().trimmed().isEmpty());
    start_->setEnabled(valid);
}

// Safe to repeat: it derives everything from the remote's present state and the text in the field,
// and remembers nothing between calls.
void RemotePopover::refresh() {
    const bool active = remote_.active;
    const bool paired = remote_.paired;
    const bool online = remote_.online;
    const bool hasCode = !remote_.qr().isNull();

    if (hasCode) code_->setPixmap(framedCode(remote_.qr, devicePixelRatioF()));
    code_->setVisible(hasCode);
    // Spins only between the start of a pairing and the arrival of its code, so the spinner and
    // the code never show together.
    spinner_->setVisible(!hasCode && active && !paired);

    const QColor statusColour = online ? RemoteColours::green() : QColor(Qt::white);
    status_->setText(remote_.status);
    status_->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(statusColour)));
    status_->setProperty("tint", statusColour.name());
    const QString symbol = online ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("iphone");
    // Sized by the status text's font in pixels, so the symbol matches the line it stands beside.
    statusSymbol_->setPixmap(symbolPixmap(symbol, status_->font().pixelSize(), statusColour, devicePixelRatioF()));
    statusSymbol_->setProperty("symbol", symbol);

    // Paired wins over a code still present; with neither, the general introduction is shown, also
    // while the code is awaited.
    instruction_->setText(paired ? pairedText : hasCode ? scanText : overviewText);

    // The relay address is set while idle; a running pairing keeps the one it started with.
    relay_->setVisible(!active);
    // Asks for the address the remote holds, whereas the blank check below looks at the field's
    // own text.
    const bool relayValid = remote_.relayAddress().has_value();
    relayError_->setVisible(!active && !relayValid && !relay_->text().trimmed().isEmpty());
    start_->setVisible(!active);
    start_->setEnabled(relayValid);
    end_->setVisible(active);
    // While a pairing is active exactly one of these two buttons shows: refresh when an unpaired
    // code is on display, hide when a phone is paired or the code has not come yet.
    hide_->setVisible(active && (paired || !hasCode));
    refresh_->setVisible(active && !paired && hasCode);

    web_->setChecked(remote_.webEnabled);
    caption_->setVisible(active);
    fitHeight();
}

// The height the wrapped texts need at the panel's own width. adjustSize() would take the height
// for the layout's preferred width, which a long unwrapped line makes wider than the panel, and the
// texts would then be cut at top and bottom.
void RemotePopover::fitHeight() {
    // Texts and visibility have just changed, and the layout would otherwise recalculate only
    // later; activating it first makes the height below count the new content.
    layout()->activate();
    resize(width(), heightForWidth(width()));
}
