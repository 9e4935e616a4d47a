#include "app/ShowRoot.h"
#include "console/ConsoleWindow.h"
#include "controller/Desk.h"
#include "controller/SelectedProject.h"
#include "guest/Screenshot.h"
#include "web/PageServer.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QRect guestCentre(1280 + 960 - 8, 540 - 8, 16, 16);

bool allBlack(const QImage& area) {
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const QColor c = area.pixelColor(x, y);
            if (c.red() >= 8 || c.green() >= 8 || c.blue() >= 8) return false;
        }
    return true;
}

// The visible, enabled button of that name in any of the program's windows.
QPushButton* button(const char* name) {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QPushButton* b : top->findChildren<QPushButton*>(QString::fromLatin1(name)))
            if (b->isVisible() && b->isEnabled()) return b;
    return nullptr;
}

QColor centre(const QImage& shot) {
    return shot.pixelColor(shot.width() / 2, shot.height() / 2);
}

}  // namespace

// The application as its executable builds it, on the session's two monitors
// under a private home, driven through its real buttons; what the guests see
// is read back from the X server.
class FromClickTest final : public QObject {
    Q_OBJECT

    QTemporaryDir media_;

  private slots:
    // "只投本页" over a photo: the guests go from the photo straight to the
    // page, never through black, cut after cut.
    void aConfirmedPageComesWithoutBlack() {
        ShowRoot root;
        root.window().show();
        Desk& desk = root.desk();
        for (const ProjectorDisplay& display : desk.projectorTargets.get())
            if (display.identity == QLatin1String("GUEST")) desk.startProjection(display);
        QTRY_VERIFY_WITH_TIMEOUT(!desk.preparingScreen && desk.output, 15000);

        QImage red(1920, 1080, QImage::Format_RGB32);
        red.fill(QColor(200, 40, 40));
        QVERIFY(red.save(media_.filePath("red.png")));
        const Clip photo = addToSelectedProject(
            desk, Clip{.url = QUrl::fromLocalFile(media_.filePath("red.png")), .section = Shelf::image});
        PageServer server;
        server.serve("/page", "<html><body style='margin:0;background:#d08030'></body></html>");
        const Clip page = addToSelectedProject(desk, Clip{.url = server.url("/page"), .section = Shelf::web});

        for (int cut = 0; cut < 5; ++cut) {
            desk.chooseTarget(Target{.project = desk.project().id, .clip = photo});
            QTRY_VERIFY(button("takeCut"));
            QTest::mouseClick(button("takeCut"), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(near(centre(grabbedScreen(guestCentre)), QColor(200, 40, 40), 12), 15000);

            desk.chooseTarget(Target{.project = desk.project().id, .clip = page});
            QTRY_VERIFY(button("takeCut"));
            QTest::mouseClick(button("takeCut"), Qt::LeftButton);  // the web check opens
            QTRY_VERIFY_WITH_TIMEOUT(button("webCheckConfirm"), 20000);
            QTest::mouseClick(button("webCheckConfirm"), Qt::LeftButton);
            // Samples GUEST at every turn until the page is there; none may be black.
            QElapsedTimer waited;
            waited.start();
            for (;;) {
                QCoreApplication::processEvents();
                const QImage shot = grabbedScreen(guestCentre);
                QVERIFY2(!allBlack(shot), qPrintable(QStringLiteral("black on GUEST before the page, cut %1").arg(cut)));
                if (near(centre(shot), QColor(208, 128, 48), 12)) break;
                QVERIFY2(waited.elapsed() < 15000, "the page never reached GUEST");
            }
        }
    }
};

// The application's own process set-up, under a home of its own.
int main(int argc, char** argv) {
    QTemporaryDir home;
    for (const char* place : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(place, (home.path() + "/" + place).toLocal8Bit());
    ShowRoot::prepareProcess();
    QApplication app(argc, argv);
    ShowRoot::nameApplication(app);
    FromClickTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_from_click.moc"
