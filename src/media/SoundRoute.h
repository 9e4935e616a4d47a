#pragma once

#include <QAudioDevice>
#include <QString>

#include <optional>

// The system's current default sound output, as the controller compares and
// routes it: the sink and the port it plays through, so that unplugging
// headphones from the same sound card is a change of route too.
struct SoundRoute {
    QAudioDevice device;
    QString uid;                    // the device's persistent id, which the player routes its sound by
    std::optional<QString> source;  // the active port's name; none for a device without ports
    QString name;

    bool operator==(const SoundRoute& other) const = default;

    // None when there is no default output device.
    static std::optional<SoundRoute> current();
    // None for a device without an id.
    static std::optional<SoundRoute> describe(const QAudioDevice& device, std::optional<QString> source = {});
};
