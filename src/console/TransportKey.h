#pragma once

#include <QPushButton>
#include <QString>

#include <functional>

// The round icon key of the console's transports. Its title is only the
// hover help and the accessibility name; the face is the symbol alone.
class TransportKey final : public QPushButton {
    Q_OBJECT
  public:
    TransportKey(const QString& title, const QString& icon, bool primary, std::function<void()> action,
                 QWidget* parent = nullptr);

    // A key whose face follows the state (play or pause).
    void setFace(const QString& title, const QString& icon);
    QString title() const { return title_; }
    QString symbol() const { return icon_; }
    bool primary() const { return primary_; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void restyle();

    QString title_;
    QString icon_;
    bool primary_;
};
