/*
 * Builds the first step's widgets and keeps them in line with two sources: the stored raffle,
 * reached through desk_, and the drafts in RafflePanelState. User signals write to one of the two,
 * and refresh() reads both and sets the widgets to match. A held gesture writes a draft, then
 * stores the result and drops the draft, in that order. Background photos come from a drop or the
 * file dialog, are decoded on a worker thread, and are installed only if the request is still the
 * newest one for the same project.
 */
#include "raffle_panel/LookDesigner.h"

#include "controller/Desk.h"
#include "kit/DroppedUrls.h"
#include "kit/SymbolIcon.h"
#include "kit/Theme.h"
#include "library/OrientedPhoto.h"
#include "library/Shelf.h"
#include "media/MediaRevision.h"
#include "raffle_panel/ColorWell.h"
#include "raffle_panel/LookEdits.h"
#include "raffle_panel/RaffleCropMap.h"
#include "raffle_panel/RafflePanel.h"
#include "raffle_panel/TextLayerControls.h"
#include "raffle_screen/RaffleScreen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <cmath>

namespace {

const QString unreadablePhoto = QStringLiteral("这张背景图片无法读取，请选择其他图片。");
// Compared instead of exactly 1, so rounding noise in a stored zoom still counts as unzoomed:
// 1.000001 passes, while 1.001, the slider's first step up, does not.
constexpr double wholeZoom = 1.00001;
// The zoom slider has no steps: it runs over thousandths.
constexpr int zoomScale = 1000;

// A rounded surface with an outline drawn inside its edge: the accent at 2
// points while files are held over it, else a hairline. Files dropped on it
// are handed on, always taken as copies.
class Surface final : public QWidget {
  public:
    Surface(QColor fill, double radius, QWidget* parent) : QWidget(parent), fill_(fill), radius_(radius) {}

    // Tested before every use. Without it a drag entering the surface is ignored, so photoBox_,
    // which sets neither callback, is a plain painted box.
    std::function<void(const QList<QUrl>&)> dropped;  // empty: no drop zone
    std::function<void(bool)> hovering;               // files came over it or left it

    // Called from each refresh(), so an unchanged value returns before asking for a repaint.
    void setOver(bool over) {
        if (over == over_) return;
        over_ = over;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double line = over_ ? 2 : 1;
        // The pen is centred on the path, so half its width is pulled in on each side to keep the
        // stroke from being clipped. With a 2 point line in a box 100 wide, the path runs from 1
        // to 99 and the stroke covers 0 to 100.
        const QRectF shape = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
        painter.setPen(QPen(over_ ? Theme::accent() : Theme::hairline(), line));
        painter.setBrush(fill_);
        painter.drawRoundedRect(shape, radius_, radius_);
    }
    void dragEnterEvent(QDragEnterEvent* event) override {
        // Refusing here hands the drag on to a parent that may want it, and hovering is not
        // called, so the outline stays a hairline for text or other content without files.
        if (!dropped || !carriesFiles(*event->mimeData())) return event->ignore();
        acceptAsCopy(*event);
        if (hovering) hovering(true);
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (dropped) acceptAsCopy(*event);
    }
    void dragLeaveEvent(QDragLeaveEvent*) override {
        if (hovering) hovering(false);
    }
    void dropEvent(QDropEvent* event) override {
        acceptAsCopy(*event);
        // Qt ends a drag with either a leave or a drop, not both, so the highlight has to be
        // cleared here too. It goes before the files are handed on.
        if (hovering) hovering(false);
        if (dropped) dropped(droppedURLs(*event->mimeData()));
    }

  private:
    QColor fill_;
    double radius_;
    bool over_ = false;
};

QLabel* headline(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(Theme::font(Theme::TextStyle::headline, QFont::DemiBold));
    return label;
}

QLabel* secondary(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(Theme::font(Theme::TextStyle::caption));
    label->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    return label;
}

// Makes one half of a switch. A QButtonGroup is exclusive by default, so checking one button
// unchecks its neighbour; the caller connects clicked or the group's idClicked, neither of which
// setChecked() emits.
QPushButton* segment(const QString& name, const QString& text, QButtonGroup* group, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setStyleSheet(Theme::segmentStyle());
    group->addButton(button);
    return button;
}

}  // namespace

// project_ is read through desk_, which works because the header declares desk_ before it. It
// stays fixed for the widget's lifetime and lets endTyping() notice that another project has been
// selected.
LookDesigner::LookDesigner(RafflePanel& panel, QWidget* parent)
    : DesignStepView(parent), panel_(panel), desk_(panel.desk()), project_(desk_.project().id) {
    setObjectName(QStringLiteral("designStep"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(titleRow());
    column->addWidget(framingRow());
    column->addWidget(workArea());
    textControls_ = new TextLayerControls(panel_, this);
    column->addWidget(textControls_);
    column->addStretch(1);
    // Must come last: refresh() uses the widgets of all three rows and textControls_ without null
    // checks.
    refresh();
}

LookDesigner::~LookDesigner() {
    // The panel's state is gone by now: the field's focus leaving must not reach it.
    title_->disconnect(this);
}

void LookDesigner::hideEvent(QHideEvent* event) {
    // Runs before the base class handles the event. The typed title would otherwise wait in the
    // draft until the field reported the end of editing.
    endTyping();
    DesignStepView::hideEvent(event);
}

void LookDesigner::endTyping() {
    // The panel is hidden only after another project was selected: its title is not that project's.
    if (desk_.project().id == project_)
        commitTitle(panel_);
    else
        setDraftTitle(panel_, std::nullopt);
}

// The handlers hang on textEdited and activated, which Qt sends for the user's own actions only.
// refresh() can therefore set the text and the row without its values coming back as edits.
QWidget* LookDesigner::titleRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(headline(QStringLiteral("抽奖名称"), row));
    title_ = new QLineEdit(row);
    title_->setObjectName(QStringLiteral("raffleTitleField"));
    title_->setPlaceholderText(QStringLiteral("婚礼幸运抽奖"));
    // Stored when editing ends: a store writes the whole library, roster included.
    connect(title_, &QLineEdit::textEdited, this, [this](const QString& text) { setDraftTitle(panel_, text); });
    // Can arrive twice, for Return and again when focus leaves. The second call finds no draft,
    // and commitTitle() returns at once.
    connect(title_, &QLineEdit::editingFinished, this, &LookDesigner::endTyping);
    layout->addWidget(title_, 1);
    palette_ = new QComboBox(row);
    palette_->setObjectName(QStringLiteral("palettePicker"));
    palette_->setAccessibleName(QStringLiteral("预设配色"));
    connect(palette_, &QComboBox::activated, this, [this](int index) {
        // With an own default colour the list has an extra first row, so the presets sit one
        // lower: row 3 is allRaffleInks[2]. Without it, row 3 is allRaffleInks[3]. The test must
        // match the one refresh() uses to fill the list.
        const bool custom = panel_.raffle().defaultTextColor.has_value();
        if (custom && index == 0) return refresh();  // "自定义" changes nothing
        desk_.setRafflePalette(allRaffleInks[std::size_t(index - (custom ? 1 : 0))], std::nullopt);
    });
    layout->addWidget(palette_);
    defaultColor_ = new ColorWell(QStringLiteral("默认文字色"), row);
    defaultColor_->setObjectName(QStringLiteral("defaultColorWell"));
    connect(defaultColor_, &ColorWell::picked, this, [this](const RaffleRGB& color) {
        // The colour is stored beside the current preset, with honey standing in when none is set,
        // the same fallback refresh() uses.
        desk_.setRafflePalette(panel_.raffle().ink.value_or(RaffleInk::honey), color);
    });
    layout->addWidget(defaultColor_);
    return row;
}

QWidget* LookDesigner::framingRow() {
    framing_ = new QWidget(this);
    framing_->setObjectName(QStringLiteral("framingRow"));
    auto* layout = new QHBoxLayout(framing_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(headline(QStringLiteral("照片显示"), framing_));
    auto* modes = new QWidget(framing_);
    modes->setFixedWidth(166);
    modes->setAccessibleName(QStringLiteral("照片显示"));
    auto* modeLayout = new QHBoxLayout(modes);
    modeLayout->setContentsMargins(0, 0, 0, 0);
    modeLayout->setSpacing(0);
    auto* group = new QButtonGroup(modes);
    fill_ = segment(QStringLiteral("fillFraming"), QStringLiteral("铺满取景"), group, modes);
    fit_ = segment(QStringLiteral("fitFraming"), QStringLiteral("保留全图"), group, modes);
    modeLayout->addWidget(fill_);
    modeLayout->addWidget(fit_);
    // Connected to clicked, not toggled: refresh() checks these buttons itself, and toggled would
    // turn that into a new framing that throws away the user's zoom and position.
    connect(fill_, &QPushButton::clicked, this, [this] { chooseFraming(false); });
    connect(fit_, &QPushButton::clicked, this, [this] { chooseFraming(true); });
    layout->addWidget(modes);

    softMargins_ = new QCheckBox(QStringLiteral("虚化留白"), framing_);
    softMargins_->setObjectName(QStringLiteral("softMargins"));
    connect(softMargins_, &QCheckBox::clicked, this,
            [this](bool on) { storeFraming([on](Framing& framing) { framing.softMargins = on; }); });
    layout->addWidget(softMargins_);

    zoomControls_ = new QWidget(framing_);
    zoomControls_->setObjectName(QStringLiteral("zoomControls"));
    auto* zoomLayout = new QHBoxLayout(zoomControls_);
    zoomLayout->setContentsMargins(0, 0, 0, 0);
    auto* glass = new QLabel(zoomControls_);
    glass->setPixmap(
        symbolPixmap(QStringLiteral("minus.magnifyingglass"), 14, Theme::secondaryText(), devicePixelRatioF()));
    zoomLayout->addWidget(glass);
    zoom_ = new QSlider(Qt::Horizontal, zoomControls_);
    zoom_->setObjectName(QStringLiteral("zoomSlider"));
    zoom_->setAccessibleName(QStringLiteral("取景缩放"));
    // A QSlider holds whole numbers, so the range 1000 to 4000 stands for 1× to 4×. A value of
    // 2500 is 2.5×, and a page step of 100 is 0.1×.
    zoom_->setRange(1 * zoomScale, 4 * zoomScale);
    zoom_->setPageStep(zoomScale / 10);
    zoom_->setMinimumWidth(120);
    zoomLayout->addWidget(zoom_);
    zoomValue_ = new QLabel(zoomControls_);
    zoomValue_->setObjectName(QStringLiteral("zoomValue"));
    zoomValue_->setFont(Theme::digits(Theme::TextStyle::body));
    zoomLayout->addWidget(zoomValue_);
    // Held, the slider moves a draft the canvases draw; released, the zoom is stored once.
    connect(zoom_, &QSlider::sliderPressed, this, [this] {
        // Set before the draft is written, so a refresh() caused by that change already leaves the
        // slider alone under the user's hand.
        zooming_ = true;
        setTransientFrame(panel_, panel_.frameSetting());
    });
    connect(zoom_, &QSlider::valueChanged, this, [this](int value) {
        const double zoom = double(value) / zoomScale;
        // Reached when the value moves without the handle being held, as with arrow keys or the
        // wheel. No release will follow, so the value goes straight to the setting, not to a
        // draft.
        if (!zooming_) return panel_.setFrameValue(&Framing::zoom, zoom);
        // Builds on the running draft and replaces its zoom alone, so the other framing fields are
        // kept throughout the gesture.
        Framing draft = panel_.state().transientFrame.value_or(panel_.frameSetting());
        draft.zoom = zoom;
        setTransientFrame(panel_, draft);
    });
    connect(zoom_, &QSlider::sliderReleased, this, [this] {
        // Cleared first, so that refresh() may set the slider again. The zoom is then stored
        // before the draft is dropped; the other way round, the canvases could fall back to the
        // old zoom for a moment.
        zooming_ = false;
        const double zoom = double(zoom_->value()) / zoomScale;
        panel_.setFrameValue(&Framing::zoom, zoom);
        setTransientFrame(panel_, std::nullopt);
    });
    layout->addWidget(zoomControls_);
    layout->addStretch(1);

    auto* reset = new QPushButton(QStringLiteral("复位"), framing_);
    reset->setObjectName(QStringLiteral("resetFraming"));
    connect(reset, &QPushButton::clicked, this, [this] {
        // Starts from a default Framing and carries over just the mode and the soft margins, so a
        // reset recentres the picture without switching between fill and fit.
        storeFraming([](Framing& framing) {
            Framing centred;
            centred.softMargins = framing.softMargins;
            centred.fit = framing.fit;
            framing = centred;
        });
    });
    layout->addWidget(reset);
    return framing_;
}

QWidget* LookDesigner::workArea() {
    auto* area = new Surface(Theme::deskPanel(), 9, this);
    workArea_ = area;
    area->setObjectName(QStringLiteral("workArea"));
    // The highlight takes a detour through the panel's state: this handler records it, and
    // refresh() passes it to setOver(). Surface does not light itself.
    area->hovering = [this](bool over) {
        if (over != panel_.state().over) panel_.change([over](RafflePanelState& state) { state.over = over; });
    };
    area->setAcceptDrops(true);
    // One background is all a raffle has, so the first file counts and the rest of a multiple drop
    // is ignored.
    area->dropped = [this](const QList<QUrl>& urls) {
        if (urls.isEmpty()) return;
        setBackground(urls.first());
    };
    auto* columns = new QHBoxLayout(area);
    columns->setContentsMargins(12, 12, 12, 12);
    columns->setSpacing(14);
    columns->setAlignment(Qt::AlignTop);

    auto* left = new QWidget(area);
    left->setFixedWidth(169);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(8);
    auto* leftHeader = new QHBoxLayout;
    leftHeader->addWidget(headline(QStringLiteral("背景原图"), left));
    leftHeader->addStretch(1);
    backgroundMenu_ = new QToolButton(left);
    backgroundMenu_->setObjectName(QStringLiteral("backgroundMenu"));
    backgroundMenu_->setAccessibleName(QStringLiteral("背景图片操作"));
    backgroundMenu_->setIcon(symbolIcon(QStringLiteral("ellipsis.circle"), Theme::secondaryText()));
    backgroundMenu_->setAutoRaise(true);
    backgroundMenu_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(backgroundMenu_);
    QAction* replace = menu->addAction(QStringLiteral("更换图片…"), this, &LookDesigner::pickerBackground);
    replace->setObjectName(QStringLiteral("replaceBackground"));
    QAction* remove = menu->addAction(QStringLiteral("移除图片"), this, [this] {
        // The framing belongs to the photo it was chosen for, so both are cleared in one update
        // and no stored raffle keeps a frame without its picture.
        desk_.updateRaffle([](Raffle& raffle) {
            raffle.background.reset();
            raffle.framing.reset();
        });
    });
    remove->setObjectName(QStringLiteral("removeBackground"));
    backgroundMenu_->setMenu(menu);
    leftHeader->addWidget(backgroundMenu_);
    auto* headerBox = new QWidget(left);
    headerBox->setFixedHeight(24);
    headerBox->setLayout(leftHeader);
    leftHeader->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(headerBox);

    // Does not turn on drops of its own, so Qt offers files held over it to workArea_, the nearest
    // parent that accepts them.
    photoBox_ = new Surface(Theme::deskBase(), 6, left);
    photoBox_->setObjectName(QStringLiteral("photoBox"));
    // The map or the button, inset by 6 points inside the box's outline.
    auto* inset = new QVBoxLayout(photoBox_);
    inset->setContentsMargins(6, 6, 6, 6);
    photoStack_ = new QStackedLayout;
    inset->addLayout(photoStack_);
    // The whole box is the button: the symbol over its text, in the accent colour.
    pick_ = new QToolButton(photoBox_);
    pick_->setObjectName(QStringLiteral("pickBackground"));
    pick_->setAutoRaise(true);
    pick_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    pick_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    pick_->setIcon(symbolIcon(QStringLiteral("photo.badge.plus"), Theme::accent(), 22));
    pick_->setIconSize(QSize(22, 22));
    pick_->setStyleSheet(QStringLiteral("QToolButton{color:%1;border:none;}").arg(Theme::css(Theme::accent())));
    connect(pick_, &QToolButton::clicked, this, &LookDesigner::pickerBackground);
    photoStack_->addWidget(pick_);
    cropMap_ = new RaffleCropMap(
        [this](const Framing& framing, bool done) {
            // While the frame is being dragged, just the draft moves. At the end the framing is
            // stored first and the draft dropped after, as for the zoom slider.
            if (!done) return setTransientFrame(panel_, framing);
            desk_.updateRaffle([&](Raffle& raffle) { raffle.framing = framing; });
            setTransientFrame(panel_, std::nullopt);
        },
        photoBox_);
    cropMap_->setObjectName(QStringLiteral("cropMap"));
    photoStack_->addWidget(cropMap_);
    leftLayout->addWidget(photoBox_);
    cropHint_ = secondary(QString(), left);
    cropHint_->setObjectName(QStringLiteral("cropHint"));
    cropHint_->setWordWrap(true);
    leftLayout->addWidget(cropHint_);
    columns->addWidget(left, 0, Qt::AlignTop);

    auto* right = new QWidget(area);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(8);
    auto* rightHeader = new QHBoxLayout;
    auto* enlarge = new QPushButton(QStringLiteral("放大编辑"), right);
    enlarge->setObjectName(QStringLiteral("enlargeCanvas"));
    connect(enlarge, &QPushButton::clicked, this,
            [this] { panel_.change([](RafflePanelState& state) { state.fullscreenCanvas = true; }); });
    rightHeader->addWidget(enlarge);
    rightHeader->addStretch(1);
    auto* phaseBox = new QWidget(right);
    phaseBox->setAccessibleName(QStringLiteral("本机预览场景"));
    auto* phaseLayout = new QHBoxLayout(phaseBox);
    phaseLayout->setContentsMargins(0, 0, 0, 0);
    phaseLayout->setSpacing(0);
    phases_ = new QButtonGroup(phaseBox);
    // Each entry pairs a phase with its button's object name and its visible label. The phase's
    // number becomes the button's id, which idClicked casts back to a phase and refresh() uses to
    // find the button to check.
    const std::pair<RaffleShow::Phase, std::pair<const char*, QString>> entries[] = {
        {RaffleShow::Phase::ready, {"phaseReady", QStringLiteral("待机")}},
        {RaffleShow::Phase::rolling, {"phaseRolling", QStringLiteral("试播号码")}},
        {RaffleShow::Phase::result, {"phaseResult", QStringLiteral("示例开奖")}},
    };
    for (const auto& [phase, names] : entries) {
        QPushButton* button = segment(QString::fromLatin1(names.first), names.second, phases_, phaseBox);
        phases_->setId(button, int(phase));
        phaseLayout->addWidget(button);
    }
    connect(phases_, &QButtonGroup::idClicked, this,
            [this](int id) { setPreviewPhase(panel_, RaffleShow::Phase(id)); });
    rightHeader->addWidget(phaseBox);
    auto* rightHeaderBox = new QWidget(right);
    rightHeaderBox->setFixedHeight(24);
    rightHeader->setContentsMargins(0, 0, 0, 0);
    rightHeaderBox->setLayout(rightHeader);
    rightLayout->addWidget(rightHeaderBox);

    // Starts with the show and text part of this moment; refresh() replaces both later. Drags on a
    // layer come back through moveLayer(), which decides between draft and store by the done flag.
    preview_ = new RaffleScreen(
        desk_.clock(), desk_.motion(), designShow(panel_), panel_.state().textPart,
        [this](RaffleTextPart part, const RaffleTextStyle& style, bool done) { moveLayer(panel_, part, style, done); },
        right);
    preview_->setObjectName(QStringLiteral("designPreview"));
    rightLayout->addWidget(preview_, 0, Qt::AlignHCenter);

    auto* actions = new QHBoxLayout;
    actions->addWidget(secondary(QStringLiteral("拖动文字调整位置"), right));
    actions->addStretch(1);
    auto* save = new QPushButton(QStringLiteral("存为样式"), right);
    save->setObjectName(QStringLiteral("saveLook"));
    connect(save, &QPushButton::clicked, this, [this] { desk_.saveLook(); });
    actions->addWidget(save);
    auto* apply = new QPushButton(QStringLiteral("套用样式"), right);
    apply->setObjectName(QStringLiteral("applyLook"));
    connect(apply, &QPushButton::clicked, this, [this] { desk_.applyLook(); });
    actions->addWidget(apply);
    rightLayout->addLayout(actions);
    columns->addWidget(right, 1, Qt::AlignTop);
    return area;
}

// An unchanged height returns early, which spares a full refresh(). Otherwise refresh() applies it
// to the photo box and the preview together.
void LookDesigner::setDesignHeight(int height) {
    if (height == height_) return;
    height_ = height;
    refresh();
}

void LookDesigner::pickerBackground() {
    // Without a dialog provider the click does nothing. A cancelled or empty choice leaves the
    // current background as it is.
    if (!desk_.dialogs()) return;
    const std::optional<QList<QUrl>> chosen = desk_.dialogs()->open(OpenPanel{
        .title = QStringLiteral("选择背景图片"),
        .types = types(Shelf::image),
        .typeName = typeName(Shelf::image),
    });
    if (chosen && !chosen->isEmpty()) setBackground(chosen->first());
}

void LookDesigner::setBackground(const QUrl& url) {
    // Refused before the token is advanced, so a bad drop reports its message but does not cancel
    // a decode already under way.
    if (!url.isLocalFile()) {
        desk_.message = unreadablePhoto;
        return;
    }
    // Each request takes the next number, and an answer counts only if its number is still the
    // latest. If photo A gets 1 and photo B gets 2, A's answer is dropped whenever it arrives,
    // because 1 no longer equals backgroundToken_.
    const int token = ++backgroundToken_;
    const QUuid project = desk_.project().id;
    // Carries everything from the worker to the GUI thread in one value. A null photo means the
    // decode failed; an empty revision just means the photo is not kept under one.
    struct Decoded {
        std::optional<QString> revision;
        QImage photo;
        QImage copy;
    };
    // The worker captures the url by value and touches no member, since widgets and panel state
    // belong to the GUI thread. Passing this to then() brings the continuation back to the
    // widget's thread, where both may be used.
    QtConcurrent::run([url] {
        QImage photo = orientedPhoto(url);
        QImage copy = designCopy(photo);
        return Decoded{mediaRevision(url), std::move(photo), std::move(copy)};
    }).then(this, [this, token, project, url](const Decoded& decoded) {
        // A late answer never lands in another project, nor during this one's roll.
        if (token != backgroundToken_ || desk_.project().id != project || desk_.isDrawing()) return;
        // A failed decode leaves the previous photo, its framing and the stored url untouched;
        // only the message changes.
        if (decoded.photo.isNull()) {
            desk_.message = unreadablePhoto;
            return;
        }
        // The guest screen's cut then finds the photo decoded.
        if (decoded.revision) keepRaffleBackground(*decoded.revision, decoded.photo);
        // The panel receives the picture before the project receives its url, so whoever reacts to
        // the stored change already finds the new photo. A frame drafted over the old photo is
        // dropped here, or it would be drawn over the new one.
        panel_.change([&](RafflePanelState& state) {
            state.transientFrame.reset();
            state.preview = decoded.photo;
            state.designPhoto = decoded.copy;
        });
        // Worked out from the full photo's size, not from the design copy's.
        const Framing framing = framingFor(decoded.photo.size());
        // Url and framing go in together, so the new photo is never stored with the frame of the
        // old one.
        desk_.updateRaffle([&](Raffle& raffle) {
            raffle.background = url;
            raffle.framing = framing;
        });
    });
}

// Both modes start from a default Framing, so earlier zoom and position are lost on purpose of the
// switch. Soft margins are turned on for fill as well, though refresh() shows their box in
// whole-photo mode only.
void LookDesigner::chooseFraming(bool fit) {
    storeFraming([fit](Framing& framing) {
        framing = Framing();
        framing.softMargins = true;
        framing.fit = fit;
    });
    setTransientFrame(panel_, std::nullopt);
}

// Applies the change to a copy of the current setting and writes the whole value back. Fields the
// callback leaves alone keep their values, and a raffle that had no framing of its own gains a
// complete one.
void LookDesigner::storeFraming(const std::function<void(Framing&)>& change) {
    Framing framing = panel_.frameSetting();
    change(framing);
    desk_.updateRaffle([&](Raffle& raffle) { raffle.framing = framing; });
}

// The one place where state flows into the widgets. It may run at any time, even in the middle of
// a gesture, so it must neither store anything nor overwrite what the user is holding or typing.
void LookDesigner::refresh() {
    const Raffle raffle = panel_.raffle();
    const RafflePanelState& draft = panel_.state();
    // While a draft title exists the field is left to the user. Equal text is skipped too, because
    // setText() would move the cursor to the end.
    if (!draft.draftTitle && title_->text() != raffle.title) title_->setText(raffle.title);

    const bool custom = raffle.defaultTextColor.has_value();
    const RaffleInk ink = raffle.ink.value_or(RaffleInk::honey);
    {
        const QSignalBlocker blocker(palette_);
        const int wanted = int(allRaffleInks.size()) + (custom ? 1 : 0);
        // The extra row is the one thing that changes the length, so the count alone tells whether
        // the list must be rebuilt.
        if (palette_->count() != wanted) {
            palette_->clear();
            if (custom) palette_->addItem(QStringLiteral("自定义"));
            for (RaffleInk preset : allRaffleInks) palette_->addItem(rawValue(preset));
        }
        // Uses the preset's enum number as its row, so allRaffleInks has to list the presets in
        // enum order, starting at 0.
        palette_->setCurrentIndex(custom ? 0 : int(ink));
    }
    defaultColor_->setColor(raffle.defaultTextColor.value_or(inkColor(ink)));

    const bool photo = !panel_.state().preview.isNull();
    const Framing setting = panel_.frameSetting();
    // Fit counts as the whole photo only while it is not zoomed. Fit at 1.5× is treated as fill:
    // the fill button is checked and the zoom controls appear in place of the soft margins box.
    const bool whole = setting.fit && setting.zoom <= wholeZoom;
    framing_->setVisible(photo);
    // In an exclusive group Qt ignores unchecking the checked button, so going to whole-photo mode
    // works through the next line, which checks fit_ and thereby releases fill_.
    fill_->setChecked(!whole);
    fit_->setChecked(whole);
    softMargins_->setVisible(whole);
    softMargins_->setChecked(setting.softMargins.value_or(false));
    zoomControls_->setVisible(!whole);
    const double shownZoom = draft.transientFrame.value_or(setting).zoom;
    if (!zooming_) {
        // Without the blocker, setValue() would reach the valueChanged handler and store the zoom
        // again, rounded to thousandths, although nobody had touched the slider.
        const QSignalBlocker blocker(zoom_);
        zoom_->setValue(int(std::lround(shownZoom * zoomScale)));
    }
    zoomValue_->setText(QString::number(shownZoom, 'f', 1) + QStringLiteral("×"));

    static_cast<Surface*>(workArea_)->setOver(draft.over);
    // Depends on the stored url, not on a decoded photo, so a background that could not be loaded
    // can still be replaced or removed.
    backgroundMenu_->setVisible(raffle.background.has_value());
    photoBox_->setFixedHeight(height_);
    photoStack_->setCurrentWidget(photo ? static_cast<QWidget*>(cropMap_) : pick_);
    pick_->setText(raffle.background ? QStringLiteral("重新选择图片") : QStringLiteral("拖入或选择图片"));
    cropMap_->setImage(panel_.state().designPhoto);
    cropMap_->setAspect(desk_.outputAspect());
    // The map gets the stored framing and the one to show. Without a draft both are the same.
    cropMap_->setFrames(setting, draft.transientFrame.value_or(setting));
    cropHint_->setVisible(photo);
    cropHint_->setText(whole ? QStringLiteral("完整照片进入画面") : QStringLiteral("拖动取景框选择显示区域"));

    // A phase with no button of its own gives null here, and the checked button then stays as it
    // was.
    if (QAbstractButton* phase = phases_->button(int(draft.previewPhase))) phase->setChecked(true);
    // The width follows from the height and the output's aspect: at 16:9 and the initial height of
    // 191, 339.56 rounds to 340.
    preview_->setFixedSize(int(std::lround(height_ * desk_.outputAspect())), height_);
    preview_->setSelectedPart(draft.textPart);
    preview_->setShow(designShow(panel_));
    textControls_->refresh();
}
