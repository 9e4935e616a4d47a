#include "kit/AdjustRow.h"

#include <QLineEdit>
#include <QSlider>
#include <QtTest>

// A number typed into the row's field is kept within the range, not rounded,
// and shown as a whole number; text that is no number changes nothing.
class AdjustRowTest : public QObject {
    Q_OBJECT
  private slots:
    void typedNumbersAreClamped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("above the range") << "20" << 15.0 << "15";
        QTest::newRow("below the range") << "-4" << 0.0 << "0";
        QTest::newRow("a fraction") << "12.6" << 12.6 << "13";
        QTest::newRow("text") << "abc" << 7.0 << "7";
    }
    void typedNumbersAreClamped() {
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QFETCH(QString, shown);
        QLocale::setDefault(QLocale::c());
        double value = 7;
        AdjustRow row(
            QStringLiteral("安全边距"), [&] { return value; }, [&](double v) { value = v; }, 0, 15,
            QStringLiteral("%"));
        auto* field = row.findChild<QLineEdit*>("adjustField");
        field->setText(typed);
        emit field->editingFinished();
        QCOMPARE(value, stored);
        QCOMPARE(field->text(), shown);
        QCOMPARE(row.findChild<QSlider*>("adjustSlider")->value(), int(std::lround(stored)));
    }
};

QTEST_MAIN(AdjustRowTest)
#include "tst_adjust_row.moc"
