/*
 * Five keys that act on the desk directly, with their faces, visibility and enabling worked out
 * afresh by refresh(). The play key alone has a handler of its own, because its meaning depends on
 * what is running when it is pressed.
 */
#include "console/MovieTransport.h"

#include "console/TransportKey.h"
#include "controller/Desk.h"
#include "kit/Divider.h"

#include <QHBoxLayout>

MovieTransport::MovieTransport(Desk& desk, QWidget* parent) : QWidget(parent), desk_(desk) {
    setObjectName(QStringLiteral("movieTransport"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    previous_ = new TransportKey(
        QStringLiteral("上一项"), QStringLiteral("backward.end.fill"), false, [this] { desk_.stepMaterial(-1); }, this);
    play_ = new TransportKey(
        QStringLiteral("播放"), QStringLiteral("play.fill"), true, [this] { playOrPause(); }, this);
    next_ = new TransportKey(
        QStringLiteral("下一项"), QStringLiteral("forward.end.fill"), false, [this] { desk_.stepMaterial(1); }, this);
    divider_ = new Divider(Qt::Vertical, this);
    divider_->setFixedHeight(18);
    restart_ = new TransportKey(
        QStringLiteral("从起播位置重播"), QStringLiteral("arrow.counterclockwise"), false, [this] { desk_.restart(); },
        this);
    stop_ = new TransportKey(
        QStringLiteral("停止并回到起播位置"), QStringLiteral("stop.fill"), false, [this] { desk_.stopVideo(); }, this);
    previous_->setObjectName(QStringLiteral("keyPrevious"));
    play_->setObjectName(QStringLiteral("keyPlay"));
    next_->setObjectName(QStringLiteral("keyNext"));
    restart_->setObjectName(QStringLiteral("keyRestart"));
    stop_->setObjectName(QStringLiteral("keyStop"));
    row->addWidget(previous_);
    row->addWidget(play_);
    row->addWidget(next_);
    row->addSpacing(2);
    row->addWidget(divider_);
    row->addSpacing(2);
    row->addWidget(restart_);
    row->addWidget(stop_);
}

void MovieTransport::refresh(const std::optional<Clip>& first) {
    // Keeps a copy of the standby clip, since playOrPause() needs it at a later press.
    first_ = first;
    // A positive duration stands for a video. A timed image also counts as running, so it gets
    // pause and restart, but no stop key.
    const bool video = desk_.duration > 0;
    const bool running = video || desk_.timedImage();
    const bool soundBusy = desk_.soundHold.get().has_value() || desk_.checkingSound;
    const bool live = desk_.live().has_value();

    previous_->setEnabled(desk_.neighbor(-1).has_value());
    next_->setEnabled(desk_.neighbor(1).has_value());

    if (running && !desk_.paused && !desk_.ended)
        play_->setFace(QStringLiteral("暂停"), QStringLiteral("pause.fill"));
    else
        play_->setFace(desk_.ended ? QStringLiteral("重播") : QStringLiteral("播放"), QStringLiteral("play.fill"));
    // A live item that neither plays nor is timed has nothing to pause, so the key is hidden. With
    // nothing live it shows, but is enabled only if there is a standby clip. A sound hold or check
    // disables it in either case.
    play_->setVisible(running || !live);
    play_->setEnabled(!soundBusy && (running || first_.has_value()));

    divider_->setVisible(running);
    restart_->setVisible(running);
    restart_->setEnabled(!soundBusy);
    stop_->setVisible(video);
    stop_->setEnabled(!soundBusy);
}

void MovieTransport::playOrPause() {
    // The same test as in refresh(), made again at the press because the state may have moved on.
    // With nothing running and no standby clip, nothing happens.
    if (desk_.duration > 0 || desk_.timedImage()) {
        desk_.toggle();
    } else if (first_) {
        desk_.chooseTarget(Target{.project = desk_.project().id, .clip = *first_});
    }
}
