// The results export: the save panel, then the raffle's CSV written whole.
#include "raffle_panel/RaffleExport.h"

#include "controller/Desk.h"
#include "platform/Dialogs.h"
#include "raffle_panel/RafflePanel.h"

#include <QSaveFile>

namespace {

const QString notSaved = QStringLiteral("中奖记录未能保存，请检查文件夹权限与磁盘空间。");

}  // namespace

QString proposedResultsName(const QString& projectName) {
    QString name = projectName;
    name.replace(QLatin1Char('/'), QChar(0xFF0F));
    return name + QStringLiteral("-中奖记录.csv");
}

bool writeResults(const QUrl& place, const QByteArray& bytes) {
    if (!place.isLocalFile()) return false;
    QSaveFile file(place.toLocalFile());
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void RafflePanel::exportCSV() {
    Dialogs* dialogs = desk_.dialogs();
    if (!dialogs) return;
    const std::optional<QUrl> place = dialogs->save(SavePanel{
        .title = QStringLiteral("导出中奖记录"),
        .name = proposedResultsName(desk_.project().name),
        .filter = QStringLiteral("CSV (*.csv)"),
        .suffix = QStringLiteral("csv"),
    });
    if (!place || place->isEmpty()) return;
    // Read after the panel closed: a round drawn meanwhile is in the file.
    if (!writeResults(*place, raffle().csv().toUtf8())) desk_.message = notSaved;
}
