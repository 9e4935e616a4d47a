/*
 * Checks that Qt's built-in panel and button texts come out in Chinese once the translations are
 * installed, first by asking the translation system for known source strings, then by reading the
 * text off a real button. One Chinese character is enough to pass, so the exact wording stays
 * free.
 */
#include "kit/ChineseQtTexts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>

// Qt's own panels must not show the operator English words.
static bool hasChinese(const QString& text) {
    // 4E00 to 9FFF is the main block of Chinese characters; Latin letters and an "&" mnemonic lie
    // outside it, so "Cancel" fails.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
}

class ChineseQtTextsTest : public QObject {
    Q_OBJECT
  private slots:
    void qtPanelsSpeakChinese_data() {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("english");
        QTest::newRow("file panel") << "QFileDialog" << "Look in:";
        QTest::newRow("file panel type") << "QFileDialog" << "Files of type:";
        QTest::newRow("colour panel") << "QColorDialog" << "&Red:";
        QTest::newRow("standard button") << "QPlatformTheme" << "Cancel";
    }
    void qtPanelsSpeakChinese() {
        QFETCH(QString, context);
        QFETCH(QString, english);
        QVERIFY(installChineseQtTexts(*qApp));
        // Without a matching entry translate returns the source text itself, so a missing
        // translation shows up as English in the failure message.
        const QString shown = QCoreApplication::translate(context.toLatin1(), english.toLatin1());
        QVERIFY2(hasChinese(shown), qPrintable(shown));
    }

    void standardButtonsSpeakChinese() {
        QVERIFY(installChineseQtTexts(*qApp));
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        QVERIFY(hasChinese(buttons.button(QDialogButtonBox::Cancel)->text()));
    }
};

QTEST_MAIN(ChineseQtTextsTest)
#include "tst_chinese_qt_texts.moc"
