/*
 * Checks one clip and hands the finished row to a callback. checkClip answers placeholders at once
 * and tests local files for readability on a worker thread; what passes goes to the check for a
 * web page, a deck, a movie or a picture. Each step waits through await with the same context and
 * passes the row on by value, so the checks share no state of their own. Each path ends in one
 * call of the callback, with a fault row when a step fails.
 */
#include "tools/ClipCheck.h"

#include "controller/Await.h"
#include "controller/Desk.h"
#include "library/ClockText.h"
#include "library/Kind.h"
#include "media/FileThumbnail.h"
#include "tools/DeckSummary.h"

#include <QFileInfo>
#include <QPdfDocument>
#include <QtConcurrent/QtConcurrentRun>

namespace {

using Done = std::function<void(CheckLine)>;

const QString unopenedDeck = QStringLiteral("无法打开幻灯片。");

// Answers on `context`'s thread after this call, as every other answer does,
// so a run never nests inside itself.
void later(QObject* context, const CheckLine& line, const Done& done) {
    QMetaObject::invokeMethod(
        context, [line, done] { done(line); }, Qt::QueuedConnection);
}

// Works on its own copy and changes level and detail only, so the title and the clip stay with the
// row.
CheckLine fault(CheckLine line, const QString& detail) {
    line.level = 2;
    line.detail = detail;
    return line;
}

// The plans of a prepared deck: its own for an interactive deck, else one
// plain plan per page of its PDF; none when the PDF cannot be opened.
std::optional<QList<SlidePlan>> plansOf(const PreparedSlides& slides) {
    // An interactive deck brings its plans along, so its PDF is not opened here.
    if (slides.pages) return slides.pages;
    QPdfDocument document;
    if (document.load(slides.pdf.toLocalFile()) != QPdfDocument::Error::None) return std::nullopt;
    return QList<SlidePlan>(document.pageCount());
}

// Needs a row with a clip, as checkClip makes it. The deck is converted first, and its plans are
// read on a worker thread because loading a PDF can be slow.
void checkDeck(Desk& desk, CheckLine line, QObject* context, Done done) {
    await<PreparedSlides>(desk.converted(line.clip->url), context, [line, context, done](Outcome<PreparedSlides> deck) {
        if (!deck.value) return done(fault(line, deck.error.value_or(unopenedDeck)));
        await<std::optional<QList<SlidePlan>>>(QtConcurrent::run(plansOf, *deck.value), context,
                                               [line, done](Outcome<std::optional<QList<SlidePlan>>> plans) {
                                                   // Two layers are tested: the outer value is missing
                                                   // when the task itself failed, the inner one when
                                                   // the PDF did not open.
                                                   if (!plans.value || !*plans.value)
                                                       return done(fault(line, plans.error.value_or(unopenedDeck)));
                                                   const QList<SlidePlan>& pages = **plans.value;
                                                   CheckLine row = line;
                                                   row.detail = deckSummary(pages);
                                                   // One page that is limited or has buttons is enough
                                                   // to ask the operator for a try; otherwise the row
                                                   // is fine.
                                                   const bool needsTry = std::any_of(
                                                       pages.begin(), pages.end(), [](const SlidePlan& page) {
                                                           return page.limited || !page.buttons.isEmpty();
                                                       });
                                                   row.level = needsTry ? 1 : 0;
                                                   done(row);
                                               });
    });
}

// Opening the movie is not proof enough: the row is fine only once the frame at the clip's start
// has been decoded.
void checkMovie(Desk& desk, CheckLine line, QObject* context, Done done) {
    await<MoviePtr>(desk.warmMovie(line.clip->url), context, [line, context, done](Outcome<MoviePtr> loaded) {
        if (!loaded.value || !*loaded.value)
            return done(fault(line, loaded.error.value_or(QStringLiteral("无法解码首帧"))));
        const MoviePtr movie = *loaded.value;
        // The callback captures the movie as well, because it reads the sound track and the length
        // after the frame arrives.
        await<std::optional<QImage>>(
            movie->frame(line.clip->start), context, [line, movie, done](Outcome<std::optional<QImage>> still) {
                if (!still.value || !*still.value) return done(fault(line, QStringLiteral("无法解码首帧")));
                // A missing sound track is reported before muting, so a muted clip without sound
                // is shown as having no track.
                const QString sound = !movie->hasAudio                   ? QStringLiteral(" · 无声轨")
                                      : line.clip->muted.value_or(false) ? QStringLiteral(" · 已静音")
                                                                         : QStringLiteral(" · 有声轨");
                CheckLine row = line;
                row.detail = QStringLiteral("首帧正常 · ") + clockText(movie->length) + sound + QStringLiteral(" · ") +
                             title(line.clip->end);
                done(row);
            });
    });
}

void checkPicture(CheckLine line, QObject* context, Done done) {
    await<std::optional<QImage>>(thumbnail(line.clip->url), context,
                                 [line, done](Outcome<std::optional<QImage>> picture) {
                                     if (!picture.value || !*picture.value)
                                         return done(fault(line, QStringLiteral("图片解码失败")));
                                     // The row goes back unchanged, at level 0 and with the
                                     // shelf's title that checkClip gave it.
                                     done(line);
                                 });
}

// Past the file test: the check of the clip's kind.
void checkReadable(Desk& desk, const CheckLine& line, QObject* context, Done done) {
    const Clip& clip = *line.clip;
    const Shelf shelf = clip.shelf();
    // A web page is not loaded here; its row always asks the operator to log in and confirm.
    if (shelf == Shelf::web) {
        CheckLine row = line;
        row.level = 1;
        row.detail = QStringLiteral("请登录并确认宾客页面");
        return later(context, row, done);
    }
    if (shelf == Shelf::slides) return checkDeck(desk, line, context, std::move(done));
    // Whatever is neither web, slides nor video is checked as a picture.
    if (kind(clip.url) == Kind::video) return checkMovie(desk, line, context, std::move(done));
    checkPicture(line, context, std::move(done));
}

}  // namespace

// The desk is captured by reference in the callback below, so it must still exist when the file
// test answers.
void checkClip(Desk& desk, const Clip& clip, QObject* context, Done done) {
    CheckLine line{.title = clip.title(), .detail = title(clip.shelf()), .level = 0, .clip = clip};
    if (clip.placeholder.value_or(false)) {
        line.level = 1;
        line.detail = QStringLiteral("快剪未交片");
        return later(context, line, done);
    }
    // A clip whose address is not a local file has nothing to test on disk and goes straight to
    // the check of its kind.
    if (!clip.url.isLocalFile()) return checkReadable(desk, line, context, std::move(done));
    // A stat of a sleeping disk or a lost share can take seconds.
    await<bool>(QtConcurrent::run([path = clip.url.toLocalFile()] { return QFileInfo(path).isReadable(); }), context,
                [&desk, line, context, done](Outcome<bool> readable) {
                    // A test that failed to give an answer counts as not readable.
                    if (!readable.value.value_or(false)) {
                        CheckLine row = fault(line, QStringLiteral("文件缺失，请重新定位"));
                        // With level 2 this flag makes buttonTitle offer to locate the file,
                        // unlike the faults of a file that was read but could not be opened.
                        row.missing = true;
                        return done(row);
                    }
                    checkReadable(desk, line, context, done);
                });
}
