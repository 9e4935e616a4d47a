#pragma once

#include "library/Clip.h"

#include <QString>

#include <optional>

// The clips that project operations make, each appended to the selected
// project: placement full frame, end hold, 5 seconds, start 0, a new id.

// Stands for the quick-cut film until it is delivered; the take refuses it.
Clip cutPlaceholder();

// A local site: the folder's "index.html", else its "index.htm", with the
// whole folder belonging to the clip; none when neither is a readable file.
std::optional<Clip> siteFolderClip(const QString& folder);

// A web address typed by the operator: trimmed, "https://" put in front when
// it names no scheme, then only an http or https address with a host and
// without user name or password. The name, trimmed, is the label.
std::optional<Clip> siteClip(const QString& name, const QString& address);
