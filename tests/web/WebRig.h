#pragma once

#include "PageServer.h"
#include "platform/Clock.h"
#include "web/EnginePicture.h"
#include "web/WebPagePool.h"

#include <QTest>
#include <QUuid>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <functional>
#include <memory>

// One pool on an off-the-record profile and the manual clock, with every
// callback recorded, and the loopback server its pages come from.
struct WebRig {
    struct Change {
        QUuid clip;
        QObject* view;
        bool flag;
    };

    QWebEngineProfile profile;  // off the record: nothing of a test stays on disk
    ManualClock clock;
    PageServer server;
    WebPagePool pool{profile, clock};
    QList<QPair<QUuid, QObject*>> navigations;
    QList<QPair<QUuid, QString>> failures;
    QList<QPair<QUuid, QString>> refusals;
    QList<Change> changes;

    WebRig() {
        // Scripts open windows without a click, so tests can drive pop-ups.
        profile.settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
        pool.navigation = [this](const QUuid& clip, QObject* view) { navigations.append({clip, view}); };
        pool.failed = [this](const QUuid& clip, const QString& text) { failures.append({clip, text}); };
        pool.refused = [this](const QUuid& clip, const QString& text) { refusals.append({clip, text}); };
        pool.guestChanged = [this](const QUuid& clip, QObject* view, bool flag) { changes.append({clip, view, flag}); };
    }

    static Clip clip(const QUrl& url) { return Clip{.id = QUuid::createUuid(), .url = url}; }
    static QWebEngineView* view(QObject* page) { return WebPagePool::view(page); }

    // Waits for `done` while the clock moves on by one look at a time: a page
    // that shows only white (plain text on white) is painted once it has
    // been looked at long enough on the clock.
    bool waitLooking(const std::function<bool()>& done, int timeoutMs = 15000) {
        return QTest::qWaitFor(
            [&] {
                if (done()) return true;
                clock.advance(EnginePicture::lookPause);
                return false;
            },
            timeoutMs);
    }

    // The clip's main page, loaded.
    QWebEngineView* loaded(const Clip& clip) {
        QWebEngineView* main = view(pool.page(clip));
        if (!waitLooking([&] { return pool.ready(main); })) return nullptr;
        return main;
    }

    // The clip's main page, loaded and live as a take leaves it, so it may open windows.
    QWebEngineView* opener(const Clip& clip) {
        QWebEngineView* main = loaded(clip);
        if (main) pool.resume(clip.id, false);
        return main;
    }

    // A script's result in the page's own world.
    static QVariant eval(QObject* page, const QString& script) {
        auto result = std::make_shared<std::optional<QVariant>>();
        view(page)->page()->runJavaScript(script, [result](const QVariant& value) { *result = value; });
        (void)QTest::qWaitFor([&] { return result->has_value(); }, 10000);
        return result->value_or(QVariant());
    }

    // Waits for the next guest-page change.
    bool changed(qsizetype count) {
        return QTest::qWaitFor([&] { return changes.size() >= count; }, 15000);
    }
};
