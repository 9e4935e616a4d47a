/*
 * Stateless lookups and checks on the clip and project lists. The finders return pointers into the
 * caller's own list, while exchangeOnShelf works with indices because it swaps places. Refusals
 * come back as a null pointer, false or an empty optional, so callers must test the result before
 * using it.
 */
#include "controller/EditRules.h"

#include <algorithm>
#include <cmath>

const QString notFiniteSentence = QStringLiteral("数值无效，请输入有效的数字，本次修改未保存。");

namespace {

template <typename Record>
bool encodes(const Record& record) {
    // The real encoder is the test and its output is dropped; an exception other than
    // JsonEncodingError goes on to the caller.
    try {
        record.toJson();
        return true;
    } catch (const JsonEncodingError&) {
        return false;
    }
}

qsizetype indexOf(const QList<Clip>& clips, const QUuid& id) {
    const auto found = std::find_if(clips.begin(), clips.end(), [&id](const Clip& clip) { return clip.id == id; });
    return found == clips.end() ? -1 : found - clips.begin();
}

}  // namespace

Project* findProject(QList<Project>& projects, const QUuid& id) {
    const auto found = std::find_if(projects.begin(), projects.end(), [&id](const Project& p) { return p.id == id; });
    return found == projects.end() ? nullptr : &*found;
}

const Project* findProject(const QList<Project>& projects, const QUuid& id) {
    const auto found = std::find_if(projects.begin(), projects.end(), [&id](const Project& p) { return p.id == id; });
    return found == projects.end() ? nullptr : &*found;
}

Clip* findClip(QList<Clip>& clips, const QUuid& id) {
    const auto found = std::find_if(clips.begin(), clips.end(), [&id](const Clip& clip) { return clip.id == id; });
    return found == clips.end() ? nullptr : &*found;
}

bool hasEndMode(const Clip& clip) {
    const Shelf shelf = clip.shelf();
    return shelf != Shelf::slides && shelf != Shelf::web;
}

bool hasFiniteNumbers(const Clip& clip) {
    return encodes(clip);
}

std::optional<double> albumInterval(double seconds) {
    // Must come before the clamp: NaN compares false with both bounds and would pass through, and
    // infinity would turn into 3600.
    if (!std::isfinite(seconds)) return std::nullopt;
    return std::clamp(seconds, 1.0, 3600.0);
}

bool exchangeOnShelf(QList<Clip>& clips, const QList<Clip>& shelf, const QUuid& id, int offset) {
    const qsizetype from = indexOf(shelf, id);
    if (from < 0) return false;
    // `offset` counts places on the shelf, not in `clips`: with shelf clips at library places 0, 3
    // and 7, moving the second by 1 swaps places 3 and 7.
    const qsizetype to = from + offset;
    if (to < 0 || to >= shelf.size()) return false;
    const qsizetype a = indexOf(clips, id);
    const qsizetype b = indexOf(clips, shelf[to].id);
    if (a < 0 || b < 0) return false;
    clips.swapItemsAt(a, b);
    return true;
}

std::optional<Project> newProject(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return Project{.name = trimmed};
}
