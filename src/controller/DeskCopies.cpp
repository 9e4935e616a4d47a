// Safety copies of a project: a copy installed under fresh identities, the
// previous saved library or the draw journal as its source, and the journal
// file itself, kept outside the preferences store in a private folder.
#include "controller/Desk.h"

#include "base/ShowError.h"
#include "controller/PrivateFiles.h"
#include "library/LibraryText.h"
#include "platform/Preferences.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

const QString revealRoundFirst = QStringLiteral("请先停止并揭晓本轮抽奖。");
const QString noBackup = QStringLiteral("本场还没有可用的上一份存档。");
const QString noJournal = QStringLiteral("本场暂无可读取的开奖存档。");
const QString journalFolderName = QStringLiteral("Talvik投屏/开奖存档");

}  // namespace

void Desk::installCopy(const Project& source) {
    if (isDrawing()) return;
    // Fresh ids let the copy sit beside its source, as projects and clips are found by id.
    const Project copy = source.withFreshIds();
    library.modify([&](LibraryState& state) { state.projects.append(copy); });
    // select() also stores the library. It cannot refuse here, because a running draw has already
    // returned above.
    select(copy.id);
}

void Desk::restoreCopy() {
    // Checked here as well because installCopy() would return without a message.
    if (isDrawing()) {
        message = revealRoundFirst;
        return;
    }
    const QVariant stored = defaults.value(QString::fromLatin1(LibraryState::backupKey));
    std::optional<Project> found;
    // A missing value, another type and unreadable JSON all leave found empty and end in the same
    // sentence.
    if (stored.typeId() == QMetaType::QByteArray) {
        try {
            const LibraryState backup = LibraryState::fromJson(json::parse(stored.toByteArray()));
            // The backup holds the whole library; only the project with the selected one's id is
            // taken from it.
            for (const Project& candidate : backup.projects)
                if (candidate.id == project().id) found = candidate;
        } catch (const std::exception&) {
        }
    }
    if (!found) {
        message = noBackup;
        return;
    }
    found->name += QStringLiteral(" · 恢复副本");
    installCopy(*found);
}

QUrl Desk::journalURL(const QUuid& projectID) const {
    QString base;
    // With a preferences store other than the standard one, journals stay out of the user's data
    // folder.
    if (defaults.isStandard()) {
        base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (base.isEmpty() || !QDir().mkpath(base))
            throw ShowError(QStringLiteral("开奖存档写入失败：找不到用户数据文件夹。"));
    } else {
        base = privateTemporaryFolder();
    }
    const QString folder = base + QLatin1Char('/') + journalFolderName;
    ensurePrivateFolder(folder);
    // The name depends on the project id alone, so journal() and journalCopy() reach the same file
    // and renaming a project does not lose it.
    return QUrl::fromLocalFile(folder + QLatin1Char('/') + projectID.toString(QUuid::WithoutBraces).toUpper() +
                               QStringLiteral(".json"));
}

void Desk::journal(const Project& project) const {
    // May throw ShowError before anything is encoded, so callers must expect it from here as well
    // as from the encoding below.
    const QUrl url = journalURL(project.id);
    QByteArray bytes;
    try {
        // Encoded in full before the file is touched: a project with an unstorable number leaves
        // the earlier journal as it was.
        bytes = projectText(project);
    } catch (const JsonEncodingError&) {
        throw ShowError(QStringLiteral("开奖存档写入失败：项目里有无法保存的数值。"));
    }
    writeDurably(url.toLocalFile(), bytes);
}

void Desk::journalCopy() {
    if (isDrawing()) {
        message = revealRoundFirst;
        return;
    }
    std::optional<Project> stored;
    try {
        QFile file(journalURL(project().id).toLocalFile());
        // A file that does not open leaves stored empty, just as a parse error does.
        if (file.open(QIODevice::ReadOnly)) stored = Project::fromJson(json::parse(file.readAll()));
    } catch (const std::exception&) {
    }
    if (!stored) {
        message = noJournal;
        return;
    }
    stored->name += QStringLiteral(" · 开奖存档");
    // The journal carries the id of the project it came from; installCopy() replaces it, so the
    // current project stays untouched.
    installCopy(*stored);
}
