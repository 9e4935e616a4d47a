#pragma once

#include "controller/RaffleRig.h"
#include "remote/PhoneRemote.h"
#include "slides/ScriptedPlayback.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// The phone remote over the real controller and fake platform parts, its session bound to the
// selected project as a pairing leaves it; no relay: the tests read its messages and run its
// commands directly. The project has a raffle of 30 numbers, three per round, only when asked.
struct PhoneRig {
    explicit PhoneRig(bool raffle = false, int tickets = 30)
        : r(tickets, 3), remote(r.desk(), r.rig->clock, r.rig->defaults, QString()) {
        if (!raffle) desk().mutateProject([](Project& project) { project.raffle.reset(); });
        remote.projectID = desk().project().id;
    }

    Desk& desk() { return r.desk(); }
    DeskRig& rig() { return *r.rig; }
    ManualClock& clock() { return r.rig->clock; }
    // A clip of the selected project whose file exists.
    Clip add(const QString& file, std::optional<Shelf> shelf = std::nullopt) {
        return rig().add(Clip{.url = rig().file(file), .section = shelf});
    }
    // The state message after the list page went out once.
    QJsonObject settledState() {
        remote.state(QStringLiteral("prime"));
        return remote.state(QStringLiteral("s"));
    }

    RaffleRig r;
    PhoneRemote remote;
};

// A live deck of three pages on the rig's clock whose first page has a jump to page 3, a spin
// trigger and a button whose box is not finite.
inline std::shared_ptr<SlidePlayback> deckWithButtons(PhoneRig& rig) {
    const QList<SlidePlan> plans{
        SlidePlan{.base = 0,
                  .buttons = {slideJump("jump", 2, QRectF(0.5, 0.25, 0.25, 0.125)),
                              slideTrigger("wheel", {slideAction("spin", "w", 2)}, QRectF(0, 0, 0.25, 0.5)),
                              slideJump("broken", 1, QRectF(0, 0, std::nan(""), 1))}},
        SlidePlan{.base = 1}, SlidePlan{.base = 2}};
    auto slides = std::make_shared<SlidePlayback>(std::make_shared<ScriptedFrames>(plans, rig.clock()),
                                                  ScriptedFrames::frameOf(0), rig.clock());
    rig.desk().interaction = slides;
    return slides;
}

// Compares two messages key by key, so a failure names the key that differs.
inline bool sameMessage(const QJsonObject& actual, const QJsonObject& expected) {
    bool same = actual.keys() == expected.keys();
    if (!same) qWarning() << "keys" << actual.keys() << "expected" << expected.keys();
    for (const QString& key : expected.keys()) {
        const auto text = [](const QJsonValue& value) {
            return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        };
        if (text(actual.value(key)) == text(expected.value(key))) continue;
        qWarning().noquote() << key << text(actual.value(key)) << "expected" << text(expected.value(key));
        same = false;
    }
    return same;
}
