/*
 * Lays out a dialog of fixed size with a heading row above the canvas body and passes each
 * refresh() on to that body; the done button, which is the default one for Enter, accepts and
 * closes the dialog.
 */
#include "raffle_panel/EnlargedCanvas.h"

#include "kit/Theme.h"
#include "raffle_panel/CanvasBody.h"
#include "raffle_panel/RafflePanel.h"
#include "raffle_panel/RaffleStepView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

EnlargedCanvas::EnlargedCanvas(RafflePanel& panel, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("enlargedCanvas"));
    setWindowTitle(QStringLiteral("放大编辑"));
    setFixedSize(820, 565);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setAlignment(Qt::AlignHCenter);

    auto* heading = new QHBoxLayout;
    auto* note = new QLabel(QStringLiteral("画布编辑 · 拖动文字，靠近中心自动对齐"), this);
    note->setFont(Theme::font(Theme::TextStyle::headline));
    heading->addWidget(note);
    heading->addStretch(1);
    auto* done = new QPushButton(QStringLiteral("完成"), this);
    done->setObjectName(QStringLiteral("canvasDone"));
    done->setDefault(true);
    heading->addWidget(done);
    column->addLayout(heading);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);

    // The body takes the height left under the heading; it must exist before refresh() runs, which
    // calls it without a check.
    body_ = makeCanvasBody(panel, this);
    column->addWidget(body_, 1);
}

void EnlargedCanvas::refresh() {
    body_->refresh();
}
