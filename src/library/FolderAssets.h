#pragma once

#include "library/Shelf.h"

#include <QList>
#include <QUrl>

// Expands what the operator drops on a shelf or picks for it into the files
// the shelf takes. Touches the disk for every item: call it off the GUI thread.
namespace FolderAssets {

// Web addresses, single files and folders the shelf takes whole (a deck.key)
// pass through in their place. Any other folder is replaced by the files in
// it, however deep, that the shelf accepts, in Finder order of their paths:
// hidden entries and symbolic links are left out, and a package (a folder
// some shelf takes whole) is never entered. Nothing is removed as duplicate.
QList<QUrl> files(const QList<QUrl>& urls, Shelf shelf);

}  // namespace FolderAssets
