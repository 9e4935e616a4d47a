/*
 * Builds the settings sheet and keeps its controls in step with one value, the clip that clip()
 * returns. An edit copies that clip, changes one field and passes the copy to setDraft(), whose
 * refresh() writes the whole state back into the widgets. Changes on the desk reach the same
 * refresh() through scheduleRefresh(). The movie length and the thumbnail come in later from
 * load(), each followed by a refresh. The desk gets nothing before apply(), which merges the draft
 * into the clip stored at that moment.
 */
#include "tools/ClipEditor.h"

#include "controller/Desk.h"
#include "controller/EditRules.h"
#include "kit/AdjustRow.h"
#include "kit/Divider.h"
#include "kit/Theme.h"
#include "library/Kind.h"
#include "media/FileThumbnail.h"
#include "media/MovieLengths.h"
#include "tools/ClipEdits.h"
#include "tools/ClipPreview.h"
#include "tools/EditorGeometry.h"
#include "tools/EditorRows.h"
#include "tools/SheetTitle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Marks a base crop of more than a quarter in showCrop().
const QColor orange(255, 149, 0);

QString secondaryColour() {
    return QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText()));
}

QLabel* caption(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Theme::font(Theme::TextStyle::caption));
    label->setStyleSheet(secondaryColour());
    return label;
}

}  // namespace

ClipEditor::ClipEditor(Desk& desk, MovieLengths& lengths, QUuid projectID, QUuid clipID, QWidget* parent)
    : QDialog(parent), desk_(desk), lengths_(lengths), projectID_(projectID), clipID_(clipID) {
    setObjectName(QStringLiteral("clipEditor"));
    setWindowTitle(QStringLiteral("素材设置"));
    setFixedWidth(columnWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(12);
    // The layout holds the sheet at its size hint, so it shrinks and grows as refresh() hides and
    // shows rows.
    column->setSizeConstraint(QLayout::SetFixedSize);

    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    heading_ = sheetTitle(QStringLiteral("素材设置"), this);
    heading_->setObjectName(QStringLiteral("editorHeading"));
    clipTitle_ = new QLabel(this);
    clipTitle_->setObjectName(QStringLiteral("editorClipTitle"));
    // A title that happens to contain markup is shown literally instead of being parsed as rich
    // text.
    clipTitle_->setTextFormat(Qt::PlainText);
    clipTitle_->setStyleSheet(secondaryColour());
    titles->addWidget(heading_);
    titles->addWidget(clipTitle_);
    header->addLayout(titles);
    header->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("editorCancel"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one would
    // take Enter away from the default button "应用".
    cancel->setAutoDefault(false);
    apply_ = new QPushButton(QStringLiteral("应用"), this);
    apply_->setObjectName(QStringLiteral("editorApply"));
    apply_->setDefault(true);
    header->addWidget(cancel);
    header->addWidget(apply_);
    column->addLayout(header);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply_, &QPushButton::clicked, this, &ClipEditor::apply);

    // Holds everything below the header, so that refresh() can hide it in one call when the clip
    // is gone.
    content_ = new QWidget(this);
    auto* rows = new QVBoxLayout(content_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(12);
    column->addWidget(content_);

    alias_ = new QLineEdit(content_);
    alias_->setObjectName(QStringLiteral("aliasField"));
    alias_->setPlaceholderText(QStringLiteral("素材别名"));
    rows->addWidget(alias_);
    // textEdited comes from typing only, not from setText(), so refresh() can fill the field
    // without creating a draft. The pickers use activated and the checkbox uses clicked for the
    // same reason; a signal that also fires on programmatic changes would turn each refresh into
    // an edit.
    connect(alias_, &QLineEdit::textEdited, this, [this](const QString& text) {
        std::optional<Clip> edited = clip();
        if (!edited) return;
        edited->label = text;  // an empty alias is kept as an empty label
        setDraft(std::move(*edited));
    });

    auto* previewRow = new QHBoxLayout;
    preview_ = new ClipPreview(content_);
    previewRow->addStretch(1);
    previewRow->addWidget(preview_);
    previewRow->addStretch(1);
    rows->addLayout(previewRow);
    // The translation counts from the press, not from the previous move, so it has to be applied
    // to the placement the drag began with. The first report saves that in base_. Reports of 12
    // and then 15 points must end 15 points away; added to the draft's latest layout they would
    // give 27.
    preview_->dragChanged = [this](QPointF translation) {
        std::optional<Clip> edited = clip();
        if (!edited) return;
        if (!base_) base_ = edited->layout;
        edited->layout = dragged(*base_, translation, preview_->size());
        setDraft(std::move(*edited));
    };
    // Forgetting the base makes the next drag start from the placement this one left in the draft.
    preview_->dragEnded = [this] { base_.reset(); };

    framingRow_ = new QWidget(content_);
    auto* framingLine = new QHBoxLayout(framingRow_);
    framingLine->setContentsMargins(0, 0, 0, 0);
    framingLine->addWidget(new QLabel(QStringLiteral("单张画幅"), framingRow_));
    framing_ = new QComboBox(framingRow_);
    framing_->setObjectName(QStringLiteral("framingPicker"));
    // Entry 0 stands for no framing mode of the clip's own; the fits follow, so entry i is
    // allPhotoFits[i - 1].
    framing_->addItem(QStringLiteral("随相册"));
    for (PhotoFit fit : allPhotoFits) framing_->addItem(title(fit));
    framing_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    framingLine->addWidget(framing_);
    framingLine->addStretch(1);
    crop_ = caption(QStringLiteral("baseCrop"), framingRow_);
    framingLine->addWidget(crop_);
    rows->addWidget(framingRow_);
    connect(framing_, &QComboBox::activated, this, [this](int index) {
        std::optional<Clip> edited = clip();
        if (!edited) return;
        edited->framingMode = index <= 0 ? std::nullopt : std::optional(allPhotoFits[size_t(index - 1)]);
        setDraft(std::move(*edited));
    });

    auto* placeLine = new QHBoxLayout;
    auto* placeTitle = new QLabel(QStringLiteral("画面位置与大小"), content_);
    placeTitle->setFont(Theme::font(Theme::TextStyle::headline, QFont::DemiBold));
    placeLine->addWidget(placeTitle);
    placeLine->addStretch(1);
    auto* reset = new QPushButton(QStringLiteral("恢复居中原比例"), content_);
    reset->setObjectName(QStringLiteral("resetLayout"));
    reset->setAutoDefault(false);
    reset->setFlat(true);
    reset->setCursor(Qt::PointingHandCursor);
    reset->setStyleSheet(QStringLiteral("QPushButton{color:%1;border:none;}").arg(Theme::css(Theme::accent())));
    placeLine->addWidget(reset);
    rows->addLayout(placeLine);
    connect(reset, &QPushButton::clicked, this, [this] {
        std::optional<Clip> edited = clip();
        if (!edited) return;
        // Only the placement goes back to its default; the framing mode and the other edits in the
        // draft stay.
        edited->layout = Placement{};
        setDraft(std::move(*edited));
    });

    // Each path returns a reference into the clip it is given, so field() can both read and write
    // the member through it. The number after the path is what the row reads while there is no
    // clip.
    layoutRows_ = {
        adjustRow(QStringLiteral("adjustX"), QStringLiteral("左右位置"),
                  field<double>([](Clip& c) -> double& { return c.layout.x; }, 0), -100, 100, QStringLiteral("%")),
        adjustRow(QStringLiteral("adjustY"), QStringLiteral("上下位置"),
                  field<double>([](Clip& c) -> double& { return c.layout.y; }, 0), -100, 100, QStringLiteral("%")),
        adjustRow(QStringLiteral("adjustWidth"), QStringLiteral("横向缩放"),
                  field<double>([](Clip& c) -> double& { return c.layout.width; }, 100), 10, 400, QStringLiteral("%")),
        adjustRow(QStringLiteral("adjustHeight"), QStringLiteral("纵向缩放"),
                  field<double>([](Clip& c) -> double& { return c.layout.height; }, 100), 10, 400, QStringLiteral("%")),
    };
    for (AdjustRow* row : layoutRows_) rows->addWidget(row);
    rows->addWidget(new Divider(Qt::Horizontal, content_));

    endSection_ = new QWidget(content_);
    endRows_ = new QVBoxLayout(endSection_);
    endRows_->setContentsMargins(0, 0, 0, 0);
    endRows_->setSpacing(12);
    rows->addWidget(endSection_);
    auto* endLine = new QHBoxLayout;
    endLine->addWidget(new QLabel(QStringLiteral("播放结束后"), endSection_));
    end_ = new QComboBox(endSection_);
    end_->setObjectName(QStringLiteral("endPicker"));
    for (EndMode mode : allEndModes) end_->addItem(title(mode));
    endLine->addWidget(end_, 1);
    endRows_->addLayout(endLine);
    // The slot keeps its own copy of the binding, because this local ends with the constructor.
    const Binding<EndMode> end = field<EndMode>([](Clip& c) -> EndMode& { return c.end; }, EndMode::hold);
    connect(end_, &QComboBox::activated, this, [end](int index) {
        if (index >= 0) end.set(allEndModes[size_t(index)]);
    });
    advanceCaption_ = caption(QStringLiteral("advanceCaption"), endSection_);
    endRows_->addWidget(advanceCaption_);
    seconds_ = adjustRow(QStringLiteral("adjustSeconds"), QStringLiteral("显示时长"),
                         field<double>([](Clip& c) -> double& { return c.seconds; }, 5), 1, 3600, QStringLiteral("秒"));
    endRows_->addWidget(seconds_);
    muted_ = new QCheckBox(QStringLiteral("原声静音"), endSection_);
    muted_->setObjectName(QStringLiteral("muteToggle"));
    endRows_->addWidget(muted_);
    connect(muted_, &QCheckBox::clicked, this, [this](bool on) {
        std::optional<Clip> edited = clip();
        if (!edited) return;
        edited->muted = on;
        setDraft(std::move(*edited));
    });
    // Written out because field() needs a plain member of the row's type, while the clip holds an
    // optional fraction and the row works in percent. A stored 0.4 reads as 40, and setting 40
    // stores 0.4. An unset volume reads as 100 and stays unset until the row writes a value.
    const Binding<double> volume{[this] {
                                     const std::optional<Clip> edited = clip();
                                     return edited ? edited->volume.value_or(1.0) * 100 : 100.0;
                                 },
                                 [this](const double& percent) {
                                     std::optional<Clip> edited = clip();
                                     if (!edited) return;
                                     edited->volume = percent / 100;
                                     setDraft(std::move(*edited));
                                 }};
    volume_ =
        adjustRow(QStringLiteral("adjustVolume"), QStringLiteral("原声音量"), volume, 0, 100, QStringLiteral("%"));
    endRows_->addWidget(volume_);

    connect(&desk_, &Desk::changed, this, &ClipEditor::scheduleRefresh);
    // Must come after all the widgets are made: refresh() uses their pointers, which have no
    // initial value. Only start_ begins as null and is tested there.
    refresh();
    load();
}

// The caller still has to put the row into a layout. Adding it to endRows_ also moves it from
// content_ to endSection_, so it then hides together with that section.
AdjustRow* ClipEditor::adjustRow(const QString& name, const QString& label, Binding<double> binding, double lower,
                                 double upper, const QString& unit) {
    auto* row = new AdjustRow(label, binding.get, binding.set, lower, upper, unit, content_);
    row->setObjectName(name);
    return row;
}

// Returns a copy, so a caller may change it freely and nothing counts until setDraft(). Once a
// draft exists the library is no longer consulted, so an edited sheet stays filled even if the
// stored clip is removed.
std::optional<Clip> ClipEditor::clip() const {
    if (draft_) return draft_;
    const Project* owner = findProject(desk_.library->projects, projectID_);
    if (!owner) return std::nullopt;
    for (const Clip& stored : owner->clips)
        if (stored.id == clipID_) return stored;
    return std::nullopt;
}

// Replaces the draft as a whole. The argument must therefore start from clip(), or the earlier
// edits are lost.
void ClipEditor::setDraft(Clip clip) {
    draft_ = std::move(clip);
    refresh();
}

// Without a draft nothing is sent to the desk, and the sheet just closes.
void ClipEditor::apply() {
    if (draft_) {
        // The clip as stored now: what changed elsewhere meanwhile stays.
        const Project* owner = findProject(desk_.library->projects, projectID_);
        std::optional<Clip> stored;
        if (owner)
            for (const Clip& candidate : owner->clips)
                if (candidate.id == clipID_) stored = candidate;
        // If the clip is no longer stored there is nothing to merge into, and the draft is passed
        // on as it is.
        desk_.update(stored ? withEdits(*stored, *draft_) : *draft_, projectID_);
    }
    accept();
}

// Web, slide and placeholder clips and those without a local file get neither thumbnail nor
// length. Other files get a thumbnail, and a video has its length fetched first, so loaded() comes
// after both.
void ClipEditor::load() {
    const std::optional<Clip> edited = clip();
    const std::optional<Shelf> shelf = edited ? std::optional(edited->shelf()) : std::nullopt;
    if (!edited || shelf == Shelf::web || shelf == Shelf::slides || edited->placeholder.value_or(false) ||
        !edited->url.isLocalFile()) {
        // Queued instead of emitted here: load() runs inside the constructor, before anyone could
        // have connected to loaded().
        QTimer::singleShot(0, this, &ClipEditor::loaded);
        return;
    }
    const QUrl url = edited->url;
    // Takes the URL by value, because for a video it runs from a later continuation, when load()
    // has long returned.
    auto fetchThumb = [this, url] {
        // With the sheet as context the continuation runs on the sheet's thread, where widgets may
        // be touched, and is dropped if the sheet is destroyed first.
        thumbnail(url).then(this, [this](std::optional<QImage> image) {
            thumb_ = std::move(image);
            refresh();
            emit loaded();
        });
    };
    if (kind(url) != Kind::video) {
        fetchThumb();
        return;
    }
    lengths_.length(url).then(this, [this, fetchThumb](std::optional<double> seconds) {
        // A missing, infinite or NaN length becomes 0, which stands for unknown and leaves the
        // sheet without a start row.
        mediaLength_ = seconds && std::isfinite(*seconds) ? *seconds : 0;
        if (mediaLength_ > 0) addStartRow();
        refresh();
        fetchThumb();
    });
}

// The row's upper bound depends on the movie length, so it cannot be made with the others in the
// constructor. Each call appends another row; load() makes one call at most, and the refresh()
// after it sets the row's value and visibility.
void ClipEditor::addStartRow() {
    start_ = adjustRow(QStringLiteral("adjustStart"), QStringLiteral("起播位置"),
                       field<double>([](Clip& c) -> double& { return c.start; }, 0), 0, startLimit(mediaLength_),
                       QStringLiteral("秒"));
    endRows_->addWidget(start_);
}

// Several changes within one turn of the event loop lead to a single refresh. The flag is cleared
// before refresh() runs, so a change that arrives during it queues another.
void ClipEditor::scheduleRefresh() {
    if (refreshQueued_) return;
    refreshQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        refreshQueued_ = false;
        refresh();
    });
}

// Copies the current clip into the widgets and decides which rows show. It runs after each edit as
// well as after outside changes, so nothing in here may trigger an edit.
void ClipEditor::refresh() {
    const std::optional<Clip> edited = clip();
    content_->setVisible(edited.has_value());
    // Without a clip only "取消" stays, so the sheet can still be left.
    for (QWidget* header : std::initializer_list<QWidget*>{heading_, clipTitle_, apply_})
        header->setVisible(edited.has_value());
    if (!edited) return;

    clipTitle_->setText(edited->title());
    const QString alias = edited->label.value_or(QString());
    // Setting the text moves the cursor to the end. Skipping it when nothing differs lets the user
    // type in the middle of the alias, as each keystroke passes through here.
    if (alias_->text() != alias) alias_->setText(alias);

    const Project& current = desk_.project();
    const PhotoFit fit = current.fit(*edited);
    const QImage picture = thumb_ ? *thumb_ : QImage();
    preview_->setShape(desk_.outputAspect(), columnWidth - 2 * padding);
    preview_->show(picture, edited->layout, edited->shelf() == Shelf::album && current.blurFill.value_or(false),
                   crops(fit, picture.size()));

    const EditorRows shown = editorRows(*edited, thumb_.has_value(), mediaLength_);
    framingRow_->setVisible(shown.framing);
    // Uses the enumerator's value, whereas the activated slot looks the fit up by position. The
    // two agree only while allPhotoFits lists the fits in value order from 0; allEndModes has to
    // do the same for the end picker below.
    framing_->setCurrentIndex(edited->framingMode ? int(*edited->framingMode) + 1 : 0);
    showCrop(*edited);
    for (AdjustRow* row : layoutRows_) row->refresh();

    endSection_->setVisible(shown.endMenu);
    end_->setCurrentIndex(int(edited->end));
    advanceCaption_->setVisible(shown.advanceCaption);
    const Project* owner = findProject(desk_.library->projects, projectID_);
    advanceCaption_->setText(owner && owner->wraps ? QStringLiteral("按项目顺序播放，最后一条接回第一条。")
                                                   : QStringLiteral("按项目顺序播放，最后一条播完黑屏。"));
    seconds_->setVisible(shown.displayTime);
    seconds_->refresh();
    muted_->setVisible(shown.sound);
    muted_->setChecked(edited->muted.value_or(false));
    volume_->setVisible(shown.sound);
    volume_->refresh();
    // Null until a length is known, and for good when the clip is not a video.
    if (start_) {
        start_->setVisible(shown.startPoint);
        start_->refresh();
    }
}

// Needs the thumbnail's size, so the label keeps its text until there is one. The percentage is
// cut, not rounded, while the colour follows the exact value: a crop of 0.256 reads 25% and is
// already orange, whereas exactly 0.25 keeps the secondary colour.
void ClipEditor::showCrop(const Clip& clip) {
    if (!thumb_) return;
    const double crop = baseCrop(desk_.project().fit(clip), thumb_->size(), desk_.outputAspect());
    crop_->setText(QStringLiteral("基础裁切 ") + QString::number(int(crop * 100)) + QStringLiteral("% · 拖动取景"));
    crop_->setStyleSheet(crop > 0.25 ? QStringLiteral("color:%1;").arg(Theme::css(orange)) : secondaryColour());
}
