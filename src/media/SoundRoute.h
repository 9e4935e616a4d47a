#pragma once

#include <QAudioDevice>
#include <QString>

#include <optional>

// The system's current default sound output, as the controller compares and
// routes it. Linux has no data sources (speakers against headphones on one
// device), so `source` stays absent.
struct SoundRoute {
    QAudioDevice device;
    QString uid;  // the device's persistent id, which the player routes its sound by
    std::optional<quint32> source;
    QString name;

    bool operator==(const SoundRoute& other) const = default;

    // None when there is no default output device.
    static std::optional<SoundRoute> current();
    // None for a device without an id.
    static std::optional<SoundRoute> describe(const QAudioDevice& device);
};
