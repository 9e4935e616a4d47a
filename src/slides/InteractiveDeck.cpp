/*
 * Turns a deck into a PDF to play, with a plan per slide where it is interactive. A usable cached
 * folder is returned at once; otherwise the builder writes a rewritten deck into a work folder,
 * which is converted, checked against the plans, and stored beside the cache with them. The build
 * itself analyses and layers slide by slide in deck order, because each slide's pages are numbered
 * on from the last, and writes after all slides are done. When the builder gives nothing, the deck
 * is converted plainly.
 */
#include "slides/InteractiveDeck.h"

#include "base/ShowError.h"
#include "base/SystemErrorText.h"
#include "slides/DeckBuild.h"
#include "slides/SlideCacheRoom.h"
#include "slides/Slides.h"
#include "slides/StoredFile.h"
#include "slides/WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfDocument>

namespace InteractiveDeck {

namespace {

const QString pageCountDiffers = QStringLiteral("互动 PPT 的导出页数与原稿不符，请检查是否含隐藏页。");

int pageCount(const QString& pdf) {
    if (!QFileInfo(pdf).isFile()) return 0;
    QPdfDocument document;
    // Zero stands for a missing or unreadable PDF as well as an empty one; pagesCover then refuses
    // it.
    return document.load(pdf) == QPdfDocument::Error::None ? document.pageCount() : 0;
}

// The highest page of the art PDF the plans draw from.
int lastPageUsed(const QList<SlidePlan>& plans) {
    int last = -1;
    for (const SlidePlan& plan : plans) {
        last = std::max(last, plan.base);
        // The white page follows its black one, hence the + 1: a last layer with black 3 uses page
        // 4, so the PDF needs at least 5 pages.
        for (const SlideLayer& layer : plan.layers) last = std::max(last, layer.black + 1);
    }
    return last;
}

bool pagesCover(const QList<SlidePlan>& plans, int pages) {
    return pages > 0 && lastPageUsed(plans) < pages;
}

PreparedSlides plain(const QUrl& deck, const SlideTools& tools) {
    return PreparedSlides{.pdf = Slides::pdf(deck, std::nullopt, tools), .pages = std::nullopt};
}

QString artOf(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("art.pdf"));
}

}  // namespace

std::optional<InteractiveBuild> build(const QUrl& deck, const QUrl& rewritten, const SlideTools& tools) {
    DeckBuild build{.deck = deck, .destination = rewritten, .tools = tools};
    if (!DeckAnalysis::readPresentation(build)) return std::nullopt;
    for (int index = 0; index < build.slides.size(); ++index) {
        std::optional<DeckSlide> slide = DeckAnalysis::readSlide(build, index);
        if (!slide) return std::nullopt;
        DeckLayers::page(build, *slide);
    }
    std::optional<std::pair<QList<SlidePlan>, int>> written = DeckRewrite::write(build);
    if (!written) return std::nullopt;
    return InteractiveBuild{.plans = std::move(written->first), .pages = written->second};
}

QString folderOf(const QUrl& cacheFile) {
    const QFileInfo pdf(cacheFile.toLocalFile());
    // Just the last suffix goes, so "a.b.pdf" becomes "a.b.interactive-v2".
    return pdf.dir().filePath(pdf.completeBaseName() + QStringLiteral(".interactive-v2"));
}

std::optional<QList<SlidePlan>> usablePlans(const QString& folder) {
    QFile stored(QDir(folder).filePath(QStringLiteral("pages.json")));
    if (!stored.open(QIODevice::ReadOnly)) return std::nullopt;
    QList<SlidePlan> plans;
    try {
        plans = decodePlans(stored.readAll());
    } catch (const std::exception&) {
        // Unreadable plans count as a cache miss, so prepare builds the folder afresh instead of
        // failing.
        return std::nullopt;
    }
    if (!pagesCover(plans, pageCount(artOf(folder)))) return std::nullopt;
    return plans;
}

PreparedSlides prepare(const QUrl& deck, const SlideTools& tools, const DeckBuilder& builder) {
    Slides::refuseSpecialFile(deck);
    if (QFileInfo(deck.path()).suffix().toLower() != QStringLiteral("pptx")) return plain(deck, tools);
    const QString folder = folderOf(Slides::cache(deck));
    const QUrl art = QUrl::fromLocalFile(artOf(folder));
    if (std::optional<QList<SlidePlan>> cached = usablePlans(folder)) {
        SlideCacheRoom::touch(folder);
        return PreparedSlides{.pdf = art, .pages = std::move(cached)};
    }

    const WorkFolder work;
    const QUrl rewritten = QUrl::fromLocalFile(work.filePath(QStringLiteral("interactive.pptx")));
    std::optional<InteractiveBuild> built = builder(deck, rewritten, tools);
    if (!built) return plain(deck, tools);

    const QDir ready(work.filePath(QStringLiteral("ready")));
    if (!QDir().mkpath(ready.path())) throw ShowError(QStringLiteral("无法创建临时文件夹「%1」。").arg(ready.path()));
    const QString readyArt = ready.filePath(QStringLiteral("art.pdf"));
    Slides::pdf(rewritten, QUrl::fromLocalFile(readyArt), tools);
    const int pages = pageCount(readyArt);
    // A page dropped in the export would shift every later index, and the plans would draw the
    // wrong art. The check therefore comes before anything reaches the cache.
    if (pages != built->pages || !pagesCover(built->plans, pages)) throw ShowError(pageCountDiffers);

    QByteArray encoded;
    try {
        encoded = encodePlans(built->plans);
    } catch (const JsonEncodingError&) {
        throw ShowError(QStringLiteral("互动 PPT 的页面信息无法保存。"));
    }
    QFile plansFile(ready.filePath(QStringLiteral("pages.json")));
    // Writes are buffered, so a full disk may show up only at the flush; it has to be caught
    // before the folder is stored.
    if (!plansFile.open(QIODevice::WriteOnly) || plansFile.write(encoded) < 0 || !plansFile.flush())
        throw ShowError(QStringLiteral("无法写入「pages.json」（%1）。").arg(fileErrorText(plansFile)));
    plansFile.close();
    const auto room = roomFor(tools.cacheRoom.get(), folder, ready.path());
    storeFolder(ready.path(), folder, [](const QString& present) { return usablePlans(present).has_value(); });
    // The path names the stored copy, not the one in the work folder.
    return PreparedSlides{.pdf = art, .pages = std::move(built->plans)};
}

}  // namespace InteractiveDeck
