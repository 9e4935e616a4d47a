#pragma once

#include "library/LibraryState.h"
#include "library/Project.h"

#include <QByteArray>

// The stored text of a project and of the library: byte for byte what
// json::dump gives for their toJson(), but each roster, up to 50000 tickets
// and nearly all of the bytes, is written straight from its list rather than
// through a tree node per ticket. Throws as toJson() and json::dump do.
QByteArray projectText(const Project& project);
QByteArray libraryText(const LibraryState& state);
