#pragma once

#include "tools/CheckLine.h"

#include <QDialog>
#include <QList>

#include <functional>

class Desk;
class QLabel;
class QProgressBar;
class QVBoxLayout;

// The pre-show check: walks once through the selected project and lists
// what is ready and what needs attention, one row at a time. It tests files
// and the state of the guest screen and the sound output only; it opens no
// web page and plays no sound. A row's button hands its clip to `action`.
class ShowChecks final : public QDialog {
    Q_OBJECT
  public:
    static constexpr QSize sheetSize{700, 490};

    ShowChecks(Desk& desk, std::function<void(const Clip&)> action, QWidget* parent = nullptr);
    ~ShowChecks() override;

    const QList<CheckLine>& rows() const { return rows_; }
    bool done() const { return done_; }

    // Starts a new run, ending the one in progress: the opening rows at once,
    // then each clip's row as its check comes back, one clip at a time.
    void run();

  signals:
    void rowsChanged();

  protected:
    void done(int result) override;

  private:
    void checkFrom(quint64 run, QList<Clip> clips, qsizetype index);
    void append(quint64 run, const CheckLine& line);
    void redraw();
    QWidget* rowWidget(const CheckLine& line);

    Desk& desk_;
    std::function<void(const Clip&)> action_;
    QList<CheckLine> rows_;
    bool done_ = false;
    quint64 run_ = 0;  // a late answer of an earlier run is dropped
    QLabel* projectName_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* summary_ = nullptr;
    QVBoxLayout* list_ = nullptr;
    qsizetype shownRows_ = 0;
};
