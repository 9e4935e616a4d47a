#pragma once

#include "slides/SlideTools.h"

#include <QString>

// A Keynote deck kept as a bundle is a folder; LibreOffice reads only the
// single-file form, which holds the same contents zipped at its root.
namespace KeynoteBundle {

// Whether the deck is a bundle: a folder named *.key.
bool isBundle(const QString& deck);
// Writes the bundle's contents as the single-file deck `archive`. Links are
// stored as links, never followed out of the bundle. Throws ShowError with
// the sentence for the operator.
void pack(const QString& bundle, const QString& archive, const SlideTools& tools);

}  // namespace KeynoteBundle
