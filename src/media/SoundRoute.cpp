#include "media/SoundRoute.h"

#include "media/PulseServer.h"

#include <QMediaDevices>

std::optional<SoundRoute> SoundRoute::current() {
    // Qt's own default goes stale with PulseAudio; the server knows the truth.
    // A sink the server names but Qt does not list yet gives no route until it does.
    if (const std::optional<QByteArray> sink = pulseDefaultSink()) {
        for (const QAudioDevice& device : QMediaDevices::audioOutputs())
            if (device.id() == *sink) return describe(device);
        return std::nullopt;
    }
    return describe(QMediaDevices::defaultAudioOutput());
}

std::optional<SoundRoute> SoundRoute::describe(const QAudioDevice& device) {
    if (device.isNull() || device.id().isEmpty()) return std::nullopt;
    const QString name = device.description().isEmpty() ? QStringLiteral("声音设备") : device.description();
    return SoundRoute{device, QString::fromUtf8(device.id()), std::nullopt, name};
}
