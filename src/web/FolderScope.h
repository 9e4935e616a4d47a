#pragma once

#include <QString>
#include <QWebEngineUrlRequestInterceptor>

// Keeps a local page's file requests inside its clip's folder: the engine
// lets a local page read any file by <img> or fetch().
class FolderScope final : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
  public:
    FolderScope(QString folder, QObject* parent);
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

  private:
    QString folder_;
};
