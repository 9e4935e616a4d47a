// Project packages: writing the selected project as a package folder and
// opening one as a new project. Both run the file work on the thread pool
// and come back to the GUI thread before they touch the controller.
#include "controller/Desk.h"

#include "base/ShowError.h"
#include "packages/Bundles.h"
#include "platform/Preferences.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The staging folders of exports that have not finished, recorded before each is made.
constexpr const char* stagingKey = "orvane.exportStaging";

QStringList recordedStaging(const Preferences& defaults) {
    const QVariant value = defaults.value(QString::fromLatin1(stagingKey));
    if (value.typeId() == QMetaType::QString) return {value.toString()};  // a one-element list in the text store
    if (value.canConvert<QStringList>()) return value.toStringList();
    return {};
}

void recordStaging(Preferences& defaults, const QStringList& paths) {
    if (paths.isEmpty())
        defaults.remove(QString::fromLatin1(stagingKey));
    else
        defaults.setValue(QString::fromLatin1(stagingKey), paths);
    defaults.sync();
}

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
    removeLeftStaging();
    progressNote = copyingNote;
    const QString folderName = target->fileName();
    // Recorded before it is made, so a run killed meanwhile still has it removed.
    const QString staging = Bundles::stagingFolder(*target);
    recordStaging(defaults, recordedStaging(defaults) << staging);
    packageExport_ = QtConcurrent::run([copy, place = *target, lookup = slideCache_, staging] {
                         Bundles::write(copy, place, lookup, staging);
                     }).then(this, [this, folderName, staging](QFuture<void> written) {
        try {
            written.waitForFinished();
            message = QStringLiteral("项目已打包到「%1」。").arg(folderName);
        } catch (...) {
            message = failureText(std::current_exception());
        }
        QStringList left = recordedStaging(defaults);
        left.removeAll(staging);
        recordStaging(defaults, left);
        progressNote = std::nullopt;
    });
}

void Desk::removeLeftStaging() {
    const QStringList left = recordedStaging(defaults);
    if (left.isEmpty() || stagingCleanup_.isRunning()) return;
    stagingCleanup_ = QtConcurrent::run([left] {
                          QStringList gone;
                          for (const QString& path : left)
                              if (Bundles::removeStaging(path)) gone.append(path);
                          return gone;
                      }).then(this, [this](const QStringList& gone) {
        QStringList still = recordedStaging(defaults);
        for (const QString& path : gone) still.removeAll(path);
        recordStaging(defaults, still);
    });
}

void Desk::importShow() {
    if (packageImport_) return;
    const std::optional<QList<QUrl>> chosen = openPanel(OpenPanel{
        .title = QStringLiteral("选择已打包的投屏项目文件夹"),
        .files = false,
        .folders = true,
        .multiple = false,
    });
    if (!chosen || chosen->isEmpty()) return;
    // A watcher always answers on a later turn, even for a read that is over
    // before it is watched, so a second import meanwhile is reliably ignored.
    packageImport_ = new QFutureWatcher<Project>(this);
    connect(packageImport_, &QFutureWatcherBase::finished, this, [this, watcher = packageImport_.data()] {
        watcher->deleteLater();
        Project made;
        try {
            made = watcher->future().result();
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
    packageImport_->setFuture(QtConcurrent::run([folder = chosen->first(), lookup = slideCache_, room = slideRoom_] {
        return Bundles::read(folder, lookup, room.get());
    }));
}
