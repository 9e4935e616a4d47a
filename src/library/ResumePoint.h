#pragma once

#include "base/Json.h"

#include <QUuid>

#include <optional>

// The last live position, kept across launches so the operator can put it
// back on standby.
// Every member has an initializer, so designated initializers may leave any out.
struct ResumePoint {
    QUuid project{};
    std::optional<QUuid> clip{};
    std::optional<QUuid> cue{};
    std::optional<int> page{};                    // the live slide deck's page index
    std::optional<QUuid> round{};                 // the raffle round on the guest screen
    double date = json::nowSinceReferenceDate();  // seconds since 2001-01-01 UTC

    Json toJson() const;
    static ResumePoint fromJson(const Json& json);
};
