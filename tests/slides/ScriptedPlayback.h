/*
 * Sets up a SlidePlayback on scripted frames and a manual clock, and offers short builders for the
 * pictures, buttons and actions such a test needs.
 */
#pragma once

#include "ScriptedFrames.h"
#include "slides/SlidePlayback.h"

#include <QImage>

#include <memory>

// A playback of hand-made plans over scripted frames on a manual clock,
// showing `first` (page 0) at once.
struct ScriptedPlayback {
    // Declared first because the frames and the playback are both built with it: members are
    // initialised in this order and destroyed in reverse, so the clock outlives the frames that
    // keep a reference to it.
    ManualClock clock;
    std::shared_ptr<ScriptedFrames> frames;
    std::unique_ptr<SlidePlayback> playback;

    explicit ScriptedPlayback(QList<SlidePlan> plans, SlideFrame first = ScriptedFrames::frameOf(0))
        : frames(std::make_shared<ScriptedFrames>(std::move(plans), clock)),
          playback(std::make_unique<SlidePlayback>(frames, std::move(first), clock)) {}

    // The two operators let a test use the struct like a pointer to its playback.
    SlidePlayback& operator*() { return *playback; }
    SlidePlayback* operator->() { return playback.get(); }
};

// A picture of one colour.
inline QImage filled(QSize size, const QColor& colour) {
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    return picture;
}

inline SlideButton slideTrigger(const QString& id, QList<SlideAction> actions, QRectF box = QRectF(0, 0, 1, 1)) {
    return SlideButton{.id = id, .box = box, .actions = std::move(actions)};
}
inline SlideButton slideJump(const QString& id, int page, QRectF box = QRectF(0, 0, 1, 1)) {
    return SlideButton{.id = id, .box = box, .page = page};
}
inline SlideAction slideAction(const QString& kind, const QString& target, double seconds) {
    return SlideAction{.kind = kind, .target = target, .seconds = seconds};
}
