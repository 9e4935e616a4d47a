/*
 * Runs a chain of asynchronous checks on the candidate film and enables "采用本版" only if the chain
 * reaches passed(). The first show starts it: start() reads the file's revision, settled()
 * compares it after a pause and opens the movie, and grab() fetches the frames one by one. A step
 * that fails calls fail() and starts no further step, so its sentence stays on the description
 * line. The revision read at the start becomes the stamp that adopt() hands to the desk.
 */
#include "tools/CutPanel.h"

#include "controller/Await.h"
#include "controller/Desk.h"
#include "kit/Theme.h"
#include "media/MediaRevision.h"
#include "tools/CutChecks.h"
#include "tools/SheetTitle.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString unreadable = QStringLiteral("无法读取文件。");
const QString stillCopying = QStringLiteral("文件仍在传输，请传完后再选。");
const QString frameFailed = QStringLiteral("画面抽查未通过。");
const QString notPlayable = QStringLiteral("视频无法播放，请检查文件或编码。");
const QString changedSince = QStringLiteral("文件或项目已更改，请重新选择。");

constexpr QSize frameBox(211, 125);
// Its size also ends the chain in grab(), so it must have one caption for each time
// checkedFrameTimes() returns.
const QStringList frameCaptions{QStringLiteral("开头"), QStringLiteral("中段"), QStringLiteral("结尾")};

}  // namespace

CutPanel::CutPanel(Desk& desk, CutReview review, QWidget* parent)
    : QDialog(parent), desk_(desk), review_(std::move(review)) {
    setObjectName(QStringLiteral("cutPanel"));
    setWindowTitle(QStringLiteral("快剪交片审核"));
    setFixedWidth(700);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(15);

    column->addWidget(sheetTitle(QStringLiteral("快剪交片 · 本机核对"), this));
    auto* name = new QLabel(review_.candidate.fileName(), this);
    name->setObjectName(QStringLiteral("cutFileName"));
    name->setTextFormat(Qt::PlainText);
    column->addWidget(name);

    auto* frames = new QWidget(this);
    frames->setObjectName(QStringLiteral("cutFrames"));
    // A fixed height keeps the sheet from jumping when the frames arrive.
    frames->setFixedHeight(153);
    frameRow_ = new QHBoxLayout(frames);
    frameRow_->setContentsMargins(0, 0, 0, 0);
    frameRow_->addStretch(1);
    column->addWidget(frames);

    descriptionLine_ = new QLabel(this);
    descriptionLine_->setObjectName(QStringLiteral("cutDescription"));
    descriptionLine_->setTextFormat(Qt::PlainText);
    descriptionLine_->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    column->addWidget(descriptionLine_);
    setDescription(QStringLiteral("正在确认文件大小稳定并检查首、中、尾帧…"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cutCancel"));
    cancel->setAutoDefault(false);
    adopt_ = new QPushButton(QStringLiteral("采用本版"), this);
    adopt_->setObjectName(QStringLiteral("cutAdopt"));
    // Neither button is auto-default, so pressing Enter in the sheet does not adopt the film.
    adopt_->setAutoDefault(false);
    adopt_->setEnabled(false);
    adopt_->setStyleSheet(
        QStringLiteral("QPushButton:enabled{background:%1;color:black;border-radius:5px;padding:4px 12px;}")
            .arg(Theme::css(Theme::accent())));
    buttons->addWidget(cancel);
    buttons->addWidget(adopt_);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(adopt_, &QPushButton::clicked, this, &CutPanel::adopt);
}

void CutPanel::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can be shown more than once; a second run would append the frames again.
    if (started_) return;
    started_ = true;
    start();
}

void CutPanel::start() {
    firstRevision_ = mediaRevision(review_.candidate);
    if (!firstRevision_) {
        fail(unreadable);
        return;
    }
    // A file still being copied changes its size or date within the second.
    pause_ = desk_.clock().after(settleSeconds, this, [this] { settled(); });
}

void CutPanel::settled() {
    const std::optional<QString> second = mediaRevision(review_.candidate);
    // A revision that can no longer be read counts as changed, too.
    if (!second || second != firstRevision_) {
        fail(stillCopying);
        return;
    }
    await<MoviePtr>(desk_.warmMovie(review_.candidate), this, [this](Outcome<MoviePtr> outcome) {
        // Two things can be missing here: the outcome may carry no value, or the value may be a
        // null movie. The outcome's own error text is preferred, with the general sentence as
        // fallback.
        if (!outcome.value || !*outcome.value) {
            fail(outcome.error.value_or(notPlayable));
            return;
        }
        // Kept in a member because grab() and passed() need the movie after this callback has
        // returned.
        movie_ = *outcome.value;
        grab(0);
    });
}

// Asks for the next frame only once this one has arrived, so frames_ and the cells on screen keep
// the order of the captions. Index 2 is the last with three captions and leads to passed().
void CutPanel::grab(int index) {
    const double at = checkedFrameTimes(movie_->length)[index];
    movie_->frame(at).then(this, [this, index](std::optional<QImage> frame) {
        if (!frame || frame->isNull()) {
            fail(frameFailed);
            return;
        }
        frames_.append(*frame);
        showFrame(index, *frame);
        if (index + 1 < frameCaptions.size())
            grab(index + 1);
        else
            passed();
    });
}

void CutPanel::passed() {
    // The file may have disappeared while the frames were being decoded, so it is looked up once
    // more before its date is shown.
    const QFileInfo file(review_.candidate.toLocalFile());
    if (!file.exists()) {
        fail(unreadable);
        return;
    }
    setDescription(cutSummary(movie_->length, movie_->hasAudio, file.lastModified()));
    // The first revision is used rather than a fresh one, because it is the one the checks began
    // with. A fresh reading could cover a change made during decoding.
    stamp_ = firstRevision_;
    adopt_->setEnabled(true);
}

// Clears the stamp and disables the button together, so the two always agree. Frames already shown
// stay.
void CutPanel::fail(const QString& sentence) {
    setDescription(sentence);
    stamp_.reset();
    adopt_->setEnabled(false);
}

void CutPanel::adopt() {
    // A refusal leaves the sheet open with the reason on the description line; only an accepted
    // cut closes it.
    if (!desk_.adoptCut(review_, stamp_)) {
        setDescription(changedSince);
        return;
    }
    accept();
}

void CutPanel::setDescription(const QString& text) {
    description_ = text;
    descriptionLine_->setText(text);
}

void CutPanel::showFrame(int index, const QImage& frame) {
    auto* cell = new QWidget(this);
    cell->setObjectName(QStringLiteral("cutFrame%1").arg(index));
    auto* stack = new QVBoxLayout(cell);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    auto* picture = new QLabel(cell);
    picture->setFixedSize(frameBox);
    picture->setAlignment(Qt::AlignCenter);
    picture->setStyleSheet(QStringLiteral("background:black;"));
    const qreal ratio = devicePixelRatioF();
    // Scaled in device pixels and then tagged with the ratio, so the picture stays sharp on dense
    // screens. At ratio 2 a 16:9 frame becomes 422 by 237 pixels and is drawn 211 wide, with the
    // label's black background filling the rest of the box.
    QPixmap shown = QPixmap::fromImage(frame.scaled(frameBox * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    shown.setDevicePixelRatio(ratio);
    picture->setPixmap(shown);
    stack->addWidget(picture);
    auto* caption = new QLabel(frameCaptions[index], cell);
    caption->setFont(Theme::font(Theme::TextStyle::caption));
    caption->setAlignment(Qt::AlignCenter);
    stack->addWidget(caption);
    // The stretch added in the constructor stays the last item; inserting just before it lines the
    // frames up from the left in order of arrival.
    frameRow_->insertWidget(frameRow_->count() - 1, cell);
}
