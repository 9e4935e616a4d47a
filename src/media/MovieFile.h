#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

// What a movie file holds, as libav reads it from the container.
struct MovieFacts {
    double length = 0;      // seconds; NaN when the container gives none
    bool hasVideo = false;  // a video stream with a decoder (cover art does not count)
    bool hasAudio = false;
    double rotation = 0;  // clockwise degrees that turn the stored frames upright
    QSize codedSize;      // of the video stream, before rotation
};

// One movie file opened through libav, used from one thread at a time.
class MovieFile {
  public:
    // None when the file cannot be opened or read as a movie.
    static std::unique_ptr<MovieFile> open(const QString& path);
    ~MovieFile();

    const MovieFacts& facts() const { return facts_; }

    // The first frame shown at or after `seconds` (within the file's time),
    // upright, shrunk to fit `maxSize` with its aspect kept. At the end of the
    // file the last frame stands in. None when nothing can be decoded.
    std::optional<QImage> frameAt(double seconds, QSize maxSize);

    // Whether the video stream yields a picture at all: its first frame is
    // decoded from the start, reading at most `seconds` of the stream.
    bool readsPicture(double seconds = pictureSearchSeconds);
    static constexpr double pictureSearchSeconds = 10;

  private:
    struct Handles;
    explicit MovieFile(std::unique_ptr<Handles> handles);
    std::optional<QImage> toImage(QSize maxSize) const;

    std::unique_ptr<Handles> handles_;
    MovieFacts facts_;
};
