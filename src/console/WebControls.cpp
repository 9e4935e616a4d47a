/*
 * Builds a row of controls that steer the live web page and mirrors the controller's state back
 * onto them. Clicks go to Desk or to the page it says is being operated; the handlers here set no
 * label or visibility, so those follow when refresh() runs next. refresh() keeps a copy of the
 * clip, and the close, switch, back and reload handlers read that copy at click time, so it has to
 * run before those buttons can address the right page.
 */
#include "console/WebControls.h"

#include "controller/Desk.h"
#include "kit/LiteralTitle.h"
#include "kit/MenuChevron.h"
#include "kit/SegmentedPicker.h"
#include "kit/SymbolIcon.h"
#include "kit/Theme.h"
#include "library/Project.h"
#include "remote/PhoneRemote.h"
#include "remote_panel/RemoteWebSwitch.h"
#include "web/WebPagePool.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QWebEngineHistory>
#include <QWebEngineView>

#include <array>
#include <cmath>

namespace {

constexpr std::array<double, 5> zoomPresets{0.75, 1.0, 1.25, 1.5, 2.0};

QString percent(double zoom) {
    // Cuts off the fraction instead of rounding: 1.15 * 100 is 114.99999999999999 in binary, so it
    // reads 114%, while the presets are exact and give 75, 100, 125, 150 and 200.
    return QString::number(qint64(std::trunc(zoom * 100))) + QStringLiteral("%");
}

// Hands the new menu back through `menu`. The button is the menu's parent, so the menu dies with
// it and the caller must not delete it.
QToolButton* menuButton(const QString& name, QMenu*& menu, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setStyleSheet(QStringLiteral("QToolButton{color:%1;}").arg(Theme::css(Theme::accent())));
    showMenuChevron(*button, Theme::accent());
    menu = new QMenu(button);
    menu->setObjectName(name + QStringLiteral("Items"));
    button->setMenu(menu);
    return button;
}

QPushButton* textButton(const QString& name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Clicking leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

QString zoomTitle(std::optional<double> zoom) {
    return QStringLiteral("缩放 ") + percent(zoom.value_or(1.0));
}

WebControls::WebControls(Desk& desk, PhoneRemote* remote, QWidget* parent) : QWidget(parent), desk_(desk) {
    setObjectName(QStringLiteral("webControls"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(7);

    media_ = textButton(QStringLiteral("webSound"), QStringLiteral("启用媒体"), this);
    media_->setToolTip(QStringLiteral("允许或暂停当前宾客网页的音视频"));
    // The state before the click is the request: muted (true) asks for sound on, unmuted (false)
    // for sound off. It is read at click time, not captured.
    connect(media_, &QPushButton::clicked, this, [this] { desk_.changeWebSound(desk_.webMuted); });
    row->addWidget(media_);

    picker_ = new SegmentedPicker(QStringLiteral("webPagePicker"), QStringLiteral("大屏网页"), QStringLiteral("原网页"),
                                  false, 142, this);
    picker_->setAccessibleName(QStringLiteral("操作页面"));
    connect(picker_, &SegmentedPicker::chosen, this, [this](bool guest) { desk_.selectWebControl(guest); });
    row->addWidget(picker_);

    closeGuest_ = new QToolButton(this);
    closeGuest_->setObjectName(QStringLiteral("closeGuestPage"));
    closeGuest_->setAutoRaise(true);
    closeGuest_->setIcon(symbolIcon(QStringLiteral("xmark.rectangle"), Qt::white, 16));
    closeGuest_->setToolTip(QStringLiteral("关闭大屏网页"));
    closeGuest_->setAccessibleName(QStringLiteral("关闭大屏网页"));
    connect(closeGuest_, &QToolButton::clicked, this, [this] { desk_.webPages.closeGuest(clip_.id); });
    row->addWidget(closeGuest_);

    switchButton_ = menuButton(QStringLiteral("webSwitch"), switchMenu_, this);
    switchButton_->setText(QStringLiteral("切换网页"));
    row->addWidget(switchButton_);

    if (remote) row->addWidget(new RemoteWebSwitch(*remote, this));

    QPushButton* back = textButton(QStringLiteral("webBack"), QStringLiteral("后退"), this);
    connect(back, &QPushButton::clicked, this, [this] {
        // There may be no page to operate, and a page at the start of its history has nowhere to
        // go back to.
        if (QWebEngineView* page = operatedPage(); page && page->history()->canGoBack()) page->back();
    });
    row->addWidget(back);
    QPushButton* reload = textButton(QStringLiteral("webReload"), QStringLiteral("刷新"), this);
    connect(reload, &QPushButton::clicked, this, [this] {
        if (QWebEngineView* page = operatedPage()) page->reload();
    });
    row->addWidget(reload);

    zoomButton_ = menuButton(QStringLiteral("webZoom"), zoomMenu_, this);
    for (double preset : zoomPresets) {
        QAction* choice = zoomMenu_->addAction(percent(preset));
        // The name drops the percent sign: 0.75 gives "75%", hence zoom.75.
        choice->setObjectName(QStringLiteral("zoom.") + percent(preset).chopped(1));
        connect(choice, &QAction::triggered, this, [this, preset] { desk_.setWebZoom(preset); });
    }
    row->addWidget(zoomButton_);
}

void WebControls::refresh(const Clip& clip) {
    clip_ = clip;
    media_->setText(desk_.webMuted ? QStringLiteral("启用媒体") : QStringLiteral("暂停媒体"));
    // Sound on waits for the operator's confirmation of the page; sound off always works.
    media_->setEnabled(desk_.webAllowed || !desk_.webMuted);
    const bool guest = !desk_.guestPage->isNull();
    picker_->setVisible(guest);
    picker_->setValue(desk_.operatingGuest);
    closeGuest_->setVisible(guest);
    const std::optional<Project> project = desk_.liveProject();
    // A single web clip leaves nothing to switch to. The project looked at is the live one, which
    // may differ from the selected one.
    const bool switches = project && project->items(Shelf::web).size() > 1;
    switchButton_->setVisible(switches);
    // An open menu is left alone, as refilling it would delete the entries while the operator is
    // choosing; a refresh after it closes fills it again.
    if (switches && !switchMenu_->isVisible()) fillSwitchMenu(*project);
    zoomButton_->setText(zoomTitle(clip.webZoom));
}

void WebControls::fillSwitchMenu(const Project& project) {
    switchMenu_->clear();
    for (const Clip& clip : project.items(Shelf::web)) {
        QAction* choice = switchMenu_->addAction(literalTitle(clip.title()));
        choice->setObjectName(QStringLiteral("webSwitchChoice"));
        // The clip and the project id are copied, because the project passed in is gone when the
        // entry is chosen. clip_ is read at that moment, so choosing the page already live does
        // nothing.
        connect(choice, &QAction::triggered, this, [this, clip, owner = project.id] {
            if (clip.id == clip_.id) return;
            desk_.chooseTarget(Target{.id = QUuid::createUuid(), .project = owner, .clip = clip});
        });
    }
}

QWebEngineView* WebControls::operatedPage() {
    return WebPagePool::view(desk_.controlWeb(clip_));
}
