/*
 * Stacks a black cover over the picture frame, both at full size, and blacks out by toggling the
 * cover alone.
 */
#include "guest/AudienceSurface.h"

#include "controller/Desk.h"
#include "guest/AudienceFrame.h"

AudienceSurface::AudienceSurface(Desk& desk, QWidget* parent)
    : QWidget(parent), frame_(new AudienceFrame(desk, this)), cover_(new QWidget(this)) {
    cover_->setObjectName(QStringLiteral("cover"));
    cover_->setAutoFillBackground(true);
    QPalette black = cover_->palette();
    black.setColor(QPalette::Window, Qt::black);
    cover_->setPalette(black);
    cover_->raise();
    // The desk is read once here; later changes must come through setBlackedOut().
    setBlackedOut(desk.isBlackedOut);
}

void AudienceSurface::setBlackedOut(bool black) {
    cover_->setVisible(black);
}

bool AudienceSurface::isBlackedOut() const {
    // isVisible() would also be false while the window itself is not shown.
    return !cover_->isHidden();
}

void AudienceSurface::resizeEvent(QResizeEvent*) {
    frame_->setGeometry(rect());
    cover_->setGeometry(rect());
}
