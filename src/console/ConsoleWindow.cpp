/*
 * Puts the console into the main window and routes each close request through mayClose() before
 * the show may end. A refusal ignores the event, so the window stays and the show goes on. When
 * the operator settles for closing after the package, the flag set there makes the next desk
 * change without writing call close() again, and that close is checked like a first one.
 */
#include "console/ConsoleWindow.h"

#include "console/Console.h"
#include "controller/Desk.h"

#include <QCloseEvent>

ConsoleWindow::ConsoleWindow(Desk& desk, PhoneRemote* remote, QWidget* parent)
    : QMainWindow(parent), desk_(desk), console_(new Console(desk, remote, this)) {
    setObjectName(QStringLiteral("desk"));
    setWindowTitle(QStringLiteral("TalvikOrvane"));
    setCentralWidget(console_);
    setMinimumSize(minimumWidth_, minimumHeight_);
    resize(defaultWidth, defaultHeight);
    // A close put off until the package is written happens once it is: the
    // writing ends after the change that tells of it, so this looks a turn later.
    connect(
        &desk_, &Desk::changed, this,
        [this] {
            if (closeWhenWritten_ && !desk_.writingPackage()) close();
        },
        Qt::QueuedConnection);
}

bool ConsoleWindow::mayClose() {
    const std::optional<QString> concern = desk_.closingConcern();
    if (!concern) return true;
    Dialogs* dialogs = desk_.dialogs();
    if (!dialogs) return false;
    const bool writing = desk_.writingPackage();
    const std::optional<int> answer = dialogs->alert(Alert{
        .title = QStringLiteral("关闭投屏？"),
        .text = *concern,
        .informative = writing ? QStringLiteral("写完后将自动关闭。") : QStringLiteral("已开出的中奖记录都已保存。"),
        .buttons = writing ? QStringList{QStringLiteral("继续工作"), QStringLiteral("写完后关闭")}
                           : QStringList{QStringLiteral("继续抽奖"), QStringLiteral("中止并关闭")},
    });
    // Only answer 1, the closing button, goes on: an empty answer differs from 1 too, so a dialog
    // left unanswered keeps the window open.
    if (answer != 1) return false;
    if (!writing) return true;
    closeWhenWritten_ = true;
    return false;
}

void ConsoleWindow::closeEvent(QCloseEvent* event) {
    if (!mayClose()) {
        event->ignore();
        return;
    }
    closeWhenWritten_ = false;
    desk_.endShow();
    event->accept();
    emit showEnded();
}
