#include "app/ShowRoot.h"
#include "console/ConsoleWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    ShowRoot::prepareProcess();
    QApplication app(argc, argv);
    ShowRoot::nameApplication(app);
    ShowRoot root;
    root.window().show();
    return app.exec();
}
