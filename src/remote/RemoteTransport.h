#pragma once

#include <QNetworkAccessManager>

class QNetworkReply;

// The remote's network session: every request goes to the network (no cached answer) and no
// redirect is ever followed, so a page check sees exactly what the page's own address answers.
// (Qt 6.4's default policy follows a 302 and reports the target's 200.)
class RemoteTransport final : public QNetworkAccessManager {
    Q_OBJECT
  public:
    explicit RemoteTransport(QObject* parent = nullptr);
    QNetworkReply* fetch(const QUrl& url);
};
