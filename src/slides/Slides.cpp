/*
 * Turns a slide deck into a PDF that opens with pages, and draws single pages of such a PDF as
 * images. A deck passes the special file test first; a PDF is then returned as it is, and another
 * deck is answered from its target file when that already opens with pages. Otherwise the deck is
 * copied or packed into a work folder, rendered by RasterSlides or, when that declines, by
 * LibreOffice, and stored at the target. Failures leave as ShowError, whose text is meant for the
 * operator.
 */
#include "slides/Slides.h"

#include "base/ShowError.h"
#include "media/MediaRevision.h"
#include "slides/KeynoteBundle.h"
#include "base/SystemErrorText.h"
#include "slides/OutsideProgram.h"
#include "slides/RasterSlides.h"
#include "slides/SlideCacheRoom.h"
#include "slides/StoredFile.h"
#include "slides/WorkFolder.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfDocument>
#include <QStandardPaths>
#include <QStringDecoder>

namespace Slides {

const QString conversionFailed = QStringLiteral("幻灯片转换失败。可在 Keynote 中导出 PDF 后添加。");

namespace {

const QString noConverter = QStringLiteral("导入 PPT 需要 Keynote 或 LibreOffice，也可以直接添加 PDF。");
const QString automationRefused =
    QStringLiteral("请在系统设置的「隐私与安全性 → 自动化」允许TalvikOrvane使用 Keynote，或直接导入 PDF。");
// LibreOffice opens every run with this line; it says nothing about the deck.
const QByteArray javaNotice = "Warning: failed to launch javaldx - java may not function correctly";
constexpr int excerptLength = 180;

// An empty location is refused as well, since paths built on it would be relative to the current
// directory.
QString dataFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        throw ShowError(QStringLiteral("无法创建数据文件夹「%1」。").arg(folder));
    return folder;
}

// "Optional(2024-05-18 09:30:12 +0000)", the form the cache names were first made from.
QString keyPart(const QString& value) {
    return QStringLiteral("Optional(%1)").arg(value);
}

// Looks at the name alone and opens nothing, so it can be asked about a FIFO or a device too.
bool isPdf(const QUrl& deck) {
    return QFileInfo(deck.path()).suffix().toLower() == QStringLiteral("pdf");
}

// LibreOffice's launcher, when it is there to run.
std::optional<QString> office(const SlideTools& tools) {
    // A setting with a slash is taken as a path; a bare name is looked up in PATH. Either way the
    // result must be an executable file.
    const QString program =
        tools.soffice.contains(u'/') ? tools.soffice : QStandardPaths::findExecutable(tools.soffice);
    const QFileInfo file(program);
    if (program.isEmpty() || !file.isFile() || !file.isExecutable()) return std::nullopt;
    return file.absoluteFilePath();
}

// Takes the notice and its line break off the front, then keeps at most 180 UTF-16 units. An empty
// result makes failure() use its plain sentence.
QString excerpt(QByteArray errors) {
    if (errors.startsWith(javaNotice)) {
        errors.remove(0, javaNotice.size());
        if (errors.startsWith('\n')) errors.remove(0, 1);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(errors);
    return utf8.hasError() ? QString() : text.left(excerptLength);  // not UTF-8: nothing to quote
}

ShowError failure(const QString& detail = QString()) {
    return ShowError(detail.isEmpty() ? conversionFailed : conversionFailed + u' ' + detail);
}

// Decks that LibreOffice "converts" to one blank page.
void refuseEmpty(const QString& copy, const SlideTools& tools) {
    // The size comes first, so a zero-byte copy is refused before it is read. Only a .pptx has its
    // slides counted; other formats go on to the converters.
    if (QFileInfo(copy).size() == 0) throw failure();
    if (QFileInfo(copy).suffix().toLower() == QStringLiteral("pptx") &&
        RasterSlides::slideCount(QUrl::fromLocalFile(copy), tools) == 0)
        throw failure();
}

void convertWithOffice(const QString& soffice, const WorkFolder& work, const QString& copy, const QString& output,
                       const SlideTools& tools) {
    // Its own temporary folder inside the work folder: what a stopped run leaves goes with it.
    const QString temporary = work.filePath(QStringLiteral("tmp"));
    if (!QDir().mkpath(temporary)) throw ShowError(QStringLiteral("无法创建临时文件夹「%1」。").arg(temporary));
    // The profile lies inside the work folder, so the run shares none with a LibreOffice the user
    // has open, and it goes when the folder does. keepErrors is needed because the error text
    // chooses the sentence below.
    const ProgramRun run = runProgram(ProgramCall{
        .program = soffice,
        .arguments = {QStringLiteral("-env:UserInstallation=") +
                          QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(QUrl::FullyEncoded),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                      QStringLiteral("--outdir"), work.path(), copy},
        .seconds = tools.officeSeconds,
        .keepErrors = true,
        .memoryLimit = tools.officeMemory,
        .temporaryFolder = temporary,
        .stop = tools.stop.get(),
    });
    // Timeout and stop are tested before the output, so a PDF left by an interrupted run is never
    // accepted.
    if (run.ending == ProgramRun::Ending::timedOut)
        throw failure(QStringLiteral("转换超过 %1 秒，已停止。").arg(tools.officeSeconds));
    if (run.ending == ProgramRun::Ending::stopped) throw failure(QStringLiteral("转换已停止。"));
    // A good exit alone is not enough: the PDF must also open with pages.
    if (run.succeeded() && opensWithPages(output)) return;
    if (run.errors.contains("-1743")) throw ShowError(automationRefused);
    throw failure(excerpt(run.errors));
}

}  // namespace

void refuseSpecialFile(const QUrl& deck) {
    if (!isSpecialFile(deck.toLocalFile())) return;
    if (isPdf(deck)) throw ShowError(QStringLiteral("无法打开幻灯片。"));
    throw ShowError(
        QStringLiteral("无法复制幻灯片文件「%1」（不是普通文件）。").arg(QFileInfo(deck.path()).fileName()));
}

QString cacheFolder() {
    return QDir(dataFolder()).filePath(QStringLiteral("Talvik投屏/幻灯片缓存"));
}

QUrl cache(const QUrl& deck) {
    const QFileInfo file(deck.toLocalFile());
    // Without this test a missing file would still hash to a name, built from an invalid time and
    // a size of 0.
    if (!file.exists()) throw ShowError(QStringLiteral("找不到幻灯片文件「%1」。").arg(file.fileName()));
    const QString modified =
        file.lastModified().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
    // For a 2048-byte deck the text hashed is "/d/a.pptx|Optional(2024-05-18 09:30:12
    // +0000)|Optional(2048)". An edit that changes time or size thus leads to a new cache file.
    const QString key =
        QDir::cleanPath(deck.path()) + u'|' + keyPart(modified) + u'|' + keyPart(QString::number(file.size()));
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QUrl::fromLocalFile(QDir(cacheFolder()).filePath(QString::fromLatin1(digest) + QStringLiteral(".pdf")));
}

std::optional<QUrl> cachedFile(const QUrl& deck) {
    try {
        return cache(deck);
    } catch (const ShowError&) {
        return std::nullopt;
    }
}

bool opensWithPages(const QString& path) {
    // Turns away missing paths and folders before the PDF library is asked.
    if (!QFileInfo(path).isFile()) return false;
    QPdfDocument document;
    return document.load(path) == QPdfDocument::Error::None && document.pageCount() > 0;
}

QUrl pdf(const QUrl& deck, const std::optional<QUrl>& destination, const SlideTools& tools) {
    refuseSpecialFile(deck);
    if (isPdf(deck)) return deck;
    // The argument of value_or is evaluated in any case, so a missing deck throws here even when a
    // destination is given.
    const QUrl target = destination.value_or(cache(deck));
    if (opensWithPages(target.toLocalFile())) {
        // Only files in the cache are touched; a caller's own destination is not part of it.
        if (!destination) SlideCacheRoom::touch(target.toLocalFile());
        return target;
    }

    const WorkFolder work;
    // LibreOffice names its result after the input, so "slides.pptx" becomes "slides.pdf" in the
    // work folder, which is the output path below.
    const QString copy = work.filePath(QStringLiteral("slides.") + QFileInfo(deck.path()).suffix());
    const QString output = work.filePath(QStringLiteral("slides.pdf"));
    // A bundle can be a folder, which QFile::copy cannot copy, so it is packed into one file.
    if (KeynoteBundle::isBundle(deck.toLocalFile()))
        KeynoteBundle::pack(deck.toLocalFile(), copy, tools);
    else if (QFile source(deck.toLocalFile()); !source.copy(copy))
        throw ShowError(QStringLiteral("无法复制幻灯片文件「%1」（%2）。")
                            .arg(QFileInfo(deck.toLocalFile()).fileName(), fileErrorText(source)));
    refuseEmpty(copy, tools);

    if (!RasterSlides::render(QUrl::fromLocalFile(copy), QUrl::fromLocalFile(output), tools)) {
        // A partial file from the renderer must go first, or the check after LibreOffice could
        // take it for the new result.
        if (QFile::exists(output) && !QFile::remove(output))
            throw ShowError(QStringLiteral("无法清理临时文件「%1」。").arg(output));
        const std::optional<QString> soffice = office(tools);
        if (!soffice) throw ShowError(noConverter);
        convertWithOffice(*soffice, work, copy, output, tools);
    }
    // Held in a named variable so that it lives until storeFile has finished. A caller's
    // destination passes no cache room.
    const auto room = roomFor(destination ? nullptr : tools.cacheRoom.get(), target.toLocalFile(), output);
    storeFile(output, target.toLocalFile(), opensWithPages);
    return target;
}

std::optional<QImage> page(QPdfDocument& document, int index) {
    if (index < 0 || index >= document.pageCount()) return std::nullopt;
    const QSizeF box = document.pagePointSize(index);
    // Written as negated comparisons so that NaN is refused along with zero and negative sizes.
    if (!(box.width() > 0) || !(box.height() > 0)) return std::nullopt;
    // A 1920 x 1080 point page gets scale 2 and becomes 3840 x 2160; a 720 x 540 page would need
    // 5.33, is held at 4 and becomes 2880 x 2160.
    const double scale = std::min(4.0, 3840.0 / std::max(box.width(), box.height()));
    const QSize size = (box * scale).toSize().expandedTo(QSize(1, 1));
    const QImage rendered = document.render(index, size);
    if (rendered.isNull()) return std::nullopt;
    QImage onWhite(size, QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    // The painter is a temporary, so it has ended before the image is returned.
    QPainter(&onWhite).drawImage(0, 0, rendered);
    return onWhite;
}

}  // namespace Slides
