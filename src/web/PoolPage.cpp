#include "web/PoolPage.h"

#include <QWebEngineSettings>

PoolPage::PoolPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
    // The media gate decides what plays; the engine's own rule held autoplay here.
    settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    // A failure is told in the console; the engine's error page would be a
    // navigation of its own on the guest screen.
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
}

bool PoolPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    return navigationFilter ? navigationFilter(url, type, isMainFrame) : true;
}

void PoolPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                        const QString& source) {
    if (!message.startsWith(noticeMark)) {
        QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
        return;
    }
    if (noticed) noticed(message.mid(noticeMark.size()));
}
