/*
 * Drives a file dialog set up by an OpenPanel through its real widgets: a test builds a small
 * folder on disk, waits until the list shows it, selects rows by path and clicks Open, then reads
 * the result and the chosen URLs. The helpers find the inner widgets by object name, so they rely
 * on the dialog drawn by Qt and not on a native one. The list fills in the background, which is
 * why showOn must come before select and clickOpen.
 */
#include "kit/FileAndFolderDialog.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A folder with a subfolder of photos, one photo and one text file.
struct Tree {
    // Deletes the folder when the Tree goes out of scope. The tests declare the tree before the
    // dialog, so the dialog is destroyed while its folder still exists.
    QTemporaryDir dir;
    Tree() {
        // The subfolder must exist before the loop, because opening a file for writing creates the
        // file but not the folders above it.
        QDir(dir.path()).mkdir("婚纱照");
        for (const char* name : {"a.jpg", "notes.txt", "婚纱照/1.jpg"}) {
            QFile file(dir.filePath(QString::fromUtf8(name)));
            file.open(QIODevice::WriteOnly);
        }
    }
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
};

QAbstractItemView* listOf(QFileDialog& dialog) {
    return dialog.findChild<QAbstractItemView*>("listView");
}

// Scans the rows under the view's root for an exact path. The result is an invalid index while the
// path is not listed, which showOn uses as its sign to keep waiting.
QModelIndex rowFor(QAbstractItemView* view, const QString& path) {
    const QAbstractItemModel* model = view->model();
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row) {
        // Taken from the view's own model, since a selection model works only with indexes of the
        // model it belongs to.
        const QModelIndex index = model->index(row, 0, root);
        if (index.data(QFileSystemModel::FilePathRole).toString() == path) return index;
    }
    return {};
}

QStringList shownNames(QAbstractItemView* view) {
    QStringList names;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
        names.append(model->index(row, 0, view->rootIndex()).data().toString());
    // Sorted by plain string order, so the expected lists do not depend on how the view orders
    // folders and files.
    names.sort();
    return names;
}

// Opens the dialog on the tree and waits until its list shows the folder.
void showOn(FileAndFolderDialog& dialog, const Tree& tree) {
    dialog.setDirectory(tree.dir.path());
    dialog.show();
    // A failed check in this helper ends only the helper; the test is marked as failed but its
    // next lines still run.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The file system model reads folders on another thread, so the row appears some time after
    // the window does.
    QTRY_VERIFY(rowFor(listOf(dialog), tree.path("婚纱照")).isValid());
}

void select(FileAndFolderDialog& dialog, const QStringList& paths) {
    QAbstractItemView* view = listOf(dialog);
    // Starts from an empty selection, so that a row the dialog picked by itself cannot slip into
    // the result.
    view->selectionModel()->clearSelection();
    for (const QString& path : paths)
        view->selectionModel()->select(rowFor(view, path), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void clickOpen(FileAndFolderDialog& dialog) {
    // A click on a disabled button does nothing, so the state is checked first; otherwise a
    // refused selection would surface only later, as a wrong result.
    QPushButton* open = dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Open);
    QVERIFY(open && open->isEnabled());
    QTest::mouseClick(open, Qt::LeftButton);
}

const OpenPanel photos{
    .title = "添加婚纱照", .types = {"image/jpeg"}, .files = true, .folders = true, .multiple = true};

}  // namespace

class FileAndFolderDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void acceptsFilesAndFoldersTogether() {
        Tree tree;
        FileAndFolderDialog dialog(photos);
        showOn(dialog, tree);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("添加婚纱照"));
        // The offered types filter the files, never the folders.
        QCOMPARE(shownNames(listOf(dialog)), (QStringList{"a.jpg", "婚纱照"}));
        select(dialog, {tree.path("婚纱照"), tree.path("a.jpg")});
        clickOpen(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QList<QUrl> chosen = dialog.chosen();
        // Compared as sets, because the order of a mixed selection is not part of what is checked.
        QCOMPARE(QSet<QUrl>(chosen.begin(), chosen.end()),
                 (QSet<QUrl>{QUrl::fromLocalFile(tree.path("婚纱照")), QUrl::fromLocalFile(tree.path("a.jpg"))}));
    }

    void aFileAloneIsChosenLikeAnyFileDialog() {
        Tree tree;
        FileAndFolderDialog dialog(photos);
        showOn(dialog, tree);
        select(dialog, {tree.path("a.jpg")});
        clickOpen(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosen(), (QList<QUrl>{QUrl::fromLocalFile(tree.path("a.jpg"))}));
    }

    // Open on a folder means "go inside" here: the dialog stays up, gives no URL and changes its
    // directory.
    void aFilesOnlyPanelEntersTheFolder() {
        Tree tree;
        FileAndFolderDialog dialog(OpenPanel{.title = "添加网页", .types = {"text/html"}, .files = true});
        showOn(dialog, tree);
        select(dialog, {tree.path("婚纱照")});
        clickOpen(dialog);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.chosen().isEmpty());
        // The change of folder may come after the click, hence the retry. Canonical paths are
        // compared because the temporary folder may be reached through a symbolic link.
        QTRY_COMPARE(QDir(dialog.directory()).canonicalPath(), QDir(tree.path("婚纱照")).canonicalPath());
    }

    // The type list names what it offers, and a panel given a folder opens there.
    void theTypesAreNamedAndThePanelOpensInItsFolder_data() {
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<QStringList>("patterns");  // some of those offered
        QTest::newRow("videos") << QStringList{"video/mp4", "video/quicktime"} << "视频"
                                << QStringList{"*.mp4", "*.mov"};
        QTest::newRow("pictures") << QStringList{"image/jpeg", "image/png"} << "图片" << QStringList{"*.jpg", "*.png"};
    }
    void theTypesAreNamedAndThePanelOpensInItsFolder() {
        QFETCH(QStringList, types);
        QFETCH(QString, typeName);
        QFETCH(QStringList, patterns);
        Tree tree;
        // This dialog is never shown, so the folder and the filters must already be set by the
        // constructor.
        FileAndFolderDialog dialog(OpenPanel{.types = types, .typeName = typeName, .folder = tree.path("婚纱照")});
        QCOMPARE(QDir(dialog.directory()).canonicalPath(), QDir(tree.path("婚纱照")).canonicalPath());
        // Both types share one entry, for example "图片 (" followed by the patterns of JPEG and PNG
        // together, not one entry for each type.
        QCOMPARE(dialog.nameFilters().size(), 1);
        const QString filter = dialog.nameFilters().first();
        QVERIFY2(filter.startsWith(typeName + " ("), qPrintable(filter));
        for (const QString& pattern : patterns) QVERIFY2(filter.contains(pattern), qPrintable(filter));
    }

    void aFolderPanelGivesTheFolder() {
        Tree tree;
        FileAndFolderDialog dialog(OpenPanel{.title = "选择", .files = false, .folders = true});
        showOn(dialog, tree);
        select(dialog, {tree.path("婚纱照")});
        clickOpen(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosen(), (QList<QUrl>{QUrl::fromLocalFile(tree.path("婚纱照"))}));
    }
};

QTEST_MAIN(FileAndFolderDialogTest)
#include "tst_file_and_folder_dialog.moc"
