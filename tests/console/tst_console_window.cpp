#include "console/ConsoleWindow.h"

#include <QtTest>

class ConsoleWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void opensAsTheDeskSceneWithItsSizes() {
        ConsoleWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.objectName(), QStringLiteral("desk"));
        QCOMPARE(window.windowTitle(), QStringLiteral("TalvikOrvane"));
        QCOMPARE(window.size(), QSize(1160, 790));
        QCOMPARE(window.minimumSize(), QSize(940, 655));
    }
};

QTEST_MAIN(ConsoleWindowTest)
#include "tst_console_window.moc"
