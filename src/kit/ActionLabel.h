#pragma once

#include <QPushButton>
#include <QString>

// The console's command label: a symbol and a title, 31 points high, on a
// rounded raised surface, or on the accent colour for the primary look. It is
// the face of the bars' buttons and menu buttons.
class ActionLabel final : public QPushButton {
    Q_OBJECT
  public:
    static constexpr int height = 31;

    ActionLabel(const QString& title, const QString& icon, bool filled, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSymbol(const QString& icon);
    QString symbol() const { return icon_; }
    bool filled() const { return filled_; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void restyle();

    QString icon_;
    bool filled_;
};
