#pragma once

#include "library/CutReview.h"
#include "media/PreparedMovie.h"
#include "platform/Clock.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

class Desk;
class QHBoxLayout;
class QLabel;
class QPushButton;

// "快剪交片 · 本机核对": the delivered quick-cut film is checked on this
// machine before it may replace its clip: its size and date stand still for a
// second, it opens as a movie in the shared movie cache, and its first, middle
// and last frames decode, each shown as it arrives. Only then is "采用本版"
// enabled; the controller checks again that nothing changed when it is pressed.
class CutPanel final : public QDialog {
    Q_OBJECT
  public:
    static constexpr double settleSeconds = 1.0;

    CutPanel(Desk& desk, CutReview review, QWidget* parent = nullptr);

    const CutReview& review() const { return review_; }
    const QList<QImage>& frames() const { return frames_; }
    const QString& description() const { return description_; }
    // The file's revision that passed the review; none until it has.
    const std::optional<QString>& stamp() const { return stamp_; }

    // "采用本版".
    void adopt();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void start();
    void settled();
    void grab(int index);
    void passed();
    void fail(const QString& sentence);
    void setDescription(const QString& text);
    void showFrame(int index, const QImage& frame);

    Desk& desk_;
    const CutReview review_;
    QList<QImage> frames_;
    QString description_;
    std::optional<QString> stamp_;
    std::optional<QString> firstRevision_;
    bool started_ = false;
    ClockTask pause_;
    MoviePtr movie_;

    QHBoxLayout* frameRow_;
    QLabel* descriptionLine_;
    QPushButton* adopt_;
};
