#pragma once

#include "library/Project.h"
#include "raffle/DrawRequest.h"
#include "raffle/Framing.h"
#include "raffle/Raffle.h"
#include "raffle/RaffleInk.h"
#include "raffle/RaffleRGB.h"
#include "raffle/RaffleTextPart.h"
#include "raffle/RaffleTextStyle.h"

#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <map>
#include <optional>

// What the guest raffle screen draws right now (standby, rolling numbers or a
// round's winners) with the look of the project's raffle. A value, published
// by the controller and never stored. Every member has an initializer, so
// designated initializers may leave any out.
struct RaffleShow {
    enum class Phase { ready, rolling, result };

    QUuid project{};
    QString title{};
    QImage image{};  // the background photo, upright; null when not loaded or unreadable
    QString label{};
    Phase phase = Phase::ready;
    double time = 0;  // when this state began, on the controller's clock (seconds)
    QStringList numbers{};
    qint64 count = 0;
    QStringList pending{};  // winners still to collect their prize
    QMap<QString, QString> receiptLabels{};
    std::optional<QUuid> roundID{};
    DrawRequest request{};
    Framing framing{};
    std::map<QString, RaffleTextStyle> textStyles{};
    std::optional<RaffleRGB> defaultTextColor{};
    RaffleInk ink = RaffleInk::honey;

    bool operator==(const RaffleShow&) const = default;

    // The standby show of the project's raffle at `time`. With `loadImage` the
    // background photo is decoded (once per file revision, see raffleBackground).
    static RaffleShow standby(const Project& project, bool loadImage, double time);

    // Refreshes the reminder board and the pickup labels from the raffle.
    void syncReceipts(const Raffle& raffle);

    // The colour of a layer's text: its own, else the default text colour,
    // else (for the reminders) a warm cream, else the preset's.
    RaffleRGB textColor(RaffleTextPart part) const;
    // The layer's style, or the default style.
    RaffleTextStyle style(RaffleTextPart part) const;
};

// The colour of a preset.
RaffleRGB inkColor(RaffleInk ink);

// The raffle's background photo decoded upright; decoded once per file
// revision and kept, so a cut does not wait for a large photo twice. Null
// when the file cannot be read as a picture. GUI thread only.
QImage raffleBackground(const QUrl& url);
// Keeps a photo decoded elsewhere (a warm-up off the GUI thread) for its file revision.
void keepRaffleBackground(const QString& revision, const QImage& image);
