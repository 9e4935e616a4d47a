#pragma once

#include "relay/HeadlessBrowser.h"

#include <QFile>
#include <QString>
#include <QTest>

#include <signal.h>

// The phone page in a headless browser tab, read and driven as its user would, with a clock of its
// own that moves only when the test advances it.
class PhonePage {
  public:
    explicit PhonePage(HeadlessBrowser& browser) : browser_(browser) {}

    // Puts the hand-driven clock under every document the tab loads from now on.
    void useManualClock() { browser_.runBeforePageScripts(manualClock()); }
    // Moves the page's clock on; every wait due meanwhile runs, in order, at its own time.
    bool advance(int ms) {
        const bool moved =
            browser_.evaluate(QStringLiteral("orvaneClock.advance(%1); true").arg(ms)) == QJsonValue(true);
        if (!moved) qWarning().noquote() << browser_.lastException();
        return moved;
    }
    // The page's double-tap guard takes the same button within half a second as one tap.
    bool pastDoubleTap() { return advance(600); }

    QString text(const QString& id) {
        return browser_.evaluate(QStringLiteral("document.getElementById('%1').textContent").arg(id)).toString();
    }
    bool shows(const QString& id, const QString& expected, int timeoutMs = 8000) {
        const bool shown = QTest::qWaitFor([&] { return text(id) == expected; }, timeoutMs);
        if (!shown) qWarning() << id << "reads" << text(id) << "not" << expected;
        return shown;
    }
    bool visible(const QString& selector) {
        return browser_
            .evaluate(QStringLiteral("(() => { const e = document.querySelector(%1);"
                                     " return !!e && e.getClientRects().length > 0; })()")
                          .arg(HeadlessBrowser::quoted(selector)))
            .toBool();
    }
    bool becomesVisible(const QString& selector, bool shown = true) {
        return QTest::qWaitFor([&] { return visible(selector) == shown; }, 8000);
    }
    // Waits for a message from the desk newer than the one the page holds now.
    bool hearsAgain() {
        const QJsonValue before = browser_.evaluate(QStringLiteral("orvaneChannel.last && orvaneChannel.last.stamp"));
        return QTest::qWaitFor(
            [&] {
                return browser_.evaluate(QStringLiteral("orvaneChannel.last && orvaneChannel.last.stamp")) != before;
            },
            5000);
    }
    // Records every request but pings that the page hands its channel, as `window.sentActions`.
    bool recordRequests() {
        return browser_.evaluate(QStringLiteral(
                   "window.sentActions = []; const request = orvaneChannel.request.bind(orvaneChannel);"
                   " orvaneChannel.request = (action, fields) => {"
                   " if (action !== 'ping') sentActions.push(action); return request(action, fields); }; true")) ==
               QJsonValue(true);
    }
    QStringList sentActions() {
        QStringList actions;
        for (const QJsonValue& action : browser_.evaluate(QStringLiteral("sentActions")).toArray())
            actions << action.toString();
        return actions;
    }
    bool shoot(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(browser_.screenshot()) > 0;
    }

  private:
    static QString manualClock() {
        return QStringLiteral(
            "window.orvaneClock = (() => {"
            "  let time = 0;"
            "  let timers = [];"
            "  return {"
            "    now: () => time,"
            "    after(ms, callback) { const timer = { at: time + ms, callback }; timers.push(timer); return timer; },"
            "    cancel(timer) { timers = timers.filter((t) => t !== timer); },"
            "    advance(ms) {"
            "      const end = time + ms;"
            "      for (;;) {"
            "        const due = timers.filter((t) => t.at <= end).sort((a, b) => a.at - b.at)[0];"
            "        if (!due) break;"
            "        timers = timers.filter((t) => t !== due);"
            "        time = due.at;"
            "        due.callback();"
            "      }"
            "      time = end;"
            "    },"
            "  };"
            "})();");
    }
    HeadlessBrowser& browser_;
};

// The relay process held stopped: nothing passes between page and desk until it goes on. A frame
// sent meanwhile waits in the relay's socket, as over a network that stalls.
class StalledRelay {
  public:
    explicit StalledRelay(qint64 pid) : pid_(pid) {
        ::kill(pid_t(pid_), SIGSTOP);
        stopped_ = QTest::qWaitFor([&] { return state() == 'T'; }, 5000);
    }
    ~StalledRelay() { resume(); }
    bool stopped() const { return stopped_; }
    void resume() {
        if (pid_) ::kill(pid_t(pid_), SIGCONT);
        pid_ = 0;
    }

  private:
    // The process state letter from /proc: 'T' once it has stopped.
    char state() const {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid_));
        if (!stat.open(QIODevice::ReadOnly)) return 0;
        const QByteArray line = stat.readAll();
        const int close = line.lastIndexOf(')');
        return close >= 0 && close + 2 < line.size() ? line.at(close + 2) : 0;
    }
    qint64 pid_;
    bool stopped_ = false;
};
