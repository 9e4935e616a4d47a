#pragma once

#include "controller/SoundOutputs.h"

#include <memory>

class Clock;
class DefaultAudioOutput;
class SoundProbe;

// The sound output of this machine: the default-output listener and the
// silent device check of the output subsystem.
class SystemSoundOutputs final : public SoundOutputs {
  public:
    explicit SystemSoundOutputs(Clock& clock);
    ~SystemSoundOutputs() override;

    std::optional<SoundRoute> current() const override;
    void listen(std::function<void()> changed) override;
    void watch(const std::optional<QAudioDevice>& device) override;
    QFuture<bool> ready(const QAudioDevice& device) override;

  private:
    Clock& clock_;
    std::unique_ptr<DefaultAudioOutput> listener_;
    std::unique_ptr<SoundProbe> probe_;
};
