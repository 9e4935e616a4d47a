/*
 * Turns the command line into a RelaySettings and derives from the limits how often deadlines are
 * checked. fromArguments starts from the defaults and lets readNumber overwrite a field only when
 * its option is given and valid, so the caller gets a complete set, or nothing and a message in
 * error. Limits without an option, such as closeSeconds and the frame sizes, keep their defaults.
 */
#include "RelaySettings.h"

#include <QCommandLineParser>

#include <algorithm>

namespace {

// Succeeds and leaves `out` alone when the option is absent, so the default stands. T follows the
// field and also picks the conversion. On failure the message goes through `error`, which must not
// be null.
template <typename T>
bool readNumber(const QCommandLineParser& parser, const QString& name, T& out, T minimum, QString* error) {
    if (!parser.isSet(name)) return true;
    bool ok = false;
    const QString text = parser.value(name);
    T value{};
    if constexpr (std::is_floating_point_v<T>)
        value = text.toDouble(&ok);
    else
        value = T(text.toLongLong(&ok));
    if (!ok || value < minimum) {
        *error = QStringLiteral("bad value for --%1: %2").arg(name, text);
        return false;
    }
    out = value;
    return true;
}

}  // namespace

std::optional<RelaySettings> RelaySettings::fromArguments(const QStringList& arguments, QString* error) {
    RelaySettings settings;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Relay between the show desk and one phone per room."));
    parser.addHelpOption();
    // The value name "n" is what makes each option take a value. The defaults in the help texts
    // are typed by hand and have to follow RelaySettings.h.
    const auto option = [&](const char* name, const char* help) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(help), QStringLiteral("n")));
    };
    option("listen", "address to listen on (default 127.0.0.1; the shipped proxy sits in front)");
    option("port", "port to listen on, 0 for any free one (default 8787)");
    option("rooms", "most rooms at once (default 500)");
    option("rooms-per-client", "most rooms one client address holds (default 8)");
    option("per-client", "most connections per client address (default 32)");
    option("phone-rate", "phone frames per second forwarded, the rest dropped (default 20)");
    option("max-unsent", "bytes queued for a peer before it is closed (default 4 MiB)");
    option("head-seconds", "time to send an HTTP request head (default 10)");
    option("hello-seconds", "time to send the first frame (default 10)");
    option("unjoined-seconds", "life of a room no phone has joined (default 660)");
    option("room-seconds", "longest life of a room (default 29400)");
    option("grace-seconds", "life of a room after its desk has gone (default 300)");
    option("host-silence-seconds", "silence after which a desk's socket is closed (default 15)");
    option("phone-silence-seconds", "silence after which a phone's socket is closed (default 8)");
    option("phone-quiet-seconds", "silence after which another tab may take the phone's place (default 8)");
    option("stats-seconds", "interval of the counts in the log (default 60)");
    // Unlike process, parse neither prints nor exits, so errors and the help text both go back
    // through `error`.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return std::nullopt;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        *error = parser.helpText();
        return std::nullopt;
    }
    if (parser.isSet(QStringLiteral("listen")) &&
        !settings.address.setAddress(parser.value(QStringLiteral("listen")))) {
        *error = QStringLiteral("bad value for --listen: %1").arg(parser.value(QStringLiteral("listen")));
        return std::nullopt;
    }
    // Held as an int so the range test sees the real number: 70000 put straight into a quint16
    // would wrap to 4464.
    int port = settings.port;
    // The chain stops at the first bad value, so `error` describes that one. Of the durations only
    // phone-quiet-seconds may be 0, which lets another tab take over at once.
    const bool ok =
        readNumber(parser, QStringLiteral("port"), port, 0, error) && port <= 65535 &&
        readNumber(parser, QStringLiteral("rooms"), settings.rooms, 1, error) &&
        readNumber(parser, QStringLiteral("rooms-per-client"), settings.roomsPerClient, 1, error) &&
        readNumber(parser, QStringLiteral("per-client"), settings.connectionsPerClient, 1, error) &&
        readNumber(parser, QStringLiteral("phone-rate"), settings.phoneFramesPerSecond, 1, error) &&
        readNumber(parser, QStringLiteral("max-unsent"), settings.unsentBytes, qint64(65536), error) &&
        readNumber(parser, QStringLiteral("head-seconds"), settings.headSeconds, 0.01, error) &&
        readNumber(parser, QStringLiteral("hello-seconds"), settings.helloSeconds, 0.01, error) &&
        readNumber(parser, QStringLiteral("unjoined-seconds"), settings.unjoinedSeconds, 0.01, error) &&
        readNumber(parser, QStringLiteral("room-seconds"), settings.roomSeconds, 0.01, error) &&
        readNumber(parser, QStringLiteral("grace-seconds"), settings.graceSeconds, 0.01, error) &&
        readNumber(parser, QStringLiteral("host-silence-seconds"), settings.hostSilenceSeconds, 0.01, error) &&
        readNumber(parser, QStringLiteral("phone-silence-seconds"), settings.phoneSilenceSeconds, 0.01, error) &&
        readNumber(parser, QStringLiteral("phone-quiet-seconds"), settings.phoneQuietSeconds, 0.0, error) &&
        readNumber(parser, QStringLiteral("stats-seconds"), settings.statsSeconds, 0.01, error);
    if (!ok) {
        // A port above 65535 passes readNumber, which checks only the minimum, and arrives here
        // without a message. This relies on `error` being empty on entry.
        if (error->isEmpty()) *error = QStringLiteral("bad value for --port");
        return std::nullopt;
    }
    settings.port = quint16(port);
    return settings;
}

// With the defaults closeSeconds is the shortest at 5 s, which gives 1 s; a phone silence of 2 s
// gives 0.4 s. phoneQuietSeconds is left out because it is compared when a phone says hello, not
// on the beat.
double RelaySettings::beatSeconds() const {
    const double shortest = std::min({headSeconds, helloSeconds, unjoinedSeconds, roomSeconds, graceSeconds,
                                      hostSilenceSeconds, phoneSilenceSeconds, closeSeconds, statsSeconds});
    return std::clamp(shortest / 5, 0.01, 1.0);
}
