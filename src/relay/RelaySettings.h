#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <optional>

// Every limit of the relay, with the defaults the service ships with. Durations are seconds.
struct RelaySettings {
    QHostAddress address = QHostAddress::LocalHost;
    quint16 port = 8787;
    int rooms = 500;
    int roomsPerClient = 8;
    int connectionsPerClient = 32;
    int phoneFramesPerSecond = 20;
    qint64 unsentBytes = 4 * 1024 * 1024;
    qint64 hostFrameBytes = 186705;  // "!" + base64 of a 140000-byte message sealed with its 28 bytes
    qint64 phoneFrameBytes = 4096;
    qint64 headBytes = 8 * 1024;
    double headSeconds = 10;
    double helloSeconds = 10;
    double unjoinedSeconds = 660;
    double roomSeconds = 29400;
    double graceSeconds = 300;  // a room whose desk has been gone this long is closed
    double hostSilenceSeconds = 15;
    double phoneSilenceSeconds = 8;
    double closeSeconds = 5;  // a close frame never answered: the socket is cut off after this
    double phoneQuietSeconds = 8;
    double statsSeconds = 60;

    // How often the deadlines are checked: a fifth of the shortest, between 10 ms and 1 s.
    double beatSeconds() const;

    // Reads the command line; on a bad value returns nothing and sets `error`.
    static std::optional<RelaySettings> fromArguments(const QStringList& arguments, QString* error);
};
