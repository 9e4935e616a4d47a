#pragma once

#include "controller/RaffleShow.h"
#include "platform/Clock.h"
#include "platform/MotionSetting.h"
#include "raffle/RaffleTextPart.h"
#include "raffle/RaffleTextStyle.h"
#include "raffle_screen/RaffleBoards.h"
#include "raffle_screen/RaffleCanvas.h"

#include <QWidget>

#include <functional>
#include <optional>

// The guest raffle screen: one show drawn to fill the widget, its numbers,
// caption and reminders following their timelines from the show's `time` on
// the controller's clock. The roll slows to one change every 0.65 s while the
// desktop asks for reduced motion, from the moment it asks. With a move handler every text layer can be
// dragged; the screen reports the dragged layer's new style and changes
// nothing itself. Without one it is the plain guest canvas.
class RaffleScreen final : public QWidget {
    Q_OBJECT
  public:
    // The dragged layer, its whole new style, and whether the drag has ended.
    using MoveHandler = std::function<void(RaffleTextPart, const RaffleTextStyle&, bool done)>;

    RaffleScreen(Clock& clock, const MotionSetting& motion, RaffleShow show,
                 std::optional<RaffleTextPart> selectedPart = std::nullopt, MoveHandler onMove = {},
                 QWidget* parent = nullptr);

    // The owner's later show; the timelines start again only when its state began anew.
    void setShow(RaffleShow show);
    const RaffleShow& show() const { return show_; }
    // The layer outlined in the accent colour.
    void setSelectedPart(std::optional<RaffleTextPart> part);
    // The moment of the timeline entry on screen.
    double moment() const { return moment_; }

    // The seconds between two pictures of a roll, as the desktop's request stands.
    double rollPeriod() const;

    // The picture of a show at a moment, exactly as a plain screen of that size
    // paints it with the given roll period.
    static QImage render(const RaffleShow& show, QSize size, double moment, double period = rollInterval);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void schedule();
    void tick();
    void report(QPointF position, bool done);

    Clock& clock_;
    const MotionSetting& motion_;
    RaffleShow show_;
    std::optional<RaffleTextPart> selected_;
    MoveHandler onMove_;
    RaffleCanvas canvas_;
    double moment_ = 0;
    ClockTask next_;
    // The drag in progress: the layer, where it started, and the style it had then.
    std::optional<RaffleTextPart> dragged_;
    QPointF dragOrigin_;
    std::optional<RaffleTextStyle> dragStart_;
};
