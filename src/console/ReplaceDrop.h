#pragma once

#include "library/Clip.h"

#include <QObject>

class Desk;
class QWidget;

// The quick-cut card's own drop target. One readable file dropped on it is
// offered as the delivered film that replaces the card's clip; anything else
// dropped there is imported into the quick-cut shelf. The project selected at
// the drop is kept: when another one is selected before the drop is read, the
// drop has no effect.
class ReplaceDrop final : public QObject {
    Q_OBJECT
  public:
    // Watches `card` while it lives; a clip off the quick-cut shelf makes it no target.
    ReplaceDrop(Desk& desk, QWidget& card);
    void setClip(const Clip& clip);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Desk& desk_;
    QWidget& card_;
    Clip clip_;
};
