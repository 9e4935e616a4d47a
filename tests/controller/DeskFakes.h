/*
 * Lets the controller run in a test with plain in-memory objects for its web pages, web feed,
 * slide decks, sound outputs and remote. Calls from the controller end up in public counters,
 * lists and fields that the test reads or sets directly. Questions answered later are parked: page
 * readiness as a callback, deck conversions and device checks as promises, until the test calls
 * `answer`, `finishConversion` or `answerProbe`. One readiness callback and one device check are
 * held at a time, while conversions are held per deck URL.
 */
#pragma once

#include "base/ShowError.h"
#include "controller/DeskRemote.h"
#include "controller/SlideDecks.h"
#include "controller/SoundOutputs.h"
#include "controller/WebPages.h"
#include "platform/MotionSetting.h"
#include "slides/ScriptedFrames.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPromise>
#include <QSet>
#include <QStringList>

#include <memory>

// Stand-ins for the subsystems the controller only reaches through seams.
// Each records what it was asked and answers when the test says so.

class FakePhoneRemote final : public DeskRemote {
  public:
    void stop(const QString& status) override { stops << status; }
    void revokeWeb() override { ++revocations; }
    bool hasWebSession() const override { return webSession; }
    bool isPhonePreview(const Target&) const override { return false; }

    QStringList stops;
    int revocations = 0;
    // Set by the test alone; `revokeWeb()` counts the call and leaves this as it is.
    bool webSession = false;
};

// Pages are bare QObjects that serve only as identities. The test puts a clip's id in `loaded` to
// make its page count as ready.
class FakeWebPages final : public WebPages {
  public:
    QObject* page(const Clip& clip) override {
        // Made once per clip, so repeated calls give the same pointer until `drop()` removes the
        // entry that owns it.
        if (!pages.contains(clip.id)) pages.insert(clip.id, std::make_shared<QObject>());
        return pages.value(clip.id).get();
    }
    // Unlike `page()`, this never creates a page, so asking leaves `pages` unchanged.
    QObject* pageFor(const QUuid& clip) const override {
        return pages.contains(clip) ? pages.value(clip).get() : nullptr;
    }
    QObject* guest(const QUuid& clip) const override { return guests.value(clip, nullptr); }
    // Looks up the clip by its page's address. A view that is not in `pages`, such as one known
    // only through `guests`, is never ready.
    bool ready(QObject* view) const override {
        for (auto it = pages.begin(); it != pages.end(); ++it)
            if (it.value().get() == view) return loaded.contains(it.key());
        return false;
    }
    std::optional<QString> failure(QObject*) const override { return std::nullopt; }
    void closeGuest(const QUuid& clip) override { closedGuests << clip; }
    void zoom(QObject* view, double factor) override { zooms << qMakePair(view, factor); }
    void whenReady(const Clip& clip, std::function<void(std::optional<QString>)> ready) override {
        page(clip);
        // For a loaded clip the callback runs before this function returns and nothing is parked,
        // so `answer()` has nothing to deliver.
        if (loaded.contains(clip.id)) {
            ready(std::nullopt);
            return;
        }
        waiter = ready;
        waitingFor = clip.id;
    }
    void cancelWait() override {
        waiter = nullptr;
        ++cancelledWaits;
    }
    void resume(const QUuid& clip, bool sound) override { resumed << qMakePair(clip, sound); }
    // A call without a clip leaves no trace in `suspended`.
    void suspend(const std::optional<QUuid>& clip) override {
        if (clip) suspended << *clip;
    }
    void drop(const QUuid& clip) override { pages.remove(clip); }

    // Answers the waiting readiness callback.
    void answer(std::optional<QString> failure = std::nullopt) {
        // The slot is emptied before the callback runs, so a callback that calls `whenReady()`
        // again keeps its new waiter. `loaded` is not touched: `ready()` stays false unless the
        // test has added the clip.
        auto ready = std::exchange(waiter, nullptr);
        if (ready) ready(failure);
    }

    QHash<QUuid, std::shared_ptr<QObject>> pages;
    // Filled by the test and not owned here; the objects must outlive their use.
    QHash<QUuid, QObject*> guests;
    QSet<QUuid> loaded;
    std::function<void(std::optional<QString>)> waiter;
    QUuid waitingFor;
    int cancelledWaits = 0;
    QList<QPair<QUuid, bool>> resumed;
    QList<QUuid> suspended;
    QList<QUuid> closedGuests;
    QList<QPair<QObject*, double>> zooms;
};

class FakeWebFeed final : public WebFeed {
  public:
    void start(QObject* view, int pixelWidth) override {
        mirrored = view;
        width = pixelWidth;
    }
    void stop() override {
        mirrored = nullptr;
        ++stops;
        // The empty picture goes out only when a frame is present, though `stops` counts every
        // call.
        if (!frame().isNull()) publish(QImage());
    }
    // What a snapshot of the mirrored view would bring.
    void show(const QImage& picture) { publish(picture); }
    QObject* mirrored = nullptr;
    int width = 0;
    int stops = 0;
};

// Real playbacks over frames served by script: decks open with `pageCount`
// pages, each page taking `delay` seconds on the clock; conversions wait
// until the test finishes them.
class FakeSlideDecks final : public SlideDecks {
  public:
    // The opener reads `pageCount` and `delay` each time a deck opens, so a change applies to
    // later decks only. It uses members constructed after the base class, so it must not run
    // during the base constructor.
    explicit FakeSlideDecks(Clock& clock)
        : SlideDecks(clock, [this, &clock](const PreparedSlides&) {
              auto frames = std::make_shared<ScriptedFrames>(pageCount, clock);
              frames->delayAll(delay);
              // Count and frames change under one lock, which `opened()` and `lastFrames()` also
              // take, so they can be read while another thread opens a deck.
              QMutexLocker lock(&mutex_);
              ++opens;
              last_ = frames;
              return std::shared_ptr<FrameSource>(frames);
          }) {}
    QFuture<PreparedSlides> convert(const QUrl& deck) override {
        ++conversions;
        auto promise = std::make_shared<QPromise<PreparedSlides>>();
        promise->start();
        // A second request for the same deck replaces the first promise, and destroying an
        // unfinished QPromise cancels its future.
        converting.insert(deck, promise);
        return promise->future();
    }

    // The deck must have a conversion pending, since `take()` returns null for an unknown one. It
    // also removes the entry, so each request is finished once.
    void finishConversion(const QUrl& deck, std::optional<QString> failure = std::nullopt) {
        auto promise = converting.take(deck);
        if (failure)
            promise->setException(ShowError(*failure));
        else
            promise->addResult(PreparedSlides{QUrl::fromLocalFile("/cache/deck.pdf"), std::nullopt});
        promise->finish();
    }
    // For tests that need a particular prepared result instead of the fixed PDF path.
    void finishConversion(const QUrl& deck, const PreparedSlides& prepared) {
        auto promise = converting.take(deck);
        promise->addResult(prepared);
        promise->finish();
    }
    int opened() {
        QMutexLocker lock(&mutex_);
        return opens;
    }
    // The frames of the deck opened last.
    std::shared_ptr<ScriptedFrames> lastFrames() {
        QMutexLocker lock(&mutex_);
        return last_;
    }

    int pageCount = 5;
    double delay = 0;
    int conversions = 0;
    QHash<QUrl, std::shared_ptr<QPromise<PreparedSlides>>> converting;

  private:
    QMutex mutex_;
    int opens = 0;
    std::shared_ptr<ScriptedFrames> last_;
};

// A playback of `pages` scripted pages showing page 0, made on the spot.
// A desktop that never asks for reduced motion, for controllers built in one function.
inline MotionSetting& fullMotion() {
    // One object shared by all callers until the program ends, so controllers may keep the
    // reference; a change to it reaches every later user.
    static ManualMotionSetting setting;
    return setting;
}

inline std::shared_ptr<SlidePlayback> scriptedPlayback(int pages, Clock& clock) {
    return std::make_shared<SlidePlayback>(std::make_shared<ScriptedFrames>(pages, clock), ScriptedFrames::frameOf(0),
                                           clock);
}

// A sound output the test switches by hand; the device check answers when told.
class FakeSoundOutputs final : public SoundOutputs {
  public:
    FakeSoundOutputs() {
        route = SoundRoute{QAudioDevice(), QStringLiteral("main_out"), std::nullopt, QStringLiteral("MainOut")};
    }
    std::optional<SoundRoute> current() const override { return route; }
    // Changing `route` notifies nobody; the test calls `listener` itself afterwards.
    void listen(std::function<void()> changed) override { listener = std::move(changed); }
    void watch(const std::optional<QAudioDevice>&) override {}
    QFuture<bool> ready(const QAudioDevice&) override {
        ++probes;
        // With the default `probeAnswer` the future is already finished on return. Clear it to
        // park the check for `answerProbe()`.
        if (probeAnswer) return QtFuture::makeReadyFuture(*probeAnswer);
        probe = std::make_shared<QPromise<bool>>();
        probe->start();
        return probe->future();
    }
    // Needs a check parked by `ready()`; until then `probe` is null.
    void answerProbe(bool ok) {
        probe->addResult(ok);
        probe->finish();
    }

    std::optional<SoundRoute> route;
    std::optional<bool> probeAnswer = true;
    std::shared_ptr<QPromise<bool>> probe;
    std::function<void()> listener;
    int probes = 0;
};
