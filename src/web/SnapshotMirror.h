#pragma once

#include "controller/WebPages.h"
#include "platform/Clock.h"

#include <QPointer>
#include <QWebEngineView>

// The snapshot mirror: while the console operates a page, the guests see its
// picture, taken again and again (a snapshot, then a 33 ms pause) at the
// guest screen's pixel width. A page that no window shows brings no new
// pictures; the last one stays.
class SnapshotMirror final : public WebFeed {
    Q_OBJECT
  public:
    explicit SnapshotMirror(Clock& clock);

    static constexpr double pause = 0.033;
    // Until the first picture: the page may just be moving to the console's
    // monitor, which shows it again within a turn or two.
    static constexpr double firstPicturePause = 0.004;

    void start(QObject* view, int pixelWidth) override;
    void stop() override;

    // The page being mirrored and the width its pictures are taken at.
    QWebEngineView* page() const { return page_; }
    int width() const { return width_; }

  private:
    void snapshot();
    void schedule();

    Clock& clock_;
    QPointer<QWebEngineView> page_;
    int width_ = 0;
    ClockTask next_;
};
