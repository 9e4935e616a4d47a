#pragma once

#include "base/Json.h"
#include "library/EndMode.h"
#include "library/PhotoFit.h"
#include "library/Placement.h"
#include "library/Shelf.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

// One item of material: a file (image, video, slide deck, local web page) or
// a web address, with how it is placed, timed and ended.
// Every member has an initializer, so designated initializers may leave any out.
struct Clip {
    QUuid id = QUuid::createUuid();
    QUrl url{};
    Placement layout{};
    EndMode end = EndMode::hold;
    double seconds = 5;  // how long a timed still stays
    double start = 0;    // where a video starts
    std::optional<Shelf> section{};
    std::optional<QString> label{};
    std::optional<bool> placeholder{};  // the quick-cut film is not delivered yet
    std::optional<bool> muted{};
    std::optional<double> volume{};  // 0 to 1; absent counts as 1
    std::optional<bool> includesWebFolder{};
    std::optional<double> webZoom{};
    std::optional<QByteArray> cover{};  // JPEG chosen by the operator
    std::optional<PhotoFit> framingMode{};

    // Every field compared, numbers as numbers (a NaN is never equal).
    bool operator==(const Clip&) const = default;

    // The stored section, else video for a video file and image for anything else.
    Shelf shelf() const;
    // The label when not empty, else the file's name without extension, else the
    // address's host, else the whole address.
    QString title() const;

    Json toJson() const;
    static Clip fromJson(const Json& json);
};
