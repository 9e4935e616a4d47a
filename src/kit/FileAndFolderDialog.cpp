/*
 * Runs the open, save and alert dialogs as Qt widgets and hands back the choice, or nothing when
 * there is none. Opening can take files and folders together, which no file mode of QFileDialog
 * offers: accept reads the selection from the dialog's views and ends the dialog itself when a
 * folder is among it. In other cases Qt's accept decides, and open collects the result from chosen
 * after exec returns.
 */
#include "kit/FileAndFolderDialog.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>

namespace {

// One named filter for every type offered, "视频 (*.mp4 *.mov …)": Qt's own
// list would show one type at a time.
QString nameFilter(const OpenPanel& panel) {
    // The types are MIME type names; a pattern shared by several types is listed once, and a name
    // the database does not know adds none.
    QStringList patterns;
    const QMimeDatabase database;
    for (const QString& name : panel.types)
        for (const QString& pattern : database.mimeTypeForName(name).globPatterns())
            if (!patterns.contains(pattern)) patterns.append(pattern);
    // An empty result makes the constructor set no filter, so files of every kind stay visible.
    if (patterns.isEmpty()) return {};
    const QString name = panel.typeName.isEmpty() ? QStringLiteral("可用文件") : panel.typeName;
    return name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

}  // namespace

FileAndFolderDialog::FileAndFolderDialog(const OpenPanel& panel, QWidget* parent)
    : QFileDialog(parent, panel.title), panel_(panel) {
    // selectedInViews looks for the child views of Qt's own dialog, which a native one does not
    // have.
    setOption(QFileDialog::DontUseNativeDialog);
    // When both files and folders are wanted a file mode is set, and accept adds the folders.
    if (panel.files)
        setFileMode(panel.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    else
        setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly, !panel.files);
    if (!panel.folder.isEmpty()) setDirectory(panel.folder);
    const QString filter = nameFilter(panel);
    if (panel.files && !filter.isEmpty()) setNameFilter(filter);
}

QStringList FileAndFolderDialog::selectedInViews() const {
    QStringList paths;
    // The list and the detail view share one selection; the sidebar has its own.
    for (const char* name : {"listView", "treeView"}) {
        const auto* view = findChild<QAbstractItemView*>(QLatin1String(name));
        // A view that is absent or hidden is passed over, so the selection comes from the one on
        // screen.
        if (!view || !view->isVisible() || !view->selectionModel()) continue;
        // One index per selected row, as the detail view has several columns for the same file.
        for (const QModelIndex& index : view->selectionModel()->selectedRows()) {
            const QString path = index.data(QFileSystemModel::FilePathRole).toString();
            if (!path.isEmpty() && !paths.contains(path)) paths.append(path);
        }
        if (!paths.isEmpty()) break;
    }
    return paths;
}

void FileAndFolderDialog::accept() {
    QStringList paths = selectedInViews();
    const bool takesFolders = panel_.folders && panel_.files;
    const bool hasFolder =
        std::any_of(paths.begin(), paths.end(), [](const QString& p) { return QFileInfo(p).isDir(); });
    if (!takesFolders || !hasFolder) {
        // Qt's own rules: typed names, entering a folder on Open.
        QFileDialog::accept();
        // Qt's accept may leave the dialog open, for example after entering a folder; nothing is
        // recorded then.
        if (result() == QDialog::Accepted)
            for (const QString& path : selectedFiles()) chosen_.append(QUrl::fromLocalFile(path));
        return;
    }
    // Where one item is wanted, the first selected path wins.
    if (!panel_.multiple) paths = paths.mid(0, 1);
    for (const QString& path : paths) chosen_.append(QUrl::fromLocalFile(path));
    // Skips QFileDialog::accept, which would enter the folder instead of returning it.
    QDialog::accept();
}

std::optional<QList<QUrl>> WidgetDialogs::open(const OpenPanel& panel) {
    FileAndFolderDialog dialog(panel, parent_);
    if (dialog.exec() != QDialog::Accepted || dialog.chosen().isEmpty()) return std::nullopt;
    return dialog.chosen();
}

std::optional<QUrl> WidgetDialogs::save(const SavePanel& panel) {
    QFileDialog dialog(parent_, panel.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!panel.filter.isEmpty()) dialog.setNameFilter(panel.filter);
    if (!panel.suffix.isEmpty()) dialog.setDefaultSuffix(panel.suffix);
    dialog.selectFile(panel.name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedUrls().isEmpty()) return std::nullopt;
    return dialog.selectedUrls().first();
}

std::optional<int> WidgetDialogs::alert(const Alert& alert) {
    QMessageBox box(parent_);
    box.setWindowModality(Qt::WindowModal);
    box.setWindowTitle(alert.title);
    box.setText(alert.text);
    if (!alert.informative.isEmpty()) box.setInformativeText(alert.informative);
    QList<QAbstractButton*> buttons;
    // The buttons are kept in the order of alert.buttons, so the position of the pressed one is
    // the answer: the second title gives 1.
    for (const QString& title : alert.buttons) buttons.append(box.addButton(title, QMessageBox::AcceptRole));
    if (!buttons.isEmpty()) box.setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));
    box.exec();
    // A button outside the list gives -1 and so no answer, as with the OK button Qt adds when
    // alert.buttons is empty.
    const qsizetype pressed = buttons.indexOf(box.clickedButton());
    if (pressed < 0) return std::nullopt;
    return int(pressed);
}
