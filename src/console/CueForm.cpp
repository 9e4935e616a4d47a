/*
 * Edits a copy of one cue: each field's signal writes straight into cue_, and follow() then shows,
 * hides or enables parts of the form to match it. The cue handed in fills the widgets, and the
 * signals are connected after their widget has its value, so building the form alters nothing in
 * the copy. Saving puts the copy into the order as the project holds it at that moment; cancelling
 * just drops it.
 */
#include "console/CueForm.h"

#include "console/CueListEdits.h"
#include "controller/Desk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

CueForm::CueForm(Desk& desk, const Cue& cue, QWidget* parent) : QDialog(parent), desk_(desk), cue_(cue) {
    setObjectName(QStringLiteral("cueForm"));
    setWindowTitle(QStringLiteral("编辑环节"));
    setFixedWidth(440);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(22, 22, 22, 22);
    stack->setSpacing(16);
    auto* heading = new QLabel(QStringLiteral("编辑环节"), this);
    QFont big = heading->font();
    big.setPixelSize(17);
    big.setBold(true);
    heading->setFont(big);
    stack->addWidget(heading);

    name_ = new QLineEdit(cue.name, this);
    name_->setObjectName(QStringLiteral("cueName"));
    name_->setPlaceholderText(QStringLiteral("环节名称"));
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
        cue_.name = text;
        follow();
    });
    note_ = new QLineEdit(cue.note, this);
    note_->setObjectName(QStringLiteral("cueNote"));
    note_->setPlaceholderText(QStringLiteral("主持口令或执行备注"));
    connect(note_, &QLineEdit::textChanged, this, [this](const QString& text) { cue_.note = text; });
    stack->addWidget(name_);
    stack->addWidget(note_);

    material_ = new QWidget(this);
    auto* form = new QFormLayout(material_);
    form->setContentsMargins(0, 0, 0, 0);
    clip_ = new QComboBox(material_);
    clip_->setObjectName(QStringLiteral("cueClip"));
    clip_->addItem(QStringLiteral("待指定"), QString());
    for (const Clip& clip : desk.project().clips) {
        clip_->addItem(title(clip.shelf()) + QStringLiteral(" · ") + clip.title(),
                       clip.id.toString(QUuid::WithoutBraces));
        if (cue.clipID == clip.id) clip_->setCurrentIndex(clip_->count() - 1);
    }
    // Adding the first entry already changes the index, so connecting earlier would run pickClip()
    // and overwrite the clip and album choice the cue came with.
    connect(clip_, &QComboBox::currentIndexChanged, this, &CueForm::pickClip);
    form->addRow(QStringLiteral("关联素材"), clip_);
    album_ = new QCheckBox(QStringLiteral("循环整个相册"), material_);
    album_->setObjectName(QStringLiteral("cueAlbum"));
    album_->setChecked(cue.album);
    connect(album_, &QCheckBox::toggled, this, [this](bool on) {
        cue_.album = on;
        follow();
    });
    form->addRow(album_);
    endRow_ = new QWidget(material_);
    auto* endLine = new QHBoxLayout(endRow_);
    endLine->setContentsMargins(0, 0, 0, 0);
    end_ = new QComboBox(endRow_);
    end_->setObjectName(QStringLiteral("cueEnd"));
    for (EndMode mode : allEndModes) {
        end_->addItem(title(mode), rawValue(mode));
        if (cue.end == mode) end_->setCurrentIndex(end_->count() - 1);
    }
    // The entries were added in the order of allEndModes, so the index picks the mode directly;
    // sorting or filtering them would break this.
    connect(end_, &QComboBox::currentIndexChanged, this,
            [this](int index) { cue_.end = allEndModes[std::size_t(index)]; });
    endLine->addWidget(new QLabel(QStringLiteral("结束动作"), endRow_));
    endLine->addWidget(end_, 1);
    form->addRow(endRow_);
    stack->addWidget(material_);

    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cueCancel"));
    cancel->setAutoDefault(false);
    save_ = new QPushButton(QStringLiteral("保存"), this);
    save_->setObjectName(QStringLiteral("cueSave"));
    save_->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(save_);
    stack->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save_, &QPushButton::clicked, this, &CueForm::save);
    follow();
}

void CueForm::pickClip(int index) {
    const QUuid id(clip_->itemData(index).toString());
    cue_.clipID = id.isNull() ? std::nullopt : std::optional(id);
    // The shelf follows from the clip: it stays empty for the entry without an id and for a clip
    // that has left the project.
    cue_.shelf = std::nullopt;
    for (const Clip& clip : desk_.project().clips)
        if (clip.id == id) cue_.shelf = clip.shelf();
    // Picking an album clip turns the loop on by default, and any other choice turns it off, so a
    // loop can't outlive its album.
    cue_.album = cue_.shelf == Shelf::album;
    // Blocks the toggled handler, so follow() runs once, below, on the finished copy.
    const QSignalBlocker quiet(album_);
    album_->setChecked(cue_.album);
    follow();
}

void CueForm::follow() {
    material_->setVisible(!cue_.raffle);
    album_->setVisible(cue_.shelf == Shelf::album);
    // With no shelf chosen the end action still shows, since an empty shelf differs from both
    // slides and web.
    endRow_->setVisible(!cue_.album && cue_.shelf != Shelf::slides && cue_.shelf != Shelf::web);
    save_->setEnabled(!cue_.name.isEmpty());
    adjustSize();
}

void CueForm::save() {
    if (!save_->isEnabled()) return;
    // Matches by id in the current order, so edits made to other cues meanwhile survive, and a cue
    // removed meanwhile is not brought back.
    desk_.saveCues(replaced(desk_.project().sequence(), cue_));
    accept();
}
