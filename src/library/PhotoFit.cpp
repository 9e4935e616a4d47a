/*
 * Maps photo fits to stored text and titles, reads them back, and decides whether a picture gets
 * cropped. The raw values are what is stored, so they must stay as they are.
 */
#include "library/PhotoFit.h"

QString rawValue(PhotoFit fit) {
    switch (fit) {
        case PhotoFit::automatic:
            return QStringLiteral("automatic");
        case PhotoFit::fill:
            return QStringLiteral("fill");
        case PhotoFit::fit:
            return QStringLiteral("fit");
    }
    Q_UNREACHABLE();
}

QString title(PhotoFit fit) {
    switch (fit) {
        case PhotoFit::automatic:
            return QStringLiteral("自动适配");
        case PhotoFit::fill:
            return QStringLiteral("铺满大屏");
        case PhotoFit::fit:
            return QStringLiteral("完整显示");
    }
    Q_UNREACHABLE();
}

std::optional<PhotoFit> photoFitFromRawValue(const QString& raw) {
    // A fit missing from allPhotoFits could be written but never read back.
    for (const PhotoFit fit : allPhotoFits)
        if (rawValue(fit) == raw) return fit;
    return std::nullopt;
}

bool crops(PhotoFit fit, QSizeF size) {
    switch (fit) {
        case PhotoFit::automatic:
            // Strictly wider than high: 1600 by 1200 is cropped, while 1000 by 1000 and 1200 by
            // 1600 are shown whole.
            return size.width() > size.height();
        case PhotoFit::fill:
            return true;
        case PhotoFit::fit:
            return false;
    }
    Q_UNREACHABLE();
}
