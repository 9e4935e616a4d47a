/*
 * Builds the top row once in the constructor; from then on refresh() copies the controller's state
 * into the widgets. User input goes the other way, as direct calls on the Desk or as changes to
 * the Console's state, and the result shows at the next refresh(). The menus are emptied and
 * refilled, both by refresh() and just before they open, so their entries hold no state worth
 * keeping. refresh() leaves an open menu alone.
 */
#include "console/HeaderBar.h"

#include "console/Console.h"
#include "console/ConsoleRules.h"
#include "console/MenuItems.h"
#include "controller/Desk.h"
#include "kit/ActionLabel.h"
#include "kit/LiteralTitle.h"
#include "kit/SymbolIcon.h"
#include "kit/SymbolText.h"
#include "kit/Theme.h"
#include "remote_panel/RemoteButton.h"

#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

HeaderBar::HeaderBar(Console& console, QWidget* parent) : QWidget(parent), console_(console), desk_(console.desk()) {
    setObjectName(QStringLiteral("headerBar"));
    setFixedHeight(50);
    Theme::paintSurface(this, Theme::deskPanel());

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(15, 0, 15, 0);
    row->setSpacing(10);

    auto* mark = new QLabel(this);
    mark->setObjectName(QStringLiteral("headerMark"));
    mark->setFixedSize(32, 32);
    mark->setPixmap(logoMark(32, devicePixelRatioF()));
    row->addWidget(mark);

    // InstantPopup opens the menu on a plain press, so the button needs no clicked handler. Its
    // text is set by refresh(), within the width limits below.
    projectMenuButton_ = new QToolButton(this);
    projectMenuButton_->setObjectName(QStringLiteral("projectMenu"));
    projectMenuButton_->setPopupMode(QToolButton::InstantPopup);
    projectMenuButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    projectMenuButton_->setAutoRaise(true);
    projectMenuButton_->setFont(Theme::font(Theme::TextStyle::headline));
    projectMenuButton_->setMinimumWidth(90);
    projectMenuButton_->setMaximumWidth(230);
    projectMenuButton_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    projectMenuButton_->setStyleSheet(
        QStringLiteral("QToolButton{color:white;border:none;}"
                       "QToolButton::menu-indicator{image:none;width:0;}"));
    projectMenu_ = new QMenu(projectMenuButton_);
    projectMenu_->setObjectName(QStringLiteral("projectMenuItems"));
    projectMenuButton_->setMenu(projectMenu_);
    // Filling at aboutToShow makes the list current at the moment of opening, even if the projects
    // changed after the last refresh().
    connect(projectMenu_, &QMenu::aboutToShow, this, &HeaderBar::fillProjectMenu);
    row->addWidget(projectMenuButton_);
    row->addStretch(1);

    auto* picker = new QWidget(this);
    picker->setObjectName(QStringLiteral("modePicker"));
    picker->setFixedSize(155, 24);
    auto* segments = new QHBoxLayout(picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    // A QButtonGroup is exclusive by default: checking one segment unchecks the other, which is
    // why refresh() only has to check the right one.
    mode_ = new QButtonGroup(picker);
    safeSegment_ = new QPushButton(QStringLiteral("现场待播"), picker);
    safeSegment_->setObjectName(QStringLiteral("modeSafe"));
    directSegment_ = new QPushButton(QStringLiteral("单击直出"), picker);
    directSegment_->setObjectName(QStringLiteral("modeDirect"));
    for (QPushButton* segment : {safeSegment_, directSegment_}) {
        segment->setCheckable(true);
        segment->setFocusPolicy(Qt::NoFocus);
        segment->setFont(Theme::font(Theme::TextStyle::callout));
        segment->setFixedHeight(24);
        segment->setStyleSheet(Theme::segmentStyle());
        mode_->addButton(segment);
        segments->addWidget(segment);
    }
    // Connected to clicked, not toggled: setChecked() in refresh() emits toggled but not clicked,
    // so showing the mode cannot write it back to the desk.
    connect(safeSegment_, &QPushButton::clicked, this, [this] { desk_.safeMode = true; });
    connect(directSegment_, &QPushButton::clicked, this, [this] { desk_.safeMode = false; });
    row->addWidget(picker);

    // Decided once, at construction: a remote that appears in the console later gets no button
    // here.
    if (console_.remote()) row->addWidget(new RemoteButton(*console_.remote(), this));

    checks_ = new ActionLabel(QStringLiteral("开场检查"), QStringLiteral("checkmark.circle"), false, this);
    checks_->setObjectName(QStringLiteral("showChecksButton"));
    connect(checks_, &QPushButton::clicked, this,
            [this] { console_.change([](ConsoleState& s) { s.checks = true; }); });
    row->addWidget(checks_);

    management_ = new ActionLabel(QStringLiteral("项目管理"), QStringLiteral("folder"), false, this);
    management_->setObjectName(QStringLiteral("managementMenu"));
    // setMenu() does not take ownership, so the button is made the menu's parent and deletes it.
    managementMenu_ = new QMenu(management_);
    managementMenu_->setObjectName(QStringLiteral("managementMenuItems"));
    management_->setMenu(managementMenu_);
    connect(managementMenu_, &QMenu::aboutToShow, this, &HeaderBar::fillManagementMenu);
    row->addWidget(management_);

    // The next three widgets share one place in the row. refreshProjection() shows at most one of
    // them: the preparing note, the button for a single screen, or the menu of screens.
    preparing_ = new SymbolText(Theme::TextStyle::callout, QFont::Normal, this);
    preparing_->setObjectName(QStringLiteral("projectionPreparing"));
    preparing_->set(QStringLiteral("display"), QStringLiteral("正在准备大屏…"), Theme::secondaryText());
    row->addWidget(preparing_);
    projectOne_ = new ActionLabel(QStringLiteral("开始投屏"), QStringLiteral("display"), true, this);
    projectOne_->setObjectName(QStringLiteral("projectionButton"));
    connect(projectOne_, &QPushButton::clicked, this, [this] {
        // The count is tested again at the click, because the list may have changed since the
        // button was shown. With no target or several, the click does nothing and front() is not
        // reached.
        if (desk_.projectorTargets->size() == 1) desk_.startProjection(desk_.projectorTargets->front());
    });
    row->addWidget(projectOne_);
    projectionMenuButton_ = new ActionLabel(QStringLiteral("选择大屏"), QStringLiteral("display"), true, this);
    projectionMenuButton_->setObjectName(QStringLiteral("projectionMenu"));
    projectionMenu_ = new QMenu(projectionMenuButton_);
    projectionMenu_->setObjectName(QStringLiteral("projectionMenuItems"));
    projectionMenuButton_->setMenu(projectionMenu_);
    connect(projectionMenu_, &QMenu::aboutToShow, this, &HeaderBar::fillProjectionMenu);
    row->addWidget(projectionMenuButton_);
}

void HeaderBar::refresh() {
    const QString name = literalTitle(desk_.project().name);
    // The comparison uses the converted title, since that is what the button holds; comparing the
    // raw name could differ at each refresh and set the text again for nothing.
    if (projectMenuButton_->text() != name) projectMenuButton_->setText(name);
    (desk_.safeMode ? safeSegment_ : directSegment_)->setChecked(true);
    // Refilling clears the menu and deletes its actions, so an open menu is skipped to keep the
    // entries under the operator's pointer. It catches up when it is next opened.
    if (!projectMenu_->isVisible()) fillProjectMenu();
    if (!managementMenu_->isVisible()) fillManagementMenu();
    refreshProjection();
}

void HeaderBar::fillProjectMenu() {
    projectMenu_->clear();
    int index = 0;
    for (const Project& project : desk_.library->projects) {
        // The id is copied because the action runs long after the loop, when the reference into
        // the project list may no longer hold. Object names count from zero: the first two
        // projects become project.0 and project.1.
        const QUuid id = project.id;
        menuItem(projectMenu_, QStringLiteral("project.%1").arg(index++), project.name,
                 [this, id] { desk_.select(id); });
    }
    projectMenu_->addSeparator();
    menuItem(projectMenu_, QStringLiteral("newProject"), QStringLiteral("新建婚礼…"),
             [this] { console_.present(Dialog::project); });
    menuItem(projectMenu_, QStringLiteral("venue"), QStringLiteral("宴会厅与画幅…"),
             [this] { console_.change([](ConsoleState& s) { s.config = true; }); });
}

// Refills the whole menu, so the enabled and checked states below are read from the desk anew each
// time. The names newProject and venue also occur in the project menu; look them up within their
// own menu.
void HeaderBar::fillManagementMenu() {
    QMenu* menu = managementMenu_;
    menu->clear();
    menuItem(menu, QStringLiteral("newProject"), QStringLiteral("新建婚礼…"),
             [this] { console_.present(Dialog::project); });
    menuItem(menu, QStringLiteral("venue"), QStringLiteral("宴会厅与画幅…"),
             [this] { console_.change([](ConsoleState& s) { s.config = true; }); });
    // Disabled while a progress note is set, that is, while the desk reports work under way.
    menuItem(menu, QStringLiteral("transfer"), QStringLiteral("备份、交接与模板…"), [this] {
        console_.change([](ConsoleState& s) { s.transfer = true; });
    })->setEnabled(!desk_.progressNote.get());
    menuItem(menu, QStringLiteral("importShow"), QStringLiteral("打开项目包…"), [this] { desk_.importShow(); });
    menuItem(menu, QStringLiteral("rename"), QStringLiteral("重命名当前项目…"),
             [this] { console_.present(Dialog::rename); });
    menu->addSeparator();
    // Can be chosen only when the desk holds a last position to go back to.
    menuItem(menu, QStringLiteral("restorePoint"), QStringLiteral("恢复上次环节到待播"), [this] {
        desk_.restorePoint();
    })->setEnabled(desk_.lastPosition.get().has_value());
    menuItem(menu, QStringLiteral("journalCopy"), QStringLiteral("从开奖存档恢复副本"),
             [this] { desk_.journalCopy(); });
    menuItem(menu, QStringLiteral("restoreCopy"), QStringLiteral("恢复上份存档为副本…"),
             [this] { desk_.restoreCopy(); });
    menuItem(menu, QStringLiteral("locateMissing"), QStringLiteral("批量定位缺失素材…"),
             [this] { desk_.locateMissing(); });
    menuItem(menu, QStringLiteral("diagnostics"), QStringLiteral("导出脱敏诊断…"), [this] { desk_.diagnostics(); });
    menu->addSeparator();
    // The triggered action is empty because the work hangs on toggled, which carries the new
    // state. An unset fallback shows as on, so the first choice of the entry stores false.
    QAction* fallback = menuItem(menu, QStringLiteral("fallback"), QStringLiteral("缺片时切回主画面"), [] {});
    fallback->setCheckable(true);
    fallback->setChecked(desk_.project().fallback.value_or(true));
    // Connect after setChecked(): the other way round, merely filling the menu with a checked
    // entry would emit toggled and change the project.
    connect(fallback, &QAction::toggled, this,
            [this](bool on) { desk_.mutateProject([on](Project& project) { project.fallback = on; }); });
    QAction* wraps = menuItem(menu, QStringLiteral("wraps"), QStringLiteral("自动下一条：末条接回第一条"), [] {});
    wraps->setCheckable(true);
    wraps->setChecked(desk_.project().wraps);
    // Connected after the check mark is set, for the same reason as the fallback entry.
    connect(wraps, &QAction::toggled, this, [this](bool on) { desk_.setWrap(on); });
}

void HeaderBar::fillProjectionMenu() {
    QMenu* menu = projectionMenu_;
    menu->clear();
    const QList<ProjectorDisplay>& targets = desk_.projectorTargets;
    // With no target the menu still opens, with a disabled line that says so and a command to
    // detect again. The loop below then adds nothing.
    if (targets.isEmpty()) {
        laterMenuItem(menu, QStringLiteral("noTarget"), QStringLiteral("尚未检测到独立外接屏"));
        menuItem(menu, QStringLiteral("redetect"), QStringLiteral("重新检测显示器"),
                 [this] { desk_.displaysChanged(); });
    }
    int index = 0;
    for (const ProjectorDisplay& display : targets) {
        const QString title =
            display.name + (display.mirrored ? QStringLiteral(" · 扩展并投屏") : QStringLiteral(" · 投屏"));
        // The display is captured by value, as the desk's list may be replaced before the entry is
        // chosen.
        menuItem(menu, QStringLiteral("target.%1").arg(index++), title,
                 [this, display] { desk_.startProjection(display); });
    }
    // Closing is offered whenever a screen is active, even if the target list is empty.
    if (desk_.activeScreen.get()) {
        menu->addSeparator();
        menuItem(menu, QStringLiteral("closeOutput"), QStringLiteral("关闭投屏"), [this] { desk_.closeOutput(); });
    }
}

// projectionForm() picks the form from three facts: a screen being prepared, a screen active, and
// the number of targets. Everything below follows that one answer.
void HeaderBar::refreshProjection() {
    const QList<ProjectorDisplay>& targets = desk_.projectorTargets;
    const ProjectionForm form =
        projectionForm(desk_.preparingScreen, desk_.activeScreen.get().has_value(), int(targets.size()));
    preparing_->setVisible(form == ProjectionForm::preparing);
    projectOne_->setVisible(form == ProjectionForm::single);
    projectionMenuButton_->setVisible(form == ProjectionForm::menu);
    if (form == ProjectionForm::single) {
        // front() needs a non-empty list, so this relies on the single form being given only when
        // there is a target.
        const ProjectorDisplay& display = targets.front();
        projectOne_->setTitle(display.mirrored ? QStringLiteral("扩展并投屏") : QStringLiteral("开始投屏"));
        projectOne_->setToolTip(QStringLiteral("投屏到") + display.name);
    }
    if (form == ProjectionForm::menu) {
        // The button doubles as a status: it bears the active screen's name, or the prompt to
        // choose one.
        projectionMenuButton_->setTitle(desk_.activeScreen.get() ? desk_.activeScreen->value().name
                                                                 : QStringLiteral("选择大屏"));
        if (!projectionMenu_->isVisible()) fillProjectionMenu();
    }
}
