#include "web/WebEngineStart.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <unistd.h>

void prepareWebEngine() {
    if (qEnvironmentVariable("QT_XCB_GL_INTEGRATION") == QLatin1String("none") &&
        qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

void warmUpWebEngine(QWebEngineProfile& profile) {
    // A view, not a bare page: the first view of a process sets up the render
    // widget and its scene graph, which the GUI thread otherwise pays for on
    // the operator's first page. Shown off every screen, deleted once loaded.
    auto* view = new QWebEngineView;
    view->setPage(new QWebEnginePage(&profile, view));
    QObject::connect(&profile, &QObject::destroyed, view, &QObject::deleteLater);
    QObject::connect(view->page(), &QWebEnginePage::loadFinished, view, &QObject::deleteLater);
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->resize(640, 360);
    view->show();
    view->load(QUrl(QStringLiteral("about:blank")));
}
