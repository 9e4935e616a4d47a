#pragma once

#include <QFrame>

// A thin separator in the hairline colour, across (horizontal) or upright.
class Divider final : public QFrame {
    Q_OBJECT
  public:
    explicit Divider(Qt::Orientation orientation, QWidget* parent = nullptr);
};
