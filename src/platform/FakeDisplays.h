#pragma once

#include "platform/Displays.h"

#include <QList>

// Displays for tests: a layout set by hand (mirror sets no test machine can
// show), a scripted detach result, and a record of what was detached.
class FakeDisplays final : public Displays {
  public:
    DisplayLayout read(const QHash<quint32, QString>&) override { return layout; }
    DetachResult detach(quint32 member) override {
        detached << member;
        return detachResult;
    }
    std::optional<quint32> displayID(const QScreen*) const override { return std::nullopt; }

    DisplayLayout layout;
    DetachResult detachResult;
    QList<quint32> detached;
};
