#pragma once

#include <QDialog>
#include <QString>

class AdjustRow;
class Desk;
class QLineEdit;
class VenuePreview;

// "宴会厅与屏幕": the hall's name, the screen's shape while no guest screen is
// connected and the safe inset of the selected project. The sheet edits its
// own copies; "应用到本场" writes all three in one project change.
class VenuePanel final : public QDialog {
    Q_OBJECT
  public:
    static constexpr double lowestRatio = 0.4;
    static constexpr double highestRatio = 6;

    VenuePanel(Desk& desk, QString venue, double ratio, double inset, QWidget* parent = nullptr);

    const QString& venue() const { return venue_; }
    double ratio() const { return ratio_; }
    double inset() const { return inset_; }

    // "应用到本场".
    void apply();

  private:
    void setRatio(double ratio);
    void commitRatio();
    void refresh();

    Desk& desk_;
    QString venue_;
    double ratio_;
    double inset_;

    QLineEdit* ratioField_;
    AdjustRow* insetRow_;
    VenuePreview* preview_;
};
