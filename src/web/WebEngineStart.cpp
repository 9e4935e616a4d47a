#include "web/WebEngineStart.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <unistd.h>

void prepareWebEngine() {
    if (qEnvironmentVariable("QT_XCB_GL_INTEGRATION") == QLatin1String("none") &&
        qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

void warmUpWebEngine(QWebEngineProfile& profile) {
    auto* page = new QWebEnginePage(&profile, &profile);
    QObject::connect(page, &QWebEnginePage::loadFinished, page, &QObject::deleteLater);
    page->load(QUrl(QStringLiteral("about:blank")));
}
