#pragma once

#include <QImage>
#include <QUrl>

// Longest side a photo is decoded at; larger photos are scaled down to it.
inline constexpr int orientedPhotoMaxSide = 8192;

// The photo upright (its orientation tag applied), decoded at once at full
// size up to 8192 pixels on the long side. A null image when the file cannot
// be read as a picture.
QImage orientedPhoto(const QUrl& url);
