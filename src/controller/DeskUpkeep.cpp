// Keeping a project's material in order and the support report: a web
// clip's cover, relinking one clip, finding missing files by name in a
// folder, and the diagnostics text that holds nothing personal. Decoding and
// the folder walk run on the thread pool; every decision and library change
// happens back on the GUI thread, against the library as it stands then.
#include "controller/Desk.h"

#include "base/SystemErrorText.h"
#include "controller/EditRules.h"
#include "controller/FolderNames.h"
#include "media/FileThumbnail.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageWriter>
#include <QLocale>
#include <QSaveFile>
#include <QSysInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QString nothingToLocate = QStringLiteral("没有可唯一匹配的缺失素材。");
const QString located = QStringLiteral("已处理同名文件，请重新开场检查。");
const QString diagnosticsSaved = QStringLiteral("诊断已保存，不含网页地址、文件路径或名单。");
constexpr int listedNames = 6;

QString notSaved(const QString& name, const QString& cause) {
    return QStringLiteral("无法保存「%1」（%2）。").arg(name, cause);
}

const Clip* findClip(const Project& project, const QUuid& id) {
    const auto found =
        std::find_if(project.clips.begin(), project.clips.end(), [&](const Clip& clip) { return clip.id == id; });
    return found == project.clips.end() ? nullptr : &*found;
}

// JPEG bytes at quality 0.78; empty when the encoder gives nothing.
QByteArray coverBytes(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(78);
    if (!writer.write(picture)) return {};
    return bytes;
}

// The shortest text that reads back to the same double, always with a fraction.
QString ratioText(double value) {
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QStringLiteral(".0");
    return text;
}

QString flag(bool on) {
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

}  // namespace

void Desk::pickCover(const Clip& clip) {
    const std::optional<QList<QUrl>> chosen =
        openPanel(OpenPanel{.types = types(Shelf::image), .typeName = typeName(Shelf::image)});
    if (!chosen || chosen->isEmpty()) return;
    const QUuid projectID = library->selected;
    const QUuid clipID = clip.id;
    thumbnail(chosen->first()).then(this, [this, projectID, clipID](const std::optional<QImage>& picture) {
        if (!picture) return;
        const Project* owner = findProject(library->projects, projectID);
        const Clip* current = owner ? findClip(*owner, clipID) : nullptr;
        if (!current) return;
        const QByteArray bytes = coverBytes(*picture);
        // An encoder that gives nothing keeps the cover the clip had.
        if (bytes.isEmpty()) return;
        Clip changed = *current;
        changed.cover = bytes;
        update(changed, projectID);
    });
}

void Desk::relink(const Clip& clip) {
    const Shelf shelf = clip.shelf();
    const std::optional<QList<QUrl>> chosen =
        openPanel(OpenPanel{.types = types(shelf), .typeName = typeName(shelf), .folder = nearestFolder(clip.url)});
    if (!chosen || chosen->isEmpty()) return;
    const QUrl url = chosen->first();
    if (!accepts(shelf, url)) return;
    // The clip may come from a check that began before later edits: only its
    // file changes, on the clip as the library holds it now.
    const Project& selected = project();
    const Clip* current = findClip(selected, clip.id);
    if (!current) return;
    Clip changed = *current;
    changed.url = url;
    update(changed, selected.id);
}

void Desk::locateMissing() {
    const std::optional<QList<QUrl>> chosen = openPanel(OpenPanel{
        .title = QStringLiteral("只定位唯一同名、同类型文件"),
        .files = false,
        .folders = true,
        .multiple = false,
    });
    if (!chosen || chosen->isEmpty() || !chosen->first().isLocalFile()) return;
    const QUuid projectID = library->selected;
    locateScan_ = QtConcurrent::run([folder = chosen->first().toLocalFile()] {
                      return filesByName(folder);
                  }).then(this, [this, projectID](const QHash<QString, QList<QUrl>>& names) {
        if (library->selected != projectID) return;
        relinkNamesakes(names, projectID);
    });
}

void Desk::relinkNamesakes(const QHash<QString, QList<QUrl>>& names, const QUuid& projectID) {
    const Project* owner = findProject(library->projects, projectID);
    if (!owner) return;
    QList<Clip> copies;
    for (const Clip& clip : owner->clips) {
        // The live clip and the one being loaded keep their files: an update would refuse them.
        if (!clip.url.isLocalFile() || liveID.get() == clip.id || pendingClip == clip.id) continue;
        if (clip.placeholder.value_or(false)) continue;
        const QString path = clip.url.toLocalFile();
        if (QFileInfo::exists(path)) continue;
        const QList<QUrl> found = names.value(QFileInfo(path).fileName());
        if (found.size() != 1 || !accepts(clip.shelf(), found.first())) continue;
        Clip copy = clip;
        copy.url = found.first();
        copies.append(copy);
    }
    if (copies.isEmpty()) {
        message = nothingToLocate;
        return;
    }
    QStringList shown;
    for (const Clip& copy : copies.mid(0, listedNames)) shown.append(copy.url.fileName());
    if (!dialogs_) return;
    const std::optional<int> answer = dialogs_->alert(Alert{
        .text = QStringLiteral("重新关联 %1 个素材？").arg(copies.size()),
        .informative = shown.join(QLatin1Char('\n')),
        .buttons = {QStringLiteral("关联"), QStringLiteral("取消")},
    });
    if (answer != 0) return;
    for (const Clip& copy : copies) update(copy, projectID);
    message = located;
}

QString Desk::diagnosticsText() const {
    const QString version = QCoreApplication::applicationVersion();
    QStringList shelves;
    for (Shelf shelf : allShelves)
        shelves.append(title(shelf) + QLatin1Char(' ') + QString::number(project().items(shelf).size()));
    const std::optional<Clip> onAir = live();
    return QStringList{
        QStringLiteral("TalvikOrvane ") + (version.isEmpty() ? QStringLiteral("0.26") : version),
        QSysInfo::prettyProductName() + QLatin1Char(' ') + QSysInfo::kernelVersion(),
        QStringLiteral("外屏数 %1 · 投屏 %2 · 比例 %3")
            .arg(projectorTargets->size())
            .arg(flag(activeScreen.get().has_value()), ratioText(outputAspect())),
        QStringLiteral("音频可用 %1 · 等待确认 %2 · 仅画面 %3")
            .arg(flag(outputName.get() != SoundText::noDevice), flag(soundHold.get().has_value()),
                 flag(pictureOnly.get())),
        QStringLiteral("当前类型 %1 · 播放器状态 %2")
            .arg(onAir ? rawValue(onAir->shelf()) : QStringLiteral("idle"))
            .arg(int(player.status())),
        shelves.join(QStringLiteral(" / ")),
    }
        .join(QLatin1Char('\n'));
}

void Desk::diagnostics() {
    if (!dialogs_) return;
    const std::optional<QUrl> place = dialogs_->save(SavePanel{.name = QStringLiteral("Orvane-诊断.txt")});
    if (!place || !place->isLocalFile()) return;
    QSaveFile file(place->toLocalFile());
    if (!file.open(QIODevice::WriteOnly)) {
        message = notSaved(place->fileName(), fileErrorText(file));
        return;
    }
    file.write(diagnosticsText().toUtf8());
    if (!file.commit()) {
        message = notSaved(place->fileName(), fileErrorText(file));
        return;
    }
    message = diagnosticsSaved;
}
