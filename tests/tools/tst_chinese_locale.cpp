/*
 * Checks that the application's start-up gives Chinese dates and Qt panel texts while the
 * environment still says C.UTF-8. main() sets the locale, builds the application, installs Qt's
 * Chinese texts and then runs the tests, so they see the state a real start would leave. One fixed
 * time, `modified`, is stamped on a file for the panel and passed to the cut summary, and both
 * must print it alike.
 */
#include "kit/ChineseQtTexts.h"
#include "kit/FileAndFolderDialog.h"
#include "tools/CutChecks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

// Run under LANG=C.UTF-8, Debian's default: the application's start-up makes
// dates and Qt's own panels Chinese all the same, and leaves the environment
// to the programs it starts.
class ChineseLocaleTest : public QObject {
    Q_OBJECT
    const QDateTime modified{QDate(2027, 1, 1), QTime(1, 25, 9)};

  private slots:
    // Holds the premise of the other tests: the Chinese must come from start-up, not from the
    // shell. qgetenv gives an empty array for an unset LC_ALL.
    void theMachineSpeaksC() {
        QCOMPARE(qgetenv("LANG"), QByteArray("C.UTF-8"));
        QCOMPARE(qgetenv("LC_ALL"), QByteArray());
        QCOMPARE(QLocale::system().name(), QStringLiteral("zh_CN"));
    }

    void theFilePanelShowsChineseKindsAndDates() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("宴会厅")));
        QFile movie(dir.filePath(QStringLiteral("开场.mp4")));
        QVERIFY(movie.open(QIODevice::WriteOnly));
        // setFileTime needs an open file, so the time is set before close().
        QVERIFY(movie.setFileTime(modified, QFileDevice::FileModificationTime));
        movie.close();

        FileAndFolderDialog panel(OpenPanel{.title = QStringLiteral("添加其他视频"), .types = {"video/mp4"}});
        panel.setDirectory(dir.path());
        panel.show();
        auto* details = panel.findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(details);
        const QAbstractItemModel* files = details->model();
        // Waits for the file model to list the folder's two entries.
        QTRY_COMPARE(files->rowCount(details->rootIndex()), 2);
        QStringList rows;
        for (int row = 0; row < 2; ++row) {
            QStringList columns;
            for (int column = 0; column < files->columnCount(details->rootIndex()); ++column)
                columns << files->index(row, column, details->rootIndex()).data().toString();
            rows << columns.join(QLatin1Char('|'));
        }
        // Sorting makes the order independent of the view: 宴 (U+5BB4) comes before 开 (U+5F00), so
        // the folder is first.
        rows.sort();
        QCOMPARE(rows.first().section(QLatin1Char('|'), 0, 0), QStringLiteral("宴会厅"));
        QCOMPARE(rows.first().section(QLatin1Char('|'), 2, 2), QStringLiteral("文件夹"));
        QCOMPARE(rows.last().section(QLatin1Char('|'), 3), QStringLiteral("2027/1/1 01:25"));

        // No English word on the panel's own labels, buttons and hints.
        const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
        // Three letters in a row count as a word, so "mp4" passes.
        for (QWidget* widget : panel.findChildren<QWidget*>()) {
            QStringList texts{widget->toolTip()};
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts << button->text();
            if (auto* label = qobject_cast<QLabel*>(widget)) texts << label->text();
            for (const QString& text : texts) QVERIFY2(!word.match(text).hasMatch(), qPrintable(text));
        }
    }

    void theQuickCutReviewDatesInChinese() {
        QCOMPARE(cutSummary(2, true, modified), QStringLiteral("00:02 · 有声轨 · 修改于 2027/1/1 01:25"));
    }
};

// QTEST_MAIN would leave no room for the locale call ahead of the application object.
int main(int argc, char** argv) {
    useChineseLocale();
    QApplication app(argc, argv);
    if (!installChineseQtTexts(app)) qFatal("Qt's Chinese catalogue is missing");
    ChineseLocaleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_chinese_locale.moc"
