#include "remote/RemotePage.h"

#include "web/PrivacyWatch.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImageWriter>
#include <QMouseEvent>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QtConcurrent>

namespace {

// Kept outside any class: see the moc note on raw strings with "//".
// The page's fingerprint; null on a page with a visible private field in any frame (found by the
// privacy watch) or for a point on an element the phone may not click; false while frames below
// have not answered the watch's question yet, which `ask` puts to them anew. A synchronous function: a promise would
// come back empty. Open shadow roots are walked like the document, since sign-in and card
// widgets often live in them; the watch answers for closed ones.
const char* const probeBody = R"JS(
(function (x, y, ask) {
  const privacy = window.__orvanePrivacy;
  if (!privacy) return null;
  if (ask) privacy.ask();
  const frames = privacy.frames();
  if (frames === "waiting") return false;
  const W = innerWidth, H = innerHeight;
  const px = x * W, py = y * H;
  if (frames !== "clear" || privacy.check(x >= 0 ? px : null, py)) return null;
  %3
  let open = false;
  for (const e of document.querySelectorAll("*"))
    if (e.shadowRoot) {
      open = true;
      break;
    }
  if (x >= 0) {
    let e = document.elementFromPoint(px, py);
    while (e && e.shadowRoot) {
      const inner = e.shadowRoot.elementFromPoint(px, py);
      if (!inner || inner === e) break;
      e = inner;
    }
    if (!e) return null;
    for (let n = e; n; n = n.parentElement || n.getRootNode().host)
      if (n.matches("%1")) return null;
  }
  let h = 2166136261 | 0;
  const add = (t) => {
    for (let i = 0; i < t.length; i++) h = Math.imul(h ^ t.charCodeAt(i), 16777619);
  };
  add([location.href, W, H, scrollX, scrollY, performance.timeOrigin].join("|"));
  add(privacy.closedSeen());
  const marked = "%2";
  const inOrder = (root, found) => {
    for (const e of root.querySelectorAll("*")) {
      if (e.matches(marked)) found.push(e);
      if (e.shadowRoot) inOrder(e.shadowRoot, found);
    }
    return found;
  };
  const all = open ? inOrder(document, []) : document.querySelectorAll(marked);
  for (let i = 0; i < all.length && i < 1000; i++) {
    const e = all[i];
    if (!visible(e)) continue;
    const r = e.getBoundingClientRect();
    add([i, e.tagName, e.id, e.disabled, e.href, e.getAttribute("aria-label"), e.getAttribute("aria-pressed"),
         (e.textContent || "").slice(0, 60), Math.round(r.x), Math.round(r.y), Math.round(r.width),
         Math.round(r.height)].join("/"));
  }
  return String(h);
})
)JS";

// The frames below have this long to answer; one that stays silent (its scripts never ran, it
// was still loading) holds the page as private.
constexpr int framesAnswerMilliseconds = 1500;
constexpr int framesPollMilliseconds = 5;

QWebEngineView* viewOf(QObject* view) {
    return qobject_cast<QWebEngineView*>(view);
}

QThreadPool& encoders() {
    // Two encoders: one picture at a time is asked for, a benchmark may ask for more.
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(2);
        return made;
    }();
    return *pool;
}

std::optional<QByteArray> jpegAt(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return std::nullopt;
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image)) return std::nullopt;
    return bytes;
}

// The window of the screen view that shows the page: a hosted view is a window of its own to Qt.
QWidget* hostWindow(QWebEngineView* view) {
    QGraphicsProxyWidget* proxy = view->graphicsProxyWidget();
    if (!proxy || !proxy->scene()) return nullptr;
    for (QGraphicsView* shown : proxy->scene()->views())
        if (shown->isVisible()) return shown->window();
    return nullptr;
}

// A modal dialog over `window` (never `window` itself, so a sheet that hosts the page lets it be clicked).
bool sheetOver(const QWidget* window) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == window || !top->isVisible()) continue;
        if (top->windowModality() == Qt::ApplicationModal) return true;
        if (top->windowModality() == Qt::WindowModal && top->parentWidget() && top->parentWidget()->window() == window)
            return true;
    }
    return false;
}

// One probe waiting for the frames' answers before it reads the page.
struct FramesWait {
    QPointer<QWebEngineView> web;
    QPointer<QObject> alive;
    std::function<void(std::optional<QString>)> done;
    QString again;  // the script of every pass after the first
    QElapsedTimer waited;
};

void readPage(const std::shared_ptr<FramesWait>& wait, const QString& script) {
    if (!wait->alive) return;
    if (!wait->web || !wait->web->page()) return wait->done(std::nullopt);
    wait->web->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [wait](const QVariant& result) {
        if (!wait->alive) return;
        if (result.typeId() == QMetaType::QString) return wait->done(result.toString());
        if (result.typeId() != QMetaType::Bool || wait->waited.hasExpired(framesAnswerMilliseconds))
            return wait->done(std::nullopt);
        QTimer::singleShot(framesPollMilliseconds, wait->alive.data(), [wait] { readPage(wait, wait->again); });
    });
}

}  // namespace

namespace RemotePage {

std::optional<QByteArray> jpeg(QImage image) {
    if (image.isNull()) return std::nullopt;
    image = image.convertToFormat(QImage::Format_RGB32);
    for (;;) {
        for (const int quality : {72, 50, 32, 18}) {
            const std::optional<QByteArray> bytes = jpegAt(image, quality);
            if (!bytes) return std::nullopt;
            if (bytes->size() <= jpegLimit) return bytes;
        }
        const int width = std::max(image.width() / 2, 1);
        const int height = std::max(image.height() / 2, 1);
        if (std::max(width, height) <= 140) return std::nullopt;
        image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (image.isNull()) return std::nullopt;
    }
}

QFuture<std::optional<QByteArray>> encode(QImage image) {
    return QtConcurrent::run(&encoders(), [image = std::move(image)] { return jpeg(image); });
}

QString probeScript(std::optional<QPointF> point, bool ask) {
    // Numbers only, in the C locale: nothing the phone sent reaches the script as text.
    const QString x = point ? QString::number(point->x(), 'g', 17) : QStringLiteral("-1");
    const QString y = point ? QString::number(point->y(), 'g', 17) : QStringLiteral("-1");
    return QString::fromUtf8(probeBody).trimmed().arg(PrivacyWatch::untappable, PrivacyWatch::fingerprinted,
                                                      PrivacyWatch::visibleTest) +
           QStringLiteral("(%1, %2, %3)").arg(x, y, ask ? QStringLiteral("true") : QStringLiteral("false"));
}

void probe(QObject* view, std::optional<QPointF> point, QObject* context,
           std::function<void(std::optional<QString>)> done) {
    QWebEngineView* web = viewOf(view);
    if (!web || !web->page()) {
        QMetaObject::invokeMethod(
            context, [done] { done(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    auto wait = std::make_shared<FramesWait>(FramesWait{
        .web = web, .alive = context, .done = std::move(done), .again = probeScript(point, false), .waited = {}});
    wait->waited.start();
    // The first pass puts a new question to every frame, so that their answers are of now.
    readPage(wait, probeScript(point, true));
}

bool tap(QObject* view, QPointF point) {
    QWebEngineView* web = viewOf(view);
    if (!web) return false;
    QWidget* window = hostWindow(web);
    if (!window || sheetOver(window)) return false;
    const double width = web->width(), height = web->height();
    if (width <= 1 || height <= 1) return false;
    const QPointF at(width * point.x(), height * point.y());
    if (at.x() < 0 || at.y() < 0 || at.x() >= width || at.y() >= height) return false;
    QWidget* target = web->focusProxy() ? web->focusProxy() : web;
    const QPointF local = target->mapFrom(web, at.toPoint()) + (at - at.toPoint());
    const QPointF global = target->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
    return true;
}

void scroll(QObject* view, int step) {
    QWebEngineView* web = viewOf(view);
    if (!web || !web->page() || (step != 1 && step != -1)) return;
    web->page()->runJavaScript(QStringLiteral("window.scrollBy(0, %1 * innerHeight * 0.68); true").arg(step),
                               QWebEngineScript::ApplicationWorld);
}

QImage snapshot(QObject* view) {
    QWebEngineView* web = viewOf(view);
    if (!web || web->width() <= 1 || web->height() <= 1) return {};
    const QPixmap shot = web->grab();
    if (shot.isNull()) return {};
    return shot.toImage().scaled(pictureSide, pictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

bool hosted(QObject* view) {
    QWebEngineView* web = viewOf(view);
    return web && hostWindow(web) != nullptr;
}

QSizeF bounds(QObject* view) {
    QWebEngineView* web = viewOf(view);
    return web ? QSizeF(web->size()) : QSizeF();
}

double zoom(QObject* view) {
    QWebEngineView* web = viewOf(view);
    return web ? web->zoomFactor() : 1.0;
}

std::optional<QUrl> url(QObject* view) {
    QWebEngineView* web = viewOf(view);
    if (!web) return std::nullopt;
    const QUrl current = web->url();
    return current.isEmpty() ? std::nullopt : std::optional(current);
}

}  // namespace RemotePage
