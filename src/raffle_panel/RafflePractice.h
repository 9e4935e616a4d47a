#pragma once

#include "controller/RaffleShow.h"
#include "library/Project.h"
#include "platform/Clock.h"
#include "platform/MotionSetting.h"
#include "raffle/Raffle.h"

#include <QDialog>
#include <QImage>
#include <QString>

#include <optional>

class FittedCanvas;
class QLabel;
class QPushButton;
class RaffleScreen;

// "独立彩排": the lucky draw rehearsed on a private copy of the project's
// raffle, on the guest raffle screen's canvas at the guest screen's shape.
// The sheet calls no controller operation: its rounds live in `model` and
// its screen in `show`, both dropped with the sheet. The background photo is
// decoded once per sheet off the GUI thread and shown from then on.
class RafflePractice final : public QDialog {
    Q_OBJECT
  public:
    static constexpr int canvasHighest = 390;

    RafflePractice(Clock& clock, const MotionSetting& motion, Project project, double aspect,
                   QWidget* parent = nullptr);

    const Project& project() const { return project_; }
    double aspect() const { return aspect_; }
    const Raffle& model() const { return model_; }
    // The rehearsal's own screen state; none before the sheet first appears.
    const std::optional<RaffleShow>& rehearsalShow() const { return show_; }
    const QString& notice() const { return notice_; }

    // Starts over from the project's raffle, at standby.
    void reset();
    // One step: start rolling, or stop and reveal.
    void draw();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void decodeBackground();
    void refresh();

    Clock& clock_;
    const MotionSetting& motion_;
    const Project project_;
    const double aspect_;
    Raffle model_;
    std::optional<RaffleShow> show_;
    QString notice_ = QStringLiteral("本机演练，不会改动正式名单、库存或宾客画面。");
    QImage background_;  // null until decoded, or when the photo cannot be read

    QLabel* noticeLine_;
    RaffleScreen* screen_;
    FittedCanvas* canvas_;
    QLabel* remaining_;
    QPushButton* drawButton_;
};
