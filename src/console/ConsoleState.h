#pragma once

#include "console/AssetSelection.h"
#include "library/Clip.h"
#include "library/Shelf.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// The kinds of the console's name dialog.
enum class Dialog { project, rename, website };

// What the console keeps of its own: which panel and sheet is open, the
// selection and the drafts of its dialogs. No show state.
struct ConsoleState {
    bool rafflePage = false;
    bool flow = false;
    bool checks = false;
    bool config = false;
    bool transfer = false;
    std::optional<Clip> drill{};
    Shelf shelf = Shelf::album;
    std::optional<Dialog> dialog{};
    QString name{};
    QString address{};
    QString formError{};
    std::optional<Clip> editing{};
    bool hovering = false;
    AssetSelection selection{};
    bool managing = false;
    bool largeMonitor = false;
};
