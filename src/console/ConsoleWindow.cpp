#include "console/ConsoleWindow.h"

ConsoleWindow::ConsoleWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("desk"));
    setWindowTitle(QStringLiteral("TalvikOrvane"));
    setMinimumSize(minimumWidth_, minimumHeight_);
    resize(defaultWidth, defaultHeight);
}
