#pragma once

#include "controller/SlideDecks.h"
#include "controller/WebPages.h"
#include "slides/SlideConversions.h"

// What the composition root hands the controller for the web pages and slide
// playback until those subsystems come: each refuses its material with a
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

// Decks are converted for real (and so get their covers); opening one for
// playback is refused until slide playback comes.
class StandInSlideDecks final : public SlideDecks {
  public:
    explicit StandInSlideDecks(SlideTools tools) : conversions_(std::move(tools)) {}
    QFuture<PreparedSlides> convert(const QUrl& deck) override { return conversions_.prepare(deck); }
    QFuture<std::shared_ptr<SlidePlayback>> open(const PreparedSlides& slides) override;

  private:
    SlideConversions conversions_;
};
