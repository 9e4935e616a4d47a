// Project packages: writing the selected project as a package folder and
// opening one as a new project. Both run the file work on the thread pool
// and come back to the GUI thread before they touch the controller.
#include "controller/Desk.h"

#include "base/ShowError.h"
#include "packages/Bundles.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {

const QString copyingNote = QStringLiteral("正在复制项目素材…");
const QString opened = QStringLiteral("已打开项目。素材从所选文件夹读取。");

QString failureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ShowError& error) {
        return error.message();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("项目包未能完成。");
    }
}

}  // namespace

void Desk::exportShow(bool execution) {
    if (progressNote.get()) return;
    Project copy = project();
    if (execution && copy.raffle) {
        copy.raffle->rounds.clear();
        copy.raffle->reservations.reset();
    }
    if (!dialogs_) return;
    const std::optional<QUrl> target = dialogs_->save(SavePanel{
        .title = execution ? QStringLiteral("执行包 · 含名单，移除开奖记录和指定号码")
                           : QStringLiteral("完整备份 · 含抽奖记录和指定号码"),
        .name = QString(copy.name).replace(QLatin1Char('/'), QLatin1Char('-')) + QStringLiteral("-投屏项目"),
    });
    if (!target || !target->isLocalFile()) return;
    progressNote = copyingNote;
    const QString folderName = target->fileName();
    packageExport_ = QtConcurrent::run([copy, place = *target, lookup = slideCache_] {
                         Bundles::write(copy, place, lookup);
                     }).then(this, [this, folderName](QFuture<void> written) {
        try {
            written.waitForFinished();
            message = QStringLiteral("项目已打包到「%1」。").arg(folderName);
        } catch (...) {
            message = failureText(std::current_exception());
        }
        progressNote = std::nullopt;
    });
}

void Desk::importShow() {
    if (!packageImport_.isFinished()) return;
    const std::optional<QList<QUrl>> chosen = openPanel(OpenPanel{
        .title = QStringLiteral("选择已打包的投屏项目文件夹"),
        .files = false,
        .folders = true,
        .multiple = false,
    });
    if (!chosen || chosen->isEmpty()) return;
    packageImport_ = QtConcurrent::run([folder = chosen->first(), lookup = slideCache_] {
                         return Bundles::read(folder, lookup);
                     }).then(this, [this](QFuture<Project> read) {
        Project made;
        try {
            made = read.result();
        } catch (...) {
            message = failureText(std::current_exception());
            return;
        }
        library.modify([&](LibraryState& state) { state.projects.append(made); });
        select(made.id);
        // A rolling draw refuses the selection with its own sentence; the project is stored all the same.
        if (library->selected != made.id) {
            store();
            return;
        }
        message = opened;
    });
}
