#pragma once

#include "library/Clip.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class Desk;
class MovieLengths;
class QLabel;
class QMenu;
class QToolButton;

// The library card of one clip: its cover, title, live or standby tag, end
// action and a video's length, the selection mark and the settings button.
// A click anywhere on it goes to `activate` with the click's modifier keys;
// every entry of its context menu is one controller call.
class Tile final : public QWidget {
    Q_OBJECT
  public:
    static constexpr int pictureHeight = 98;

    Tile(Desk& desk, MovieLengths& lengths, const Clip& clip, QWidget* parent = nullptr);

    const Clip& clip() const { return clip_; }
    // A clip differing in any field restarts the loader.
    void setClip(const Clip& clip);
    void setMarks(bool selected, bool managing);
    // Room kept free at the end of the info row for a button the grid lays over the card's
    // bottom-trailing corner, so the length beside it stays whole.
    void setCornerRoom(int width);
    // Re-reads the controller: live and standby tags, the border, the menu's limits.
    void refresh();

    std::function<void(Qt::KeyboardModifiers)> activate;
    std::function<void()> edit;

    // The context menu as it would open now; owned by the card.
    QMenu* menu();
    const std::optional<QImage>& thumb() const { return thumb_; }
    QString length() const { return length_; }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void load();
    void showPicture();
    void showMark();
    void showTexts();

    Desk& desk_;
    MovieLengths& lengths_;
    Clip clip_;
    bool selected_ = false;
    bool managing_ = false;
    bool live_ = false;
    std::optional<QImage> thumb_;
    QString length_;
    quint64 loads_ = 0;  // answers of a loader run that was replaced are dropped

    QLabel* picture_;
    QLabel* title_;
    QLabel* tag_;
    QWidget* info_;
    QLabel* kindMark_;
    QLabel* end_;
    QLabel* sound_;
    QLabel* lengthText_;
    QLabel* mark_;
    QToolButton* settings_;
};
