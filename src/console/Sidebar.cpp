/*
 * Builds the navigation column and mirrors the console's and the desk's state in it. Clicks change
 * the page flags in the console's state, and refresh derives from those flags which row is
 * highlighted, fills in the counts and locks most of the navigation during a draw. Below the rows
 * sits a small guest preview that refresh turns on or off and refreshPreview feeds from one of two
 * sources. The menu for the project's main picture is filled just before it opens, so refresh does
 * not have to maintain it.
 */
#include "console/Sidebar.h"

#include "console/Console.h"
#include "controller/Desk.h"
#include "controller/StandbyRules.h"
#include "kit/Divider.h"
#include "kit/LiteralTitle.h"
#include "kit/MenuChevron.h"
#include "kit/Restyle.h"
#include "kit/SymbolIcon.h"
#include "kit/Theme.h"
#include "library/Kind.h"
#include "web/WebAudience.h"
#include "web/WebPagePool.h"
#include "web/WebSurface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The colour is taken by value, so the caller's copy keeps its own alpha.
QColor withAlpha(QColor color, float alpha) {
    color.setAlphaF(alpha);
    return color;
}

// A 34-point row button whose label is laid out inside it.
QPushButton* rowButton(const QString& name, QWidget* parent) {
    // The button gets no text of its own. Its content is the labels that part adds to the layout
    // made here.
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFixedHeight(34);
    button->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(8);
    return button;
}

// Appends a label to a button made by rowButton; the cast relies on the horizontal layout set
// there. Labels appear in the order of the calls, and a stretch added between two calls pushes the
// later ones to the right edge.
QLabel* part(QPushButton* button, const QString& name) {
    auto* label = new QLabel(button);
    label->setObjectName(name);
    // Lets presses on the label fall through to the button beneath, so the whole row is one
    // target.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    static_cast<QHBoxLayout*>(button->layout())->addWidget(label);
    return label;
}

// Sets the button's background and, through the descendant rule, the text colour of the labels in
// it. Icons are pixmaps and are not reached by this, so refresh draws them again in the matching
// colour.
void paint(QPushButton* button, const QColor& foreground, const QColor& background, int radius) {
    restyle(*button, QStringLiteral("QPushButton{background:%1;border:none;border-radius:%2px;}"
                                    "QPushButton QLabel{color:%3;}")
                         .arg(Theme::css(background))
                         .arg(radius)
                         .arg(Theme::css(foreground)));
}

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(Theme::font(Theme::TextStyle::caption, QFont::DemiBold));
    label->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    return label;
}

}  // namespace

Sidebar::Sidebar(Console& console, QWidget* parent) : QWidget(parent), console_(console), desk_(console.desk()) {
    setObjectName(QStringLiteral("sidebar"));
    Theme::paintSurface(this, Theme::deskPanel());
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(14, 14, 14, 14);
    stack->setSpacing(3);

    flow_ = rowButton(QStringLiteral("flowButton"), this);
    part(flow_, QStringLiteral("flowIcon"));
    QLabel* flowTitle = part(flow_, QStringLiteral("flowTitle"));
    flowTitle->setText(QStringLiteral("本场流程"));
    flowTitle->setFont(Theme::font(Theme::TextStyle::headline));
    static_cast<QHBoxLayout*>(flow_->layout())->addStretch(1);
    flowCount_ = part(flow_, QStringLiteral("flowCount"));
    // Shows the running order. The page flags are changed together, since refresh reads them in
    // combination, and the selection and managing mode are dropped on the way.
    connect(flow_, &QPushButton::clicked, this, [this] {
        console_.change([](ConsoleState& s) {
            s.flow = true;
            s.rafflePage = false;
            s.largeMonitor = false;
            s.selection = {};
            s.managing = false;
        });
    });
    stack->addWidget(flow_);

    QLabel* library = caption(QStringLiteral("素材库"), this);
    library->setContentsMargins(0, 5, 0, 5);
    stack->addWidget(library);

    for (Shelf shelf : allShelves) {
        // The raw value of the shelf goes into the object name, which gives the rows distinct
        // names.
        QPushButton* row = rowButton(QStringLiteral("shelfRow.") + rawValue(shelf), this);
        row->setProperty("shelf", rawValue(shelf));
        QLabel* symbol = part(row, QStringLiteral("shelfIcon"));
        symbol->setFixedWidth(20);
        part(row, QStringLiteral("shelfTitle"))->setText(title(shelf));
        static_cast<QHBoxLayout*>(row->layout())->addStretch(1);
        QLabel* count = part(row, QStringLiteral("shelfCount"));
        count->setFont(Theme::digits(Theme::TextStyle::caption));
        // The shelf is captured by value because the loop variable is gone by the time of a click.
        // The test for a running draw backs up the disabled state, which is only as recent as the
        // last refresh.
        connect(row, &QPushButton::clicked, this, [this, shelf] {
            if (desk_.isDrawing()) return;
            console_.change([shelf](ConsoleState& s) {
                s.flow = false;
                s.rafflePage = false;
                s.shelf = shelf;
                s.largeMonitor = false;
            });
        });
        // refresh finds the rows through this map and looks up the same shelves, so a shelf must
        // be entered here before refresh runs.
        rows_.insert(shelf, row);
        stack->addWidget(row);
    }

    auto* divider = new Divider(Qt::Horizontal, this);
    stack->addSpacing(3);
    stack->addWidget(divider);
    stack->addSpacing(3);

    raffle_ = rowButton(QStringLiteral("raffleButton"), this);
    part(raffle_, QStringLiteral("raffleIcon"));
    QLabel* raffleTitle = part(raffle_, QStringLiteral("raffleTitle"));
    raffleTitle->setText(QStringLiteral("现场抽奖"));
    raffleTitle->setFont(Theme::font(Theme::TextStyle::headline));
    static_cast<QHBoxLayout*>(raffle_->layout())->addStretch(1);
    // Opens the raffle page. Unlike the rows above, this one is not disabled by refresh during a
    // draw.
    connect(raffle_, &QPushButton::clicked, this, [this] {
        console_.change([](ConsoleState& s) {
            s.flow = false;
            s.rafflePage = true;
            s.selection = {};
            s.managing = false;
        });
    });
    stack->addWidget(raffle_);

    // What the guests see of the live web clip's pop-up: the mirror while the
    // guest screen is open, else the page itself. Only to look at.
    previewCaption_ = new QLabel(QStringLiteral("宾客画面"), this);
    previewCaption_->setObjectName(QStringLiteral("guestPreviewCaption"));
    previewCaption_->setFont(Theme::font(Theme::TextStyle::caption));
    previewCaption_->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::accent())));
    preview_ = new QWidget(this);
    preview_->setObjectName(QStringLiteral("guestPreview"));
    Theme::paintSurface(preview_, Qt::black);
    preview_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A 16 by 9 box to start with; refreshPreview replaces it with the shape of the web viewport
    // once there is something to show.
    preview_->setFixedSize(previewWidth, previewWidth * 9 / 16);
    auto* previewLayer = new QVBoxLayout(preview_);
    previewLayer->setContentsMargins(0, 0, 0, 0);
    // The mirror and the page share one layout. refreshPreview shows at most one of them, and the
    // visible one fills the box.
    previewMirror_ = new WebAudience(desk_.webFeed, WebAudience::Stopped::black, preview_);
    previewMirror_->setObjectName(QStringLiteral("guestPreviewMirror"));
    previewMirror_->setAttribute(Qt::WA_TransparentForMouseEvents);
    previewPage_ = new WebSurface(preview_);
    previewPage_->setObjectName(QStringLiteral("guestPreviewPage"));
    // Together with the mouse attribute below, this keeps a click in the preview from working the
    // guests' page.
    previewPage_->setInteractive(false);
    previewPage_->setAttribute(Qt::WA_TransparentForMouseEvents);
    previewLayer->addWidget(previewMirror_);
    previewLayer->addWidget(previewPage_);
    stack->addWidget(previewCaption_);
    stack->addWidget(preview_, 0, Qt::AlignHCenter);

    stack->addWidget(new Divider(Qt::Horizontal, this));
    QLabel* homeCaption = caption(QStringLiteral("项目主画面"), this);
    homeCaption->setFont(Theme::font(Theme::TextStyle::caption));
    homeCaption->setContentsMargins(0, 8, 0, 0);
    stack->addWidget(homeCaption);

    auto* homeLine = new QHBoxLayout;
    auto* frame = new QLabel(this);
    frame->setPixmap(symbolPixmap(QStringLiteral("photo.artframe"), 14, Theme::accent(), devicePixelRatioF()));
    home_ = new QLabel(this);
    home_->setObjectName(QStringLiteral("homeClip"));
    home_->setFont(Theme::font(Theme::TextStyle::callout));
    // Clip titles are free text and are shown as typed, even if they look like markup.
    home_->setTextFormat(Qt::PlainText);
    home_->setWordWrap(true);
    homeLine->addWidget(frame, 0, Qt::AlignTop);
    homeLine->addWidget(home_, 1);
    stack->addLayout(homeLine);

    homeButton_ = new QToolButton(this);
    homeButton_->setObjectName(QStringLiteral("homeMenu"));
    homeButton_->setText(QStringLiteral("选择主画面"));
    homeButton_->setPopupMode(QToolButton::InstantPopup);
    homeButton_->setAutoRaise(true);
    homeButton_->setStyleSheet(QStringLiteral("QToolButton{color:%1;}").arg(Theme::css(Theme::accent())));
    showMenuChevron(*homeButton_, Theme::accent());
    homeMenu_ = new QMenu(homeButton_);
    homeMenu_->setObjectName(QStringLiteral("homeMenuItems"));
    homeButton_->setMenu(homeMenu_);
    // Filled on opening, so the choices match the clips at that moment, without a rebuild at each
    // change of the project.
    connect(homeMenu_, &QMenu::aboutToShow, this, &Sidebar::fillHomeMenu);
    stack->addWidget(homeButton_, 0, Qt::AlignLeft);
    stack->addStretch(1);
    // Comes last because refresh looks up rows, labels and preview widgets created above.
    refresh();
}

// Copies the state into the column. It changes neither the console nor the project, and it ends
// the preview when its conditions no longer hold.
void Sidebar::refresh() {
    const ConsoleState& state = console_.state();
    const Project& project = desk_.project();

    // While a round rolls the column stays where it is: its entries take no click and look it.
    const bool drawing = desk_.isDrawing();
    // Outside a draw this is an empty string, which also removes the tooltip left from the last
    // one.
    const QString why = drawing ? StandbyText::drawing : QString();
    // The style sheets set by paint have no rule for disabled buttons, so the dimming is worked
    // into the colours. Icons and labels go through the same function and stay alike.
    const auto shown = [drawing](const QColor& colour) { return drawing ? Theme::dimmed(colour) : colour; };
    flow_->setEnabled(!drawing);
    flow_->setToolTip(why);
    flowCount_->setText(QString::number(project.sequence().size()));
    paint(flow_, shown(Theme::accent()), state.flow ? withAlpha(Theme::accent(), 0.16f) : Theme::deskRaised(), 7);
    flow_->findChild<QLabel*>(QStringLiteral("flowIcon"))
        ->setPixmap(symbolPixmap(QStringLiteral("list.number"), 16, shown(Theme::accent()), devicePixelRatioF()));

    for (Shelf shelf : allShelves) {
        QPushButton* row = rows_.value(shelf);
        // state.shelf keeps its value while the flow or raffle page is open, so the flags have to
        // be tested too; otherwise a shelf row would stay lit beside the open page.
        const bool chosen = state.shelf == shelf && !state.flow && !state.rafflePage;
        row->setProperty("selected", chosen);
        row->setEnabled(!drawing);
        row->setToolTip(why);
        // Unselected rows use a slightly transparent white, the chosen one the accent colour.
        const QColor foreground = shown(chosen ? Theme::accent() : QColor::fromRgbF(1, 1, 1, 0.82f));
        row->findChild<QLabel*>(QStringLiteral("shelfIcon"))
            ->setPixmap(symbolPixmap(icon(shelf), 16, foreground, devicePixelRatioF()));
        auto* name = row->findChild<QLabel*>(QStringLiteral("shelfTitle"));
        name->setFont(Theme::font(Theme::TextStyle::body, chosen ? QFont::DemiBold : QFont::Normal));
        auto* count = row->findChild<QLabel*>(QStringLiteral("shelfCount"));
        count->setText(QString::number(project.items(shelf).size()));
        paint(row, foreground, chosen ? withAlpha(Theme::accent(), 0.12f) : QColor(Qt::transparent), 6);
        // A widget's own style sheet wins over one inherited from its parent, so the count keeps
        // the secondary colour whatever paint gave the row.
        restyle(*count, QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    }

    const QColor raffleColour = state.rafflePage ? Theme::accent() : QColor(Qt::white);
    raffle_->findChild<QLabel*>(QStringLiteral("raffleIcon"))
        ->setPixmap(symbolPixmap(QStringLiteral("ticket"), 16, raffleColour, devicePixelRatioF()));
    paint(raffle_, raffleColour, state.rafflePage ? withAlpha(Theme::accent(), 0.12f) : QColor(Qt::transparent), 6);

    const std::optional<Clip> live = desk_.live();
    // The preview needs a guest page, a live clip from the web shelf, and an operator who is not
    // working the guest page at the moment.
    const bool previewing = desk_.guestPage.get() && !desk_.operatingGuest && live && live->shelf() == Shelf::web;
    previewCaption_->setVisible(previewing);
    preview_->setVisible(previewing);
    // Called when not previewing as well, since that call is what makes the surface let go of the
    // page.
    refreshPreview(previewing);

    const std::optional<Clip> home = project.home();
    home_->setText(home ? home->title() : QStringLiteral("尚未设置"));
}

// Chooses the source and the size of the preview. With an active screen the mirror is shown,
// without one the page itself, and with previewing off neither. Calling it again with the same
// state gives the same result.
void Sidebar::refreshPreview(bool previewing) {
    const bool mirrored = previewing && desk_.activeScreen.get();
    previewMirror_->setVisible(mirrored);
    previewPage_->setVisible(previewing && !mirrored);
    // The page goes back to the pool as soon as this place stops showing it.
    const QSizeF viewport = desk_.webViewport();
    // guestPage is dereferenced only when previewing is true, and refresh makes that depend on the
    // page being there. In the other cases the surface is handed a null page.
    previewPage_->showPage(previewing && !mirrored ? WebPagePool::view(desk_.guestPage->data()) : nullptr, viewport);
    // A hidden preview keeps its last size, so the sizing below is skipped.
    if (!previewing) return;
    // The lower bound of 1 keeps a viewport without height from causing a division by zero.
    const double aspect = viewport.width() / std::max(1.0, viewport.height());
    // Fits the box to the width first and to the height if it comes out too tall. A viewport of
    // 1080 by 1920 has an aspect of 0.5625, so at full width the box would be about 1.78 times as
    // high as wide; past maxPreviewHeight the height is capped and the width becomes 0.5625 of
    // that cap.
    QSize box(previewWidth, int(previewWidth / aspect));
    if (box.height() > maxPreviewHeight) box = QSize(int(maxPreviewHeight * aspect), maxPreviewHeight);
    preview_->setFixedSize(box);
}

// Rebuilds the list of possible main pictures from the project's clips, in their order. clear also
// deletes the menu's old actions and, with them, their connections.
void Sidebar::fillHomeMenu() {
    homeMenu_->clear();
    int offered = 0;
    for (const Clip& clip : desk_.project().clips) {
        // Offers images and skips clips on the web shelf, even where the address itself looks like
        // an image.
        if (kind(clip.url) != Kind::image || clip.shelf() == Shelf::web) continue;
        QAction* choice = homeMenu_->addAction(literalTitle(clip.title()));
        choice->setObjectName(QStringLiteral("homeChoice"));
        // The clip is copied into the handler, because the loop's reference points into a list
        // that may have changed by the time of the choice.
        connect(choice, &QAction::triggered, this, [this, clip] { desk_.setHome(clip); });
        ++offered;
    }
    // With nothing to offer, a single disabled entry tells the operator to add a picture first,
    // instead of an empty menu.
    if (offered == 0) homeMenu_->addAction(QStringLiteral("先添加 Logo 或图片"))->setEnabled(false);
}
