#pragma once

#include "controller/WebPages.h"

// What the composition root hands the controller for the web pages until
// that subsystem comes: it refuses its material with a
// sentence for the operator.

class StandInWebPages final : public WebPages {
  public:
    QObject* page(const Clip&) override { return nullptr; }
    QObject* pageFor(const QUuid&) const override { return nullptr; }
    QObject* guest(const QUuid&) const override { return nullptr; }
    void whenReady(const Clip& clip, std::function<void(std::optional<QString>)> ready) override;
    void cancelWait() override {}
    void resume(const QUuid&, bool) override {}
    void suspend(const std::optional<QUuid>&) override {}
    void drop(const QUuid&) override {}
};

class StandInWebFeed final : public WebFeed {
  public:
    void start(QObject*, int) override {}
    void stop() override {}
};
