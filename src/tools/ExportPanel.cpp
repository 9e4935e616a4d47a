/*
 * Builds a modal sheet whose three main buttons act on the desk's current project: two export a
 * package and one installs a blank copy. The line of counts is worked out again on each changed
 * signal of the desk, so it keeps up with a project that changes while the sheet is open. Each of
 * the actions also closes the sheet through reject().
 */
#include "tools/ExportPanel.h"

#include "controller/Desk.h"
#include "kit/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString revealRoundFirst = QStringLiteral("请先停止并揭晓本轮抽奖。");

QPushButton* button(QWidget* parent, const char* name, const QString& title) {
    auto* made = new QPushButton(title, parent);
    made->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of them.
    made->setAutoDefault(false);
    return made;
}

}  // namespace

ExportPanel::ExportPanel(Desk& desk, QWidget* parent) : QDialog(parent), desk_(desk) {
    setObjectName(QStringLiteral("exportPanel"));
    setWindowTitle(QStringLiteral("备份、交接与模板"));
    setWindowModality(Qt::WindowModal);
    // The sheet deletes itself once closed, so whoever opens it must not keep a plain pointer to
    // it beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedWidth(485);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(15);
    column->setContentsMargins(22, 22, 22, 22);

    auto* title = new QLabel(QStringLiteral("备份与交接"), this);
    QFont titleFont = Theme::font(Theme::TextStyle::headline, QFont::Bold);
    titleFont.setPixelSize(17);
    title->setFont(titleFont);
    column->addWidget(title);

    summary_ = new QLabel(summary(desk_.project()), this);
    summary_->setObjectName(QStringLiteral("summary"));
    column->addWidget(summary_);
    // With the sheet as context object the connection ends when the sheet goes, so the lambda
    // never meets a deleted label.
    connect(&desk_, &Desk::changed, this, [this] { summary_->setText(summary(desk_.project())); });

    QPushButton* full = button(this, "fullBackup", QStringLiteral("完整备份 · 包括抽奖记录和指定号码"));
    connect(full, &QPushButton::clicked, this, [this] { exportPackage(false); });
    column->addWidget(full);
    QPushButton* execution =
        button(this, "executionPackage", QStringLiteral("转交执行 · 包括素材和名单，清除历史与指定号码"));
    connect(execution, &QPushButton::clicked, this, [this] { exportPackage(true); });
    column->addWidget(execution);
    QPushButton* blank = button(this, "blankTemplate", QStringLiteral("新建空白模板 · 仅保留流程结构与样式"));
    connect(blank, &QPushButton::clicked, this, &ExportPanel::makeTemplate);
    column->addWidget(blank);

    auto* warning = new QLabel(QStringLiteral("备份和执行包会包含网页地址及本地网页文件夹，请核对接收人。"), this);
    warning->setObjectName(QStringLiteral("warning"));
    warning->setWordWrap(true);
    warning->setFont(Theme::font(Theme::TextStyle::callout));
    warning->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(QColor(255, 159, 10))));
    column->addWidget(warning);

    auto* last = new QHBoxLayout;
    last->addStretch(1);
    QPushButton* cancel = button(this, "cancel", QStringLiteral("取消"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    last->addWidget(cancel);
    column->addLayout(last);
}

QString ExportPanel::summary(const Project& project) {
    // A project without a raffle counts zero numbers; the tickets are read only when there is a
    // raffle.
    return QStringLiteral("%1 个素材 · %2 个环节 · %3 个号码")
        .arg(project.clips.size())
        .arg(project.sequence().size())
        .arg(project.raffle ? project.raffle->tickets.size() : 0);
}

void ExportPanel::exportPackage(bool execution) {
    // Closed first, so the save panel opens over the console, not over this sheet.
    Desk& desk = desk_;
    // The desk's reference was taken before this call, so the export below needs no member of the
    // closed sheet.
    reject();
    desk.exportShow(execution);
}

void ExportPanel::makeTemplate() {
    // During a running draw no template is made: the desk's message tells the user to reveal the
    // round first, and the sheet closes all the same.
    if (desk_.isDrawing())
        desk_.message = revealRoundFirst;
    else
        desk_.installCopy(desk_.project().makeTemplate());
    reject();
}
