#pragma once

#include "library/Clip.h"
#include "slides/PreparedSlides.h"
#include "slides/SlidePlayback.h"

#include <QDialog>
#include <QFuture>
#include <QString>

#include <memory>

class AspectStage;
class Desk;
class InteractivePicture;
class QLabel;
class QVBoxLayout;
class SlideButtons;

// "本机彩排 · 不影响宾客大屏": one slides clip rehearsed on the console alone.
// The deck is converted or found as a cut would (sharing a conversion in
// flight), then opened in a playback of the sheet's own, with the clip's
// placement and the guest screen's shape; the controller's live slide
// playback, standby and cut are never touched. The opening task belongs to
// the sheet: once it is hidden a later result is dropped.
class SlideTrial final : public QDialog {
    Q_OBJECT
  public:
    SlideTrial(Desk& desk, Clip clip, QWidget* parent = nullptr);
    ~SlideTrial() override;

    const Clip& clip() const { return clip_; }
    SlidePlayback* session() const { return session_.get(); }
    const QString& status() const { return status_; }
    // Whether the opening task still waits for the conversion or the deck.
    bool opening() const { return opening_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    using Playback = std::shared_ptr<SlidePlayback>;

    void start();
    void openDeck(const PreparedSlides& prepared, int task);
    void present(Playback playback);
    void fail(const QString& sentence);
    void end();
    void setStatus(const QString& text);

    Desk& desk_;
    const Clip clip_;
    Playback session_;
    QString status_ = QStringLiteral("准备幻灯片…");
    bool started_ = false;
    bool opening_ = false;
    int task_ = 0;  // renewed when the sheet goes away, so late results find another task
    QFuture<Playback> deck_;

    QVBoxLayout* column_;
    QLabel* statusLine_;
    AspectStage* stage_ = nullptr;
};
