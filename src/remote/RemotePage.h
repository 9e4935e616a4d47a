#pragma once

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QObject;

// What the phone remote does to a web view and to a picture: the page probe, the JPEG for the
// phone, the synthetic click and scroll, and the few facts of a view it needs. A view is one of
// the web pool's identities (a QWebEngineView).
namespace RemotePage {

constexpr int jpegLimit = 92000;
constexpr int pictureSide = 1200;

// The smallest JPEG of at most `jpegLimit` bytes: each quality in turn, then the picture halved,
// until the halved long side would be 140 pixels or less (none). Runs on the calling thread.
std::optional<QByteArray> jpeg(QImage image);
// The same on the encoder pool, off the GUI thread.
QFuture<std::optional<QByteArray>> encode(QImage image);

// The probe's script for a point given as fractions of the viewport, or for none; `ask` puts a
// new question to the page's frames first.
QString probeScript(std::optional<QPointF> point, bool ask);
// Runs the probe in the view's main frame, apart from the page's own scripts, once every frame
// below has answered the privacy watch's question (web/PrivacyWatch.h), and calls `done` on the
// GUI thread with the page's fingerprint, or none (a private field shows in any frame, a frame
// stays silent, the point lies on an input or frame, the view or page is gone). Never called
// once `context` is gone.
void probe(QObject* view, std::optional<QPointF> point, QObject* context,
           std::function<void(std::optional<QString>)> done);

// A left click at (x, y) as fractions from the top left, handed straight to the view; false when
// the view shows nowhere, a sheet covers its window, or the point lies outside it.
bool tap(QObject* view, QPointF point);
// Scrolls the page by 0.68 of its viewport height, down for 1 and up for -1.
void scroll(QObject* view, int step);

// The view's picture, 1200 pixels on its long side; null when it cannot be taken.
QImage snapshot(QObject* view);
// Whether a surface hosts the view, so that it paints and can be pictured and clicked.
bool hosted(QObject* view);
QSizeF bounds(QObject* view);
double zoom(QObject* view);
std::optional<QUrl> url(QObject* view);

}  // namespace RemotePage
