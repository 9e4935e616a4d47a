/*
 * Builds a row of one status text and two buttons, and redraws it from the desk's state. A click
 * changes nothing here: it calls the desk, and the strip shows the outcome at a later refresh().
 * The constructor leaves the status text and the retry label unset, so refresh() has to run before
 * the strip can be read.
 */
#include "console/SoundStrip.h"

#include "controller/Desk.h"
#include "kit/LiteralTitle.h"
#include "kit/SymbolText.h"
#include "kit/Theme.h"

#include <QHBoxLayout>
#include <QPushButton>

SoundStrip::SoundStrip(Desk& desk, QWidget* parent) : QWidget(parent), desk_(desk) {
    setObjectName(QStringLiteral("soundStrip"));
    Theme::paintSurface(this, Theme::deskRaised());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    text_ = new SymbolText(Theme::TextStyle::callout, QFont::Normal, this);
    text_->setObjectName(QStringLiteral("soundStripText"));
    text_->setLineLimit(2);
    row->addWidget(text_);
    row->addStretch(1);
    retry_ = new QPushButton(this);
    retry_->setObjectName(QStringLiteral("retrySound"));
    connect(retry_, &QPushButton::clicked, this, [this] { desk_.retrySound(); });
    row->addWidget(retry_);
    pictureOnly_ = new QPushButton(QStringLiteral("仅播画面"), this);
    pictureOnly_->setObjectName(QStringLiteral("continuePicture"));
    connect(pictureOnly_, &QPushButton::clicked, this, [this] { desk_.continuePicture(); });
    row->addWidget(pictureOnly_);
}

void SoundStrip::refresh() {
    const QString symbol =
        desk_.pictureOnly ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.badge.exclamationmark");
    QString text;
    // The hold's own message wins over the checking text; the picture-only sentence is the
    // fallback when neither applies.
    if (desk_.soundHold.get())
        text = *desk_.soundHold.get();
    else if (desk_.checkingSound)
        text = QStringLiteral("正在检查声音输出…");
    else
        text = QStringLiteral("本条视频仅播画面");
    text_->set(symbol, text, Qt::white);
    // Hidden during a check, so this button can't ask for another one on top of it.
    retry_->setVisible(!desk_.checkingSound);
    // A QPushButton reads an ampersand as a shortcut mark, and a device name may hold one, hence
    // literalTitle().
    retry_->setText(literalTitle(QStringLiteral("用「") + desk_.outputName + QStringLiteral("」恢复原声")));
    pictureOnly_->setVisible(!desk_.pictureOnly);
}
