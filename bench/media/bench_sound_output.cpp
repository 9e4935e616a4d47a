// How soon a change of the default sound output is told, against the
// session's PulseAudio with its null sinks main_out and hdmi_out: from the
// start of `pactl set-default-sink` to the listener's call on the GUI thread,
// beside what pactl itself takes. Medians of several switches, in ms.

#include "BenchFigures.h"
#include "media/DefaultAudioOutput.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>

namespace {

constexpr int runs = 15;

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SystemClock clock;
    int told = 0;
    QElapsedTimer sinceStart;
    std::vector<double> toTold, pactlAlone;
    DefaultAudioOutput output(clock, [&] {
        ++told;
        toTold.push_back(sinceStart.nsecsElapsed() / 1e6);
    });
    for (int i = 0; i < runs; ++i) {
        const int before = told;
        QProcess pactl;
        sinceStart.start();
        pactl.start("pactl", {"set-default-sink", i % 2 ? "main_out" : "hdmi_out"});
        pactl.waitForFinished();
        pactlAlone.push_back(sinceStart.nsecsElapsed() / 1e6);
        if (!waitFor([&] { return told > before; }, 5000)) {
            std::printf("switch %d was never told\n", i);
            return 1;
        }
    }
    QProcess::execute("pactl", {"set-default-sink", "main_out"});
    std::printf("%-46s median %8.2f ms\n", "pactl set-default-sink, start to exit", median(pactlAlone));
    std::printf("%-46s median %8.2f ms\n", "pactl start to the listener's call", median(toTold));
    return 0;
}
