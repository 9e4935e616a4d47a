/*
 * One dialog for three jobs: a new project, a new name, and a web page. The typed text lives as
 * drafts in the Console's state; each edit writes there, and follow() reads it back to set the
 * confirm button and the error line. confirm() hands the drafts to the desk.
 */
#include "console/NameDialog.h"

#include "console/Console.h"
#include "controller/Desk.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString heading(Dialog kind) {
    switch (kind) {
        case Dialog::project:
            return QStringLiteral("新建婚礼项目");
        case Dialog::rename:
            return QStringLiteral("重命名项目");
        case Dialog::website:
            return QStringLiteral("添加网页");
    }
    // Reached only by a value outside the cases above; the heading is then empty.
    return {};
}

}  // namespace

NameDialog::NameDialog(Console& console, Dialog kind, QWidget* parent)
    : QDialog(parent), console_(console), kind_(kind) {
    setObjectName(QStringLiteral("nameDialog"));
    setWindowTitle(heading(kind));
    // Each opening builds its sheet afresh from the drafts; a closed one goes.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedWidth(400);
    const ConsoleState& state = console.state();

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(15);
    auto* title = new QLabel(heading(kind), this);
    title->setObjectName(QStringLiteral("nameDialogTitle"));
    QFont big = title->font();
    big.setPixelSize(17);
    big.setBold(true);
    title->setFont(big);
    stack->addWidget(title);

    // The draft is given to the constructor, before textChanged is connected, so opening the
    // dialog does not write to the console.
    name_ = new QLineEdit(state.name, this);
    name_->setObjectName(QStringLiteral("nameField"));
    name_->setPlaceholderText(kind == Dialog::website ? QStringLiteral("网页名称，例如：计时挑战")
                                                      : QStringLiteral("婚礼名称"));
    stack->addWidget(name_);
    // Only the web page form has an address field; the null check before its connection below
    // covers the other kinds.
    if (kind == Dialog::website) {
        address_ = new QLineEdit(state.address, this);
        address_->setObjectName(QStringLiteral("addressField"));
        address_->setPlaceholderText(QStringLiteral("网址，例如：https://www.example.com/game"));
        stack->addWidget(address_);
    }
    error_ = new QLabel(state.formError, this);
    error_->setObjectName(QStringLiteral("formError"));
    error_->setStyleSheet(QStringLiteral("color:rgb(255,149,0);"));
    stack->addWidget(error_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("nameCancel"));
    // Push buttons in a QDialog are auto-default, so a focused Cancel would take the Enter key;
    // this leaves Enter to the confirm button.
    cancel->setAutoDefault(false);
    confirm_ = new QPushButton(QStringLiteral("确定"), this);
    confirm_->setObjectName(QStringLiteral("nameConfirm"));
    confirm_->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm_);
    stack->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm_, &QPushButton::clicked, this, &NameDialog::confirm);
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
        console_.change([&](ConsoleState& s) { s.name = text; });
        follow();
    });
    if (address_)
        connect(address_, &QLineEdit::textChanged, this, [this](const QString& text) {
            console_.change([&](ConsoleState& s) { s.address = text; });
            follow();
        });
    // Sets the button and error line for the drafts the dialog opened with, before the first edit.
    follow();
}

void NameDialog::follow() {
    const ConsoleState& state = console_.state();
    // A web page needs an address but may go without a name. A project name of spaces only counts
    // as empty.
    confirm_->setEnabled(kind_ == Dialog::website ? !state.address.isEmpty() : !state.name.trimmed().isEmpty());
    error_->setText(state.formError);
    error_->setVisible(!state.formError.isEmpty());
}

void NameDialog::confirm() {
    if (!confirm_->isEnabled()) return;
    Desk& desk = console_.desk();
    // A copy, not a reference, so the drafts stay as they were confirmed even if the calls below
    // change the console's state.
    const ConsoleState state = console_.state();
    if (kind_ == Dialog::website) {
        // On refusal the error is stored and shown, and the early return leaves the dialog and its
        // drafts in place for another try.
        if (!desk.addSite(state.name, state.address)) {
            console_.change([](ConsoleState& s) { s.formError = QString::fromUtf8(invalidAddress); });
            follow();
            return;
        }
    } else {
        // The flag is true for a new project and false for a rename. The name goes as typed;
        // trimming serves only the check in follow().
        desk.nameProject(state.name, kind_ == Dialog::project);
    }
    // Success is told by clearing the dialog field in the console's state; accept() is not called
    // here.
    console_.change([](ConsoleState& s) { s.dialog = std::nullopt; });
}
