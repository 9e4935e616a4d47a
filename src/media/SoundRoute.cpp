#include "media/SoundRoute.h"

#include "media/DefaultSinkWatch.h"

#include <QMediaDevices>

std::optional<SoundRoute> SoundRoute::current() {
    // Qt's own default goes stale with PulseAudio; the server knows the truth.
    // A sink the server names but Qt does not list yet gives no route until it does.
    const SinkReading reading = DefaultSinkWatch::shared().current();
    if (!reading.server) return describe(QMediaDevices::defaultAudioOutput());
    if (!reading.sink) return std::nullopt;
    for (const QAudioDevice& device : QMediaDevices::audioOutputs())
        if (device.id() == reading.sink->name)
            return describe(device,
                            reading.sink->port ? std::optional(QString::fromUtf8(*reading.sink->port)) : std::nullopt);
    return std::nullopt;
}

std::optional<SoundRoute> SoundRoute::describe(const QAudioDevice& device, std::optional<QString> source) {
    if (device.isNull() || device.id().isEmpty()) return std::nullopt;
    const QString name = device.description().isEmpty() ? QStringLiteral("声音设备") : device.description();
    return SoundRoute{device, QString::fromUtf8(device.id()), std::move(source), name};
}
