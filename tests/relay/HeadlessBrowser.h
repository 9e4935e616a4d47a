#pragma once

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebSocket>

#include <algorithm>

#include <signal.h>
#include <unistd.h>

// Debian's chromium, headless, driven over the DevTools protocol: one page, scripts evaluated in it.
// The browser gets a private profile and home, and is stopped by its PID.
class HeadlessBrowser : public QObject {
  public:
    explicit HeadlessBrowser(const QStringList& extraFlags = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home_.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.path() + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home_.path() + QStringLiteral("/cache"));
        process_.setProcessEnvironment(environment);
        QStringList flags{QStringLiteral("--headless=new"),
                          QStringLiteral("--remote-debugging-port=0"),
                          QStringLiteral("--user-data-dir=") + home_.path() + QStringLiteral("/profile"),
                          QStringLiteral("--no-first-run"),
                          QStringLiteral("--no-default-browser-check"),
                          QStringLiteral("--disable-gpu"),
                          QStringLiteral("--disable-dev-shm-usage"),
                          QStringLiteral("--disable-extensions"),
                          QStringLiteral("--disable-background-networking"),
                          QStringLiteral("--disable-component-update"),
                          QStringLiteral("--disable-sync"),
                          QStringLiteral("--no-pings"),
                          QStringLiteral("about:blank")};
        if (::geteuid() == 0) flags.prepend(QStringLiteral("--no-sandbox"));  // the sandbox refuses root
        process_.setReadChannel(QProcess::StandardError);
        process_.start(QStringLiteral("chromium"), extraFlags + flags);
        static const QRegularExpression listening(QStringLiteral("DevTools listening on (ws://\\S+)"));
        QByteArray log;
        QUrl browserUrl;
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && browserUrl.isEmpty() && process_.state() != QProcess::NotRunning) {
            process_.waitForReadyRead(100);
            log += process_.readAllStandardError();
            const auto match = listening.match(QString::fromUtf8(log));
            if (match.hasMatch()) browserUrl = QUrl(match.captured(1));
        }
        if (browserUrl.isEmpty()) {
            startError_ = QString::fromUtf8(log.right(2000));
            return;
        }
        devtools_.setMaxAllowedIncomingMessageSize(1 << 26);
        connect(&devtools_, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            if (message.contains(QLatin1String("id")))
                replies_.insert(message.value(QLatin1String("id")).toInt(), message);
        });
        devtools_.open(browserUrl);
        if (!QTest::qWaitFor([this] { return devtools_.state() == QAbstractSocket::ConnectedState; }, 10000)) {
            startError_ = QStringLiteral("no DevTools connection");
            return;
        }
        if (!newTab()) startError_ = QStringLiteral("no page session");
    }
    ~HeadlessBrowser() override {
        devtools_.abort();
        if (process_.state() == QProcess::NotRunning) return;
        ::kill(pid_t(process_.processId()), SIGTERM);
        if (!process_.waitForFinished(5000)) {
            ::kill(pid_t(process_.processId()), SIGKILL);
            process_.waitForFinished(5000);
        }
    }

    bool started() const { return startError_.isEmpty(); }

    // Opens a new tab (its own sessionStorage) and drives it from now on.
    bool newTab() {
        session_.clear();
        const QJsonObject target = call(QStringLiteral("Target.createTarget"), {{"url", "about:blank"}});
        const QJsonObject attached =
            call(QStringLiteral("Target.attachToTarget"),
                 {{"targetId", target.value(QLatin1String("targetId")).toString()}, {"flatten", true}});
        session_ = attached.value(QLatin1String("sessionId")).toString();
        return !session_.isEmpty();
    }

    // The tab driven now, and a way back to it after newTab() opened another.
    QString tab() const { return session_; }
    void switchTo(const QString& tab) {
        session_ = tab;
        call(QStringLiteral("Page.bringToFront"), {});  // a tab in the background takes no input
    }

    // Runs `source` in every document this tab loads from now on, before the page's own scripts.
    void runBeforePageScripts(const QString& source) {
        call(QStringLiteral("Page.enable"), {});
        call(QStringLiteral("Page.addScriptToEvaluateOnNewDocument"), {{"source", source}});
    }

    // A phone's screen of `width`×`height` CSS pixels with touch input.
    void emulatePhone(int width, int height) {
        call(QStringLiteral("Emulation.setDeviceMetricsOverride"),
             {{"width", width}, {"height", height}, {"deviceScaleFactor", 2}, {"mobile", true}});
        call(QStringLiteral("Emulation.setTouchEmulationEnabled"), {{"enabled", true}, {"maxTouchPoints", 5}});
    }

    // Where a touch on the element that `selector` names lands, after scrolling it into view; null when
    // there is no such element shown.
    QJsonValue tapPoint(const QString& selector) {
        return evaluate(QStringLiteral("(() => { const e = document.querySelector(%1); if (!e) return null;"
                                       " e.scrollIntoView({block: 'center'}); const r = e.getBoundingClientRect();"
                                       " return r.width && r.height ? {x: r.x + r.width / 2, y: r.y + r.height / 2}"
                                       " : null; })()")
                            .arg(quoted(selector)));
    }
    // `text` as a JavaScript string literal.
    static QString quoted(const QString& text) {
        return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    }
    // A touch tap on the element (a finger down and up); `times` taps sent back to back without waiting.
    bool tap(const QString& selector, int times = 1) {
        const QJsonObject point = tapPoint(selector).toObject();
        if (point.isEmpty()) return false;
        const QJsonArray finger{QJsonObject{{"x", point.value("x")}, {"y", point.value("y")}}};
        QList<int> ids;
        for (int i = 0; i < times; ++i) {
            ids << post(QStringLiteral("Input.dispatchTouchEvent"), {{"type", "touchStart"}, {"touchPoints", finger}});
            ids << post(QStringLiteral("Input.dispatchTouchEvent"), {{"type", "touchEnd"}, {"touchPoints", QJsonArray{}}});
        }
        return QTest::qWaitFor([&] { return std::all_of(ids.begin(), ids.end(), [&](int id) { return finished(id); }); },
                               10000);
    }

    // The tab's viewport as a PNG.
    QByteArray screenshot() {
        const QJsonObject shot = call(QStringLiteral("Page.captureScreenshot"), {{"format", "png"}});
        return QByteArray::fromBase64(shot.value(QLatin1String("data")).toString().toLatin1());
    }
    QString startError() const { return startError_; }

    // Loads a page and waits until its scripts have run.
    bool load(const QUrl& url, const QString& readyExpression) {
        // From a blank page, so that a link differing only in its fragment loads the page anew.
        call(QStringLiteral("Page.navigate"), {{"url", "about:blank"}});
        call(QStringLiteral("Page.navigate"), {{"url", url.toString()}});
        return QTest::qWaitFor(
            [&] {
                return evaluate(QStringLiteral("document.readyState === 'complete' && (%1)").arg(readyExpression)) ==
                       QJsonValue(true);
            },
            10000);
    }

    // The value of an expression in the page; a promise is awaited. Undefined on an exception.
    QJsonValue evaluate(const QString& expression, int timeoutMs = 10000) {
        const QJsonObject result =
            call(QStringLiteral("Runtime.evaluate"),
                 {{"expression", expression}, {"awaitPromise", true}, {"returnByValue", true}}, timeoutMs);
        if (result.contains(QLatin1String("exceptionDetails"))) {
            lastException_ = QJsonDocument(result.value(QLatin1String("exceptionDetails")).toObject()).toJson();
            return QJsonValue(QJsonValue::Undefined);
        }
        return result.value(QLatin1String("result")).toObject().value(QLatin1String("value"));
    }
    QString lastException() const { return lastException_; }

    // Sends a command without waiting; `finished` tells whether its reply has come.
    int post(const QString& method, const QJsonObject& params) {
        const int id = ++nextId_;
        QJsonObject message{{"id", id}, {"method", method}, {"params", params}};
        if (!session_.isEmpty()) message.insert(QStringLiteral("sessionId"), session_);
        devtools_.sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
        return id;
    }
    bool finished(int id) const { return replies_.contains(id); }

    QJsonObject call(const QString& method, const QJsonObject& params, int timeoutMs = 10000) {
        const int id = post(method, params);
        // Woken by the reply itself: QTest::qWaitFor's 10 ms naps would swamp the timings.
        QEventLoop loop;
        QTimer timeout;
        timeout.setSingleShot(true);
        connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(
            &devtools_, &QWebSocket::textMessageReceived, &loop,
            [&] {
                if (replies_.contains(id)) loop.quit();
            },
            Qt::QueuedConnection);
        timeout.start(timeoutMs);
        if (!replies_.contains(id)) loop.exec();
        if (!replies_.contains(id)) return {};
        return replies_.take(id).value(QLatin1String("result")).toObject();
    }

  private:
    QTemporaryDir home_;
    QProcess process_;
    QWebSocket devtools_;
    QString session_;
    QString startError_;
    QString lastException_;
    QHash<int, QJsonObject> replies_;
    int nextId_ = 0;
};
