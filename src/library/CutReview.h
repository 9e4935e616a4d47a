#pragma once

#include "library/Clip.h"

#include <QUrl>
#include <QUuid>

// A pending replacement of the quick-cut placeholder by a delivered film.
// Every review made gets a new id, which nobody can choose. Never stored.
class CutReview {
  public:
    CutReview(QUuid project, Clip original, QUrl candidate)
        : project(project), original(std::move(original)), candidate(std::move(candidate)) {}

    const QUuid& id() const { return id_; }

    QUuid project;
    Clip original;   // the quick-cut clip as it was when the review began
    QUrl candidate;  // the delivered film

  private:
    QUuid id_ = QUuid::createUuid();
};
