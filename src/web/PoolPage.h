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

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override { return {}; }
};
