/*
 * Edits the hall's name, the screen ratio and the safe margin on the sheet's own copies, with a
 * live preview. The ratio and margin controls store their value and call refresh(), which passes
 * both to the preview; the name is stored as it is typed. ratio_ may lie outside the allowed
 * range, and heldRatio() bounds it on the way to the preview and to the project. Only apply()
 * changes the project, so cancelling drops the edits.
 */
#include "tools/VenuePanel.h"

#include "controller/Desk.h"
#include "kit/AdjustRow.h"
#include "kit/Theme.h"
#include "tools/SheetTitle.h"
#include "tools/VenuePreview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int sheetWidth = 480;
// Counts on both sides of the preview as well, which gets 480 - 2 * 20 = 440 pixels of width.
constexpr int padding = 20;

struct Preset {
    const char* name;
    QString title;
    double ratio;
};

double heldRatio(double ratio) {
    // A ratio of 0.1 becomes 0.4 and one of 10 becomes 6; values between those limits pass
    // unchanged.
    return std::clamp(ratio, VenuePanel::lowestRatio, VenuePanel::highestRatio);
}

}  // namespace

VenuePanel::VenuePanel(Desk& desk, QString venue, double ratio, double inset, QWidget* parent)
    : QDialog(parent), desk_(desk), venue_(std::move(venue)), ratio_(ratio), inset_(inset) {
    setObjectName(QStringLiteral("venuePanel"));
    setWindowTitle(QStringLiteral("宴会厅与画幅"));
    setFixedWidth(sheetWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(15);

    column->addWidget(sheetTitle(QStringLiteral("宴会厅与屏幕"), this));

    auto* venueField = new QLineEdit(venue_, this);
    venueField->setObjectName(QStringLiteral("venueField"));
    venueField->setPlaceholderText(QStringLiteral("酒店、厅名、午宴或晚宴"));
    column->addWidget(venueField);
    connect(venueField, &QLineEdit::textEdited, this, [this](const QString& text) { venue_ = text; });

    auto* ratioRow = new QHBoxLayout;
    ratioRow->addWidget(new QLabel(QStringLiteral("预演宽高比"), this));
    ratioField_ = new QLineEdit(this);
    ratioField_->setObjectName(QStringLiteral("ratioField"));
    ratioField_->setPlaceholderText(QStringLiteral("比例"));
    ratioField_->setFixedWidth(85);
    ratioRow->addWidget(ratioField_);
    // Sent on Enter or when the field loses focus, so a number still being typed does not make the
    // preview jump.
    connect(ratioField_, &QLineEdit::editingFinished, this, &VenuePanel::commitRatio);
    // The ratio sign U+2236, not a colon.
    const QList<Preset> presets{{"ratio16x9", QStringLiteral("16∶9"), 16.0 / 9.0},
                                {"ratio21x9", QStringLiteral("21∶9"), 21.0 / 9.0},
                                {"ratio32x9", QStringLiteral("32∶9"), 32.0 / 9.0}};
    for (const Preset& preset : presets) {
        auto* button = new QPushButton(preset.title, this);
        button->setObjectName(QString::fromLatin1(preset.name));
        // Enter in a text field should finish that field and not press a preset.
        button->setAutoDefault(false);
        ratioRow->addWidget(button);
        // The ratio is captured by value because the list of presets ends with the constructor.
        connect(button, &QPushButton::clicked, this, [this, ratio = preset.ratio] { setRatio(ratio); });
    }
    ratioRow->addStretch(1);
    column->addLayout(ratioRow);

    auto* note = new QLabel(QStringLiteral("连接大屏后使用设备实际比例。安全边距同步作用于监看与宾客屏。"), this);
    note->setFont(Theme::font(Theme::TextStyle::caption));
    note->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    note->setWordWrap(true);
    column->addWidget(note);

    // The row keeps no value for the sheet: it reads and writes inset_ through these two
    // functions. The setter reaches preview_, which is created only further down, so it must not
    // be called before then.
    insetRow_ = new AdjustRow(
        QStringLiteral("安全边距"), [this] { return inset_; },
        [this](double inset) {
            inset_ = inset;
            refresh();
        },
        0, 15, QStringLiteral("%"), this);
    insetRow_->setObjectName(QStringLiteral("insetRow"));
    column->addWidget(insetRow_);

    preview_ = new VenuePreview(sheetWidth - 2 * padding, this);
    column->addWidget(preview_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("venueCancel"));
    cancel->setAutoDefault(false);
    auto* apply = new QPushButton(QStringLiteral("应用到本场"), this);
    apply->setObjectName(QStringLiteral("venueApply"));
    apply->setAutoDefault(false);
    apply->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:black;border-radius:5px;padding:4px 12px;}")
                             .arg(Theme::css(Theme::accent())));
    buttons->addWidget(cancel);
    buttons->addWidget(apply);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply, &QPushButton::clicked, this, &VenuePanel::apply);

    // Written with the locale's decimal sign and three places, so 16∶9 reads 1.778 where that sign
    // is a point. The rounding touches the text only, not ratio_.
    ratioField_->setText(QLocale().toString(ratio_, 'f', 3));
    // Must come after preview_ is made; it gives the preview the values the sheet was opened with.
    refresh();
}

void VenuePanel::setRatio(double ratio) {
    // Takes the preset at full precision: 32∶9 is kept as 3.5555... while the field shows 3.556.
    ratio_ = ratio;
    ratioField_->setText(QLocale().toString(ratio_, 'f', 3));
    refresh();
}

void VenuePanel::commitRatio() {
    bool ok = false;
    // Read with the same locale that writes the field, so a decimal comma is understood where one
    // is shown.
    const double typed = QLocale().toDouble(ratioField_->text().trimmed(), &ok);
    // The field keeps what was typed; the preview and the store hold it within range.
    if (ok && std::isfinite(typed)) {
        // Text that is no number, or one that is not finite, does not get here: the earlier ratio
        // stays in force under the text in the field.
        ratio_ = typed;
        refresh();
    }
}

void VenuePanel::refresh() {
    preview_->show(heldRatio(ratio_), inset_);
}

void VenuePanel::apply() {
    const QString venue = venue_;
    // Held here too, because ratio_ may still be the raw typed number; a typed 8 is stored as 6.
    const double ratio = heldRatio(ratio_);
    const double inset = inset_;
    desk_.mutateProject([&](Project& project) {
        project.venue = venue;
        project.ratio = ratio;
        project.safeInset = inset;
    });
    accept();
}
