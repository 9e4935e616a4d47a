#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QKeyEvent;

// The console's keyboard listener: sees key presses of the application before
// they are delivered and hands them to its handler only while the listener's
// window is the active one, no dialog is up over it, and the focus is in no
// text or web input. A press the handler takes goes no further.
class AssetKeys final : public QObject {
    Q_OBJECT
  public:
    using Handler = std::function<bool(const QKeyEvent&)>;

    // Listens for `owner`'s window while `owner` lives.
    AssetKeys(QWidget& owner, Handler handle);
    ~AssetKeys() override;

    // Whether keys with the focus at `focus` belong to a text or web input.
    static bool typingInto(const QWidget* focus);

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

  private:
    QPointer<QWidget> owner_;
    Handler handle_;
};
