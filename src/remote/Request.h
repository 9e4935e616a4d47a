#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The phone's request, the plaintext of every envelope from the phone. Decoded by key: unknown keys
// are ignored, a null optional counts as absent, and a missing or mistyped required key, or a
// mistyped optional one, makes the whole request unreadable.
struct Request {
    qint64 seq = 0;
    QString stamp;
    QString action;
    std::optional<QString> id;
    std::optional<qint64> n;
    std::optional<bool> vision;
    std::optional<QString> seen;
    std::optional<double> x;
    std::optional<double> y;

    static std::optional<Request> decode(const QByteArray& json);
};
