/*
 * Chooses the label by the first rule that matches: placeholder, missing file, then shelf. A row
 * without a clip is treated as an image.
 */
#include "tools/CheckLine.h"

QString buttonTitle(const CheckLine& line) {
    if (line.clip && line.clip->placeholder.value_or(false)) return QStringLiteral("交片");
    if (line.level == 2 && line.missing) return QStringLiteral("定位");
    const Shelf shelf = line.clip ? line.clip->shelf() : Shelf::image;
    if (shelf == Shelf::slides) return QStringLiteral("试点");
    if (shelf == Shelf::web) return QStringLiteral("待播");
    return QStringLiteral("设置");
}
