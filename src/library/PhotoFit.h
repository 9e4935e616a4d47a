#pragma once

#include <QSizeF>
#include <QString>

#include <array>
#include <optional>

// How a photo is framed on the guest screen. Stored by its raw value.
enum class PhotoFit { automatic, fill, fit };

inline constexpr std::array allPhotoFits{PhotoFit::automatic, PhotoFit::fill, PhotoFit::fit};

QString rawValue(PhotoFit fit);
QString title(PhotoFit fit);
std::optional<PhotoFit> photoFitFromRawValue(const QString& raw);

// Whether a picture of this size is cropped to fill the screen.
bool crops(PhotoFit fit, QSizeF size);
