#include "media/SoundRoute.h"

#include "media/DefaultSinkWatch.h"

#include <QMediaDevices>

std::optional<SoundRoute> SoundRoute::current() {
    // Qt's own default goes stale with PulseAudio, and outlives the server
    // itself; the server knows the truth, and without one nothing sounds.
    // A sink the server names but Qt does not list yet gives no route until it does.
    const std::optional<DefaultSink> sink = DefaultSinkWatch::shared().current();
    if (!sink) return std::nullopt;
    for (const QAudioDevice& device : QMediaDevices::audioOutputs())
        if (device.id() == sink->name)
            return describe(device, sink->port ? std::optional(QString::fromUtf8(*sink->port)) : std::nullopt);
    return std::nullopt;
}

std::optional<SoundRoute> SoundRoute::describe(const QAudioDevice& device, std::optional<QString> source) {
    if (device.isNull() || device.id().isEmpty()) return std::nullopt;
    const QString name = device.description().isEmpty() ? QStringLiteral("声音设备") : device.description();
    return SoundRoute{device, QString::fromUtf8(device.id()), std::move(source), name};
}
