/*
 * Issues GET requests that skip the cache and hand a redirect back as the reply itself, with the
 * rules set on both the manager and each request.
 */
#include "remote/RemoteTransport.h"

#include <QNetworkReply>
#include <QNetworkRequest>

RemoteTransport::RemoteTransport(QObject* parent) : QNetworkAccessManager(parent) {
    setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    setCache(nullptr);
}

// The caller has to release the reply, normally with deleteLater.
QNetworkReply* RemoteTransport::fetch(const QUrl& url) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    return get(request);
}
