#pragma once

#include "controller/PhoneRemote.h"
#include "controller/SlideDecks.h"

// What the composition root hands the controller for the slide decks and the
// phone remote until those subsystems come: each refuses its material with a
// sentence for the operator and holds no state.

class StandInSlideDecks final : public SlideDecks {
  public:
    QFuture<PreparedSlides> convert(const QUrl& deck) override;
    QFuture<std::shared_ptr<SlidePlayback>> open(const PreparedSlides& slides) override;
};

class StandInPhoneRemote final : public PhoneRemote {
  public:
    void stop(const QString&) override {}
    void revokeWeb() override {}
    bool hasWebSession() const override { return false; }
};
