#include "console/ConsoleWindow.h"

#include "console/Console.h"

ConsoleWindow::ConsoleWindow(Desk& desk, PhoneRemote* remote, QWidget* parent)
    : QMainWindow(parent), console_(new Console(desk, remote, this)) {
    setObjectName(QStringLiteral("desk"));
    setWindowTitle(QStringLiteral("TalvikOrvane"));
    setCentralWidget(console_);
    setMinimumSize(minimumWidth_, minimumHeight_);
    resize(defaultWidth, defaultHeight);
}
