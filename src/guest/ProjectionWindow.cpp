/*
 * Sets up the guest window and keeps the audience surface as large as the window. cover moves it
 * to a screen; the resize that follows carries the new size to the surface, which also does the
 * blacking out.
 */
#include "guest/ProjectionWindow.h"

#include "guest/AudienceSurface.h"

#include <QScreen>
#include <QWindow>

ProjectionWindow::ProjectionWindow(Desk& desk)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::WindowTransparentForInput),
      surface_(new AudienceSurface(desk, this)) {
    setObjectName(QStringLiteral("guest"));
    setWindowTitle(QStringLiteral("宾客大屏"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::BlankCursor);
    setFocusPolicy(Qt::NoFocus);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
}

ProjectionWindow::~ProjectionWindow() = default;

void ProjectionWindow::setBlackedOut(bool black) {
    surface_->setBlackedOut(black);
}

void ProjectionWindow::cover(QScreen* screen) {
    // windowHandle is null until the native window exists; creating it here lets the screen be set
    // before the window is first shown.
    if (!windowHandle()) create();
    windowHandle()->setScreen(screen);
    setGeometry(screen->geometry());
    if (!isVisible()) show();
    raise();
}

void ProjectionWindow::resizeEvent(QResizeEvent*) {
    surface_->setGeometry(rect());
}
