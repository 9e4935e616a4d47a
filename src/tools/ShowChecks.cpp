/*
 * Runs the pre-show check as a chain of steps and shows the results as they arrive. run() lists
 * the opening and cue rows at once and sends backgroundRow to a pool thread; after its answer
 * checkFrom() takes the clips in order, starting each check only when the one before has answered.
 * Results gather in rows_, and redraw() builds widgets for those not yet shown. The callbacks
 * carry the number of their run and compare it with run_, so a new run or closing the dialog
 * silences the older chain.
 */
#include "tools/ShowChecks.h"

#include "controller/Await.h"
#include "controller/Desk.h"
#include "kit/SymbolIcon.h"
#include "kit/Theme.h"
#include "tools/CheckRows.h"
#include "tools/ClipCheck.h"
#include "tools/SheetTitle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& title) {
    auto* made = new QPushButton(title, parent);
    made->setObjectName(QLatin1String(name));
    // Keeps Enter from pressing one of these buttons as the dialog's automatic default.
    made->setAutoDefault(false);
    return made;
}

// The level is the index into both tables: 0 for ready, 1 for something to confirm, 2 for a fault.
// It must stay within 0...2, and a further level needs an entry in each table.
QLabel* levelSymbol(int level, QWidget* parent) {
    static const char* const names[] = {"checkmark.circle.fill", "exclamationmark.circle.fill", "xmark.circle.fill"};
    const QColor colours[] = {Theme::accent(), QColor(255, 149, 0), QColor(255, 59, 48)};
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("level%1").arg(level));
    label->setPixmap(symbolPixmap(QLatin1String(names[level]), 18, colours[level], parent->devicePixelRatioF()));
    return label;
}

}  // namespace

ShowChecks::ShowChecks(Desk& desk, std::function<void(const Clip&)> action, QWidget* parent)
    : QDialog(parent), desk_(desk), action_(std::move(action)) {
    setObjectName(QStringLiteral("showChecks"));
    setWindowTitle(QStringLiteral("开场检查"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(sheetSize);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->addWidget(sheetTitle(QStringLiteral("开场检查"), this));
    projectName_ = new QLabel(this);
    projectName_->setObjectName(QStringLiteral("projectName"));
    projectName_->setStyleSheet(QStringLiteral("color: %1").arg(Theme::css(Theme::secondaryText())));
    header->addWidget(projectName_);
    header->addStretch();
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progress"));
    // A range from 0 to 0 turns the bar into a busy indicator, which says that the run is going on
    // but not how far it is.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setFixedSize(48, 8);
    header->addWidget(progress_);
    QPushButton* again = button(this, "recheck", QStringLiteral("重新检查"));
    connect(again, &QPushButton::clicked, this, &ShowChecks::run);
    header->addWidget(again);
    QPushButton* finish = button(this, "finish", QStringLiteral("完成"));
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
    header->addWidget(finish);
    column->addLayout(header);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summary"));
    summary_->setFont(Theme::font(Theme::TextStyle::callout));
    column->addWidget(summary_);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("rows"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    list_ = new QVBoxLayout(content);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(0);
    // This stretch holds a short list at the top. It must stay the last item of the layout: rows
    // are inserted before it, and the clearing in run() stops when one item is left.
    list_->addStretch();
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    // Only the name follows the desk from here; the rows remain those of the project copy the run
    // began with.
    connect(&desk_, &Desk::changed, this, [this] { projectName_->setText(desk_.project().name); });
    redraw();
    run();
}

ShowChecks::~ShowChecks() = default;

// accept() and reject() of QDialog both come through here, so the finish button and Escape end the
// run alike.
void ShowChecks::done(int result) {
    // Closing ends the run: no later answer touches the rows.
    ++run_;
    QDialog::done(result);
}

void ShowChecks::run() {
    // Nothing has to be cancelled: with the number raised, answers still under way for the earlier
    // run fail their comparison and are dropped.
    const quint64 run = ++run_;
    done_ = false;
    // The whole run works on this copy: later edits of the library do not reach it.
    const Project project = desk_.project();
    rows_ = openingRows(desk_.activeScreen.get(), desk_.outputName, desk_.soundHold.get().has_value(), project);
    rows_ += cueRows(project);
    while (list_->count() > 1) delete list_->takeAt(0)->widget();
    // Goes back to zero together with the emptied layout, because redraw() uses it both as the
    // index of the next row to build and as its position in the list.
    shownRows_ = 0;
    redraw();
    // The pool thread gets its own copy of the project and the callback keeps the clip list, so
    // the local project may go out of scope before the answer comes.
    await<std::optional<CheckLine>>(QtConcurrent::run(backgroundRow, project), this,
                                    [this, run, clips = project.clips](Outcome<std::optional<CheckLine>> background) {
                                        if (run != run_) return;
                                        // Two layers are opened here: whether the task gave a
                                        // value at all, and whether that value holds a row. When
                                        // either is missing no row is added, and the clip checks
                                        // still follow.
                                        if (background.value && *background.value) append(run, **background.value);
                                        checkFrom(run, clips, 0);
                                    });
}

void ShowChecks::checkFrom(quint64 run, QList<Clip> clips, qsizetype index) {
    if (run != run_) return;
    // Reached after the last clip, or at once in a project without clips; the redraw then hides
    // the progress bar.
    if (index >= clips.size()) {
        done_ = true;
        redraw();
        return;
    }
    // Copied out first, because the list it comes from is moved into the callback in the next
    // statement.
    const Clip clip = clips[index];
    checkClip(desk_, clip, this, [this, run, clips = std::move(clips), index](CheckLine line) {
        if (run != run_) return;
        append(run, line);
        // For three clips the index runs 0, 1, 2, and the call with 3 finishes the run. The list
        // is passed on as an implicitly shared copy, so long projects cost little here.
        checkFrom(run, clips, index + 1);
    });
}

void ShowChecks::append(quint64 run, const CheckLine& line) {
    if (run != run_) return;
    rows_.append(line);
    redraw();
}

void ShowChecks::redraw() {
    projectName_->setText(desk_.project().name);
    progress_->setVisible(!done_);
    // Counts afresh over all rows each time: levels 0, 1, 2, 1 give one fault and two to confirm,
    // and ready rows go unmentioned.
    const auto count = [this](int level) {
        return std::count_if(rows_.begin(), rows_.end(),
                             [level](const CheckLine& line) { return line.level == level; });
    };
    summary_->setText(QStringLiteral("%1 项异常   ·   %2 项待确认   ·   只检查文件和设备状态，请另试听调音台与网页")
                          .arg(count(2))
                          .arg(count(1)));
    // Rows only grow within a run.
    for (; shownRows_ < rows_.size(); ++shownRows_) list_->insertWidget(int(shownRows_), rowWidget(rows_[shownRows_]));
    // Sent last, when the summary and the widgets already match rows_. It also follows a redraw
    // that added no row, such as the one that ends the run.
    emit rowsChanged();
}

QWidget* ShowChecks::rowWidget(const CheckLine& line) {
    // Made without a parent; inserting it into the list's layout hands it to the scroll area's
    // content widget.
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("checkRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(14);
    layout->addWidget(levelSymbol(line.level, row), 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    auto* title = new QLabel(line.title, row);
    title->setObjectName(QStringLiteral("title"));
    title->setFont(Theme::font(Theme::TextStyle::body, QFont::Medium));
    text->addWidget(title);
    auto* detail = new QLabel(line.detail, row);
    detail->setObjectName(QStringLiteral("detail"));
    detail->setWordWrap(true);
    detail->setFont(Theme::font(Theme::TextStyle::callout));
    detail->setStyleSheet(QStringLiteral("color: %1").arg(Theme::css(Theme::secondaryText())));
    text->addWidget(detail);
    layout->addLayout(text, 1);
    if (line.clip) {
        QPushButton* act = button(row, "rowButton", buttonTitle(line));
        // The button holds its own copy of the clip, since the entries of rows_ may move in memory
        // as the list grows.
        connect(act, &QPushButton::clicked, this, [this, clip = *line.clip] {
            if (action_) action_(clip);
        });
        layout->addWidget(act);
    }
    return row;
}
