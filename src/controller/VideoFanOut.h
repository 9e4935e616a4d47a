#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>

class QThreadPool;

// Hands the live picture to every view that shows it: the frame itself to
// each attached QVideoSink, and an image converted on a worker thread, newest
// frame first (a frame that arrives while one converts replaces the waiting one).
class VideoFanOut final : public QObject {
    Q_OBJECT
  public:
    explicit VideoFanOut(QObject* parent = nullptr);
    ~VideoFanOut() override;

    void attach(QVideoSink* sink);
    void detach(QVideoSink* sink);

    // A new picture of the live item.
    void show(const QVideoFrame& frame);
    // A picture that is already converted (a prerolled first frame): shown at once.
    void show(const QVideoFrame& frame, const QImage& image);
    // No live item: views go black.
    void clear();
    // A new live item: pictures of the earlier one still converting are
    // dropped, so every picture published from now on is the new item's; the
    // last picture stays until the new item's first arrives.
    void beginItem();

    const QImage& image() const { return image_; }

    // Converts off the calling thread and calls `done` on `context`'s thread.
    static void convert(const QVideoFrame& frame, QObject* context, std::function<void(QImage)> done);

  signals:
    void imageChanged(const QImage& image);

  private:
    void startConversion();
    void publish(const QImage& image);

    QList<QPointer<QVideoSink>> sinks_;
    QImage image_;
    QVideoFrame waiting_;
    bool converting_ = false;
    // Renewed by every picture that must not be overwritten by an older conversion.
    quint64 generation_ = 0;
};
