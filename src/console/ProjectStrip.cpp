/*
 * Builds the strip of project cards and keeps it in step with the desk's library. The constructor
 * lays out the caption, the create button and a sideways scroll area with an empty card row, then
 * calls refresh, which boils the library down to a key string and rebuilds the cards when that
 * string differs from the last one. A click goes to the desk or the console and changes no card
 * directly, so the new look appears at the next refresh. An event filter on the scroll viewport
 * turns wheel turns into sideways movement.
 */
#include "console/ProjectStrip.h"

#include "console/Console.h"
#include "controller/Desk.h"
#include "kit/Divider.h"
#include "kit/SymbolIcon.h"
#include "kit/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Builds one finished card. Its colours and count are fixed here and nothing updates them later: a
// change of name, count or selection reaches the strip as a new card.
QPushButton* projectCard(Desk& desk, const Project& project, bool current, QWidget* parent) {
    auto* card = new QPushButton(parent);
    card->setObjectName(QStringLiteral("projectCard"));
    card->setProperty("projectId", project.id.toString(QUuid::WithoutBraces));
    card->setProperty("current", current);
    card->setMinimumWidth(120);
    card->setCursor(Qt::PointingHandCursor);
    QColor fill = Theme::accent();
    fill.setAlphaF(0.12f);
    QColor outline = Theme::accent();
    outline.setAlphaF(0.6f);
    // The rule names QPushButton, so its border and padding stay off the labels inside the card.
    card->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;border:1px solid %2;border-radius:7px;"
                       "padding:6px 12px;text-align:left;}")
            .arg(Theme::css(current ? fill : Theme::deskRaised()), Theme::css(current ? outline : Theme::hairline())));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(8);
    auto* folder = new QLabel(card);
    folder->setPixmap(symbolPixmap(QStringLiteral("folder"), 16, current ? Theme::accent() : Theme::secondaryText(),
                                   card->devicePixelRatioF()));
    row->addWidget(folder);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    auto* name = new QLabel(project.name, card);
    name->setObjectName(QStringLiteral("projectName"));
    // A project name is free text. Left to detect the format itself, the label would render a name
    // such as <b>A</b> as bold markup instead of showing it as typed.
    name->setTextFormat(Qt::PlainText);
    QFont nameFont = Theme::font(Theme::TextStyle::body, QFont::DemiBold);
    name->setFont(nameFont);
    auto* count = new QLabel(QString::number(project.clips.size()) + QStringLiteral(" 项素材"), card);
    count->setObjectName(QStringLiteral("projectClipCount"));
    count->setFont(Theme::font(Theme::TextStyle::caption));
    count->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    lines->addWidget(name);
    lines->addWidget(count);
    row->addLayout(lines);
    row->addStretch(1);
    // A push button works out its size hint from its own text and icon, and this one has neither,
    // so the size is taken from the inner row. A row 90 wide still gives a card of at least 120,
    // while one 180 wide gives 180.
    card->setFixedHeight(row->sizeHint().height());
    card->setMinimumWidth(std::max(120, row->sizeHint().width()));
    // The id is copied into the handler, so the click does not depend on the project reference,
    // which is good only during the rebuild. With the card as context, the connection ends when
    // the card is deleted.
    QObject::connect(card, &QPushButton::clicked, card, [&desk, id = project.id] { desk.select(id); });
    return card;
}

}  // namespace

ProjectStrip::ProjectStrip(Console& console, QWidget* parent)
    : QWidget(parent), console_(console), desk_(console.desk()) {
    setObjectName(QStringLiteral("projectStrip"));
    setFixedHeight(height);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(12);

    auto* lead = new QVBoxLayout;
    lead->setSpacing(5);
    auto* caption = new QLabel(QStringLiteral("婚礼项目"), this);
    caption->setFont(Theme::font(Theme::TextStyle::caption, QFont::DemiBold));
    caption->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    auto* create =
        new QPushButton(symbolIcon(QStringLiteral("plus"), Theme::accent(), 12), QStringLiteral("新建项目"), this);
    create->setObjectName(QStringLiteral("newProjectButton"));
    create->setFlat(true);
    create->setFont(Theme::font(Theme::TextStyle::callout));
    create->setStyleSheet(QStringLiteral("QPushButton{color:%1;border:none;text-align:left;padding:0;}")
                              .arg(Theme::css(Theme::accent())));
    connect(create, &QPushButton::clicked, this, [this] { console_.present(Dialog::project); });
    lead->addWidget(caption);
    lead->addWidget(create);
    row->addLayout(lead);

    auto* divider = new Divider(Qt::Vertical, this);
    divider->setFixedHeight(32);
    row->addWidget(divider);

    auto* scroll = scroll_ = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("projectCards"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea,QScrollArea>QWidget>QWidget{background:transparent;}"));
    auto* holder = new QWidget;
    cards_ = new QHBoxLayout(holder);
    cards_->setContentsMargins(1, 1, 1, 1);
    cards_->setSpacing(8);
    // This stretch stays the last item for good: it pushes the cards to the left, and refresh
    // counts on it when it empties and refills the row.
    cards_->addStretch(1);
    scroll->setWidget(holder);
    // Installed after the scroll area's own viewport filter, so this one sees the wheel first.
    scroll->viewport()->installEventFilter(this);
    row->addWidget(scroll, 1);
    refresh();
}

// Cheap to call often: without a change in the key it leaves the cards, and with them the scroll
// position, alone.
void ProjectStrip::refresh() {
    const LibraryState& library = desk_.library;
    // The key holds what a card displays: the selected id, then id, name and clip count of the
    // projects in their order. Importing a fourth clip turns a 3 into a 4 and forces a rebuild,
    // while an edit inside a clip does not.
    QString wanted = library.selected.toString();
    for (const Project& project : library.projects)
        wanted += project.id.toString() + project.name + QString::number(project.clips.size());
    if (wanted == shown_) return;
    shown_ = wanted;
    while (cards_->count() > 1) delete cards_->takeAt(0)->widget();
    QWidget* holder = cards_->parentWidget();
    // Inserting at count minus one puts a card just before the stretch: with two cards present the
    // count is 3 and the next card lands at index 2, so library order is kept.
    for (const Project& project : library.projects)
        cards_->insertWidget(cards_->count() - 1, projectCard(desk_, project, project.id == library.selected, holder));
}

bool ProjectStrip::eventFilter(QObject* watched, QEvent* event) {
    if (watched != scroll_->viewport() || event->type() != QEvent::Wheel) return QWidget::eventFilter(watched, event);
    // The row has no height to scroll: an upright wheel moves it sideways.
    const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
    QScrollBar* sideways = scroll_->horizontalScrollBar();
    // A sideways delta wins when there is one. At value 50, an upright notch of -120 asks for 170,
    // and the scroll bar clamps the result to its range. Returning true afterwards keeps the
    // scroll area from handling the same wheel event again.
    sideways->setValue(sideways->value() - (delta.x() != 0 ? delta.x() : delta.y()));
    return true;
}
