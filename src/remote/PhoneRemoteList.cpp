// The list page the phone browses: one page of the running order or of a shelf.
#include "remote/PhoneRemote.h"

#include "controller/Desk.h"
#include "remote/ListWindow.h"
#include "remote/PhoneText.h"

#include <QJsonArray>

// Builds the page of rows that state() adds to its message as the list, from the running order
// when the category names no shelf and from that shelf's clips otherwise. An unchanged revision,
// category and offset give an empty object, so state() leaves the list out and the tokens of the
// last page stay in allowed. A new page first empties allowed, then refills it with the tokens of
// its own rows. A cue without a target still gets a row, but with an empty id and no token.
// setWebEnabled() clears lastList to have the page built again.
QJsonObject PhoneRemote::listPage() {
    const QString signature = model.remoteRevision.toString() + category + QString::number(offset);
    if (signature == lastList) return {};
    lastList = signature;
    allowed.clear();

    const Project project = model.project();
    const std::optional<Shelf> shelf = shelfFromRawValue(category);
    const QList<Cue> cues = shelf ? QList<Cue>() : project.sequence();
    const QList<Clip> clips = shelf ? project.items(*shelf) : QList<Clip>();
    const int total = int(shelf ? clips.size() : cues.size());
    const ListWindow window = ListWindow::of(total, offset);

    QJsonArray rows;
    for (int index = window.start; index < window.end; ++index) {
        std::optional<Target> entry;
        if (shelf)
            entry = Target{.project = project.id, .clip = clips[index], .album = *shelf == Shelf::album};
        else
            entry = project.target(cues[index]);
        if (!entry) {
            rows.append(QJsonObject{{"id", QString()},
                                    {"name", phoneCut(cues[index].name)},
                                    {"kind", QStringLiteral("待指定")},
                                    {"ok", false}});
            continue;
        }
        const QString id = token(*entry);
        allowed.insert(id);
        const bool raffle = entry->cue && entry->cue->raffle;
        rows.append(QJsonObject{{"id", id},
                                {"name", title(*entry)},
                                {"kind", raffle ? QStringLiteral("抽奖") : ::title(entry->clip.shelf())},
                                {"ok", usable(*entry)}});
    }
    return {{"category", category}, {"start", window.start}, {"total", total}, {"rows", rows}};
}
