#pragma once

#include <QWebEnginePage>

#include <functional>

class QWebEngineProfile;

// The page of every view in the pool. It asks its filter before each
// navigation and opens no dialogs and no file panels: the engine's own would
// be modal boxes over the show.
class PoolPage final : public QWebEnginePage {
    Q_OBJECT
  public:
    PoolPage(QWebEngineProfile* profile, QObject* parent);

    // Asked before a frame navigates; false refuses the navigation. Without
    // a filter every navigation goes ahead.
    std::function<bool(const QUrl& url, NavigationType type, bool isMainFrame)> navigationFilter;

    // Lines that our own scripts in the page write to its console, told here
    // without the mark that sets them apart; other lines go to the engine's log.
    static inline const QString noticeMark = QStringLiteral("\u2063orvane:");
    std::function<void(const QString& notice)> noticed;

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override { return {}; }
};
