/*
 * Turns a deck's PDF into frames, with the state its tasks need in a shared Deck. make loads the
 * document and settles the list of plans; frame then answers from the shared cache or queues a
 * rendering on a single worker thread. A request checks the cache both before queueing and when
 * its turn comes.
 */
#include "slides/SlideRenderer.h"

#include "base/ShowError.h"
#include "media/MediaRevision.h"
#include "slides/CachedSlide.h"

#include <QPdfDocument>
#include <QPromise>
#include <QtConcurrent>

namespace {

const QString cannotOpen = QStringLiteral("无法打开幻灯片。");
const QString noSuchPage = QStringLiteral("幻灯片没有这一页。");
const QString unreadablePage = QStringLiteral("这一页的画面读取失败。");

}  // namespace

// What the worker's tasks share with the renderer; they never hold the
// renderer itself, whose end waits for them.
struct SlideRenderer::Deck {
    std::unique_ptr<QPdfDocument> document;
    QString revision;
    QList<SlidePlan> pages;
    // Raised on the worker and read from other threads through renders(), hence atomic.
    std::atomic_int renders = 0;

    // Page 3 of revision "r" becomes "r|3", so renderers of the same revision share cached frames.
    QString key(int index) const { return revision + u'|' + QString::number(index); }
};

std::shared_ptr<FrameSource> SlideRenderer::make(const PreparedSlides& slides) {
    auto deck = std::make_shared<Deck>();
    const std::optional<QString> revision = mediaRevision(slides.pdf);
    if (!revision) throw ShowError(cannotOpen);
    deck->revision = *revision;
    deck->document = std::make_unique<QPdfDocument>();
    if (deck->document->load(slides.pdf.toLocalFile()) != QPdfDocument::Error::None || deck->document->pageCount() < 1)
        throw ShowError(cannotOpen);
    // Rendered on the deck's worker and ended wherever the last holder lets go.
    deck->document->moveToThread(nullptr);
    if (slides.pages) {
        deck->pages = *slides.pages;
    } else {
        // Page i of a plain deck shows art page i and has no layers or buttons.
        for (int page = 0; page < deck->document->pageCount(); ++page) deck->pages << SlidePlan{.base = page};
    }
    return std::make_shared<SlideRenderer>(std::move(deck));
}

SlideRenderer::SlideRenderer(std::shared_ptr<Deck> deck) : deck_(std::move(deck)) {
    // One thread keeps two renderings from using the document at the same time.
    worker_.setMaxThreadCount(1);
}

SlideRenderer::~SlideRenderer() {
    worker_.waitForDone();
}

const QList<SlidePlan>& SlideRenderer::pages() const {
    return deck_->pages;
}

int SlideRenderer::renders() const {
    return deck_->renders;
}

QFuture<SlideFrame> SlideRenderer::frame(int index) {
    if (index < 0 || index >= deck_->pages.size())
        return QtFuture::makeExceptionalFuture<SlideFrame>(ShowError(noSuchPage));
    if (std::optional<SlideFrame> cached = SlideFrameCache::shared().find(deck_->key(index)))
        return QtFuture::makeReadyFuture(std::move(*cached));
    return QtConcurrent::run(&worker_, [deck = deck_, index](QPromise<SlideFrame>& promise) {
        // A cancelled turn or prefetch renders nothing.
        if (promise.isCanceled()) return;
        const QString key = deck->key(index);
        // An earlier request for the same page, such as a prefetch, may have filled the cache
        // while this one waited.
        if (std::optional<SlideFrame> cached = SlideFrameCache::shared().find(key)) {
            promise.addResult(std::move(*cached));
            return;
        }
        // Counted before loading, so failed attempts are included.
        ++deck->renders;
        const std::optional<SlideFrame> frame = SlideFrame::load(*deck->document, deck->pages[index]);
        if (!frame) {
            // Failures are not cached; the next request tries again.
            promise.setException(ShowError(unreadablePage));
            return;
        }
        // Inserted before the result is published, so whoever receives the frame can already
        // expect it to have been offered to the cache.
        SlideFrameCache::shared().insert(key, CachedSlide{*frame});
        promise.addResult(*frame);
    });
}
