#pragma once

#include "base/ShowError.h"

#include <QException>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

// How an awaited future ended: a value, or the sentence of its failure, or
// neither when it was cancelled.
template <typename T>
struct Outcome {
    std::optional<T> value;
    std::optional<QString> error;
};

// The sentence a failed asynchronous step reports: a ShowError's own, else
// the error's description.
QString failureText(std::exception_ptr error);

// Calls `done` on `context`'s thread once `future` has finished, never inside
// this call; nothing happens when `context` is gone by then.
template <typename T>
void await(QFuture<T> future, QObject* context, std::function<void(Outcome<T>)> done) {
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        Outcome<T> outcome;
        QFuture<T> finished = watcher->future();
        try {
            if (finished.resultCount() > 0)
                outcome.value = finished.result();
            else
                finished.waitForFinished();  // rethrows the failure, if there was one
        } catch (...) {
            outcome.error = failureText(std::current_exception());
        }
        done(std::move(outcome));
    });
    watcher->setFuture(future);
}
