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
    int connectionsPerClient = 16;
    int phoneFramesPerSecond = 20;
    qint64 unsentBytes = 4 * 1024 * 1024;
    qint64 hostFrameBytes = 186705;  // "!" + base64 of a 140000-byte message sealed with its 28 bytes
    qint64 phoneFrameBytes = 4096;
    qint64 headBytes = 8 * 1024;
    double headSeconds = 10;
    double helloSeconds = 10;
    double unjoinedSeconds = 660;
    double roomSeconds = 29400;
    double phoneQuietSeconds = 8;
    double statsSeconds = 60;

    // Reads the command line; on a bad value returns nothing and sets `error`.
    static std::optional<RelaySettings> fromArguments(const QStringList& arguments, QString* error);
};
