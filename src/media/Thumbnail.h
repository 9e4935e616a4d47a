#pragma once

#include "library/Clip.h"
#include "media/CoverImage.h"

#include <QImage>
#include <QObject>

#include <optional>

// The small cover tile of one clip: its cover, fitted on a half-black
// ground, or while it has none the shelf's symbol in the accent colour. The
// cover is loaded when the tile is made and again whenever any field of the
// clip changes; the old picture stays until the new answer arrives.
class Thumbnail : public QObject {
    Q_OBJECT
  public:
    static constexpr QSize tileSize{62, 36};
    static constexpr qreal cornerRadius = 5;
    static constexpr QSize symbolSize{18, 18};

    Thumbnail(Clip clip, SlideCacheLookup slideCache, QObject* parent = nullptr);

    const Clip& clip() const { return clip_; }
    void setClip(const Clip& clip);
    const std::optional<QImage>& image() const { return image_; }

    // The tile as it is drawn, at `scale` device pixels per point.
    QImage picture(qreal scale = 1) const;

  signals:
    void imageChanged();

  private:
    void load();

    Clip clip_;
    SlideCacheLookup slideCache_;
    std::optional<QImage> image_;
    quint64 loads_ = 0;  // answers of earlier loads are dropped
};
