/*
 * Answers the RandR calls from maps that a test fills in, and changes those maps as a server
 * would. A change of the screen or a CRTC first goes through note(), which records it and looks up
 * a scripted refusal, then through the rules, and only then into the state, so a refused request
 * leaves everything as it was. Monitors are worked out from the CRTCs at each query, so they
 * follow such changes. Zero stands for "no CRTC" and must not be used as an id.
 */
#pragma once

#include "platform/RandR.h"

#include <QStringList>

#include <algorithm>
#include <map>

// A RandR server in a few maps, for arrangements no test machine has (two
// outputs on one CRTC, two CRTCs at one origin). It holds its changes to the
// server's rules: CRTCs inside the screen, an output on one CRTC at a time
// and only on one it can be driven by, the current configuration timestamp.
// Each change is written to `requests` as text, and any one of them can be
// scripted to be refused with a code.
class ScriptedRandR final : public RandR {
  public:
    // A CRTC that is off has no outputs, mode 0 and the origin as its place; setCrtc stores
    // exactly that, so states can be compared.
    struct CrtcState {
        QPoint at;
        quint32 mode = 0;
        std::vector<quint32> outputs;
        bool operator==(const CrtcState&) const = default;
    };
    struct OutputState {
        QString connector;
        // The ids of the CRTCs that can drive this output.
        std::vector<quint32> possible;
    };
    struct MonitorState {
        quint32 name = 0;
        QString title;
        bool primary = false;
        std::vector<quint32> outputs;
    };

    std::map<quint32, QSize> modes;
    std::map<quint32, CrtcState> crtcs;
    std::map<quint32, OutputState> outputs;
    std::vector<MonitorState> monitorList;
    QSize screen;
    quint32 config = 77;
    // The key has to match the recorded text exactly, such as "crtc 5 off" or "screen 1920x1080".
    // An entry is not used up: it refuses each repeat.
    std::map<QString, int> refusals;  // a request's text, and the code it is refused with
    QStringList requests;

    static constexpr int badValue = 2, badMatch = 8, invalidConfigTime = 1;

    std::vector<Monitor> monitors() override {
        std::vector<Monitor> list;
        for (const MonitorState& state : monitorList) {
            // The rectangle starts empty and grows by each CRTC that drives one of the monitor's
            // outputs: 1920x1080 at +0+0 and at +1920+0 give 3840x1080.
            Monitor monitor{state.name, state.title, state.primary, false, {}, {508, 286}, state.outputs};
            for (const auto& [id, crtc] : crtcs)
                if (std::any_of(state.outputs.begin(), state.outputs.end(), [&](quint32 o) { return drives(crtc, o); }))
                    monitor.rect = monitor.rect.united(rectOf(crtc));
            list.push_back(monitor);
        }
        return list;
    }
    std::optional<Output> output(quint32 id) override {
        if (!outputs.count(id)) return std::nullopt;
        return Output{crtcOf(id), outputs.at(id).possible, outputs.at(id).connector};
    }
    std::optional<Resources> resources() override {
        Resources resources{config, {}};
        for (const auto& [id, crtc] : crtcs) resources.crtcs.push_back(id);
        return resources;
    }
    std::optional<Crtc> crtc(quint32 id, quint32) override {
        if (!crtcs.count(id)) return std::nullopt;
        const CrtcState& state = crtcs.at(id);
        return Crtc{rectOf(state), state.mode, 1, state.outputs};
    }
    std::optional<QSize> screenSize() override { return screen; }

    int setScreenSize(QSize pixels) override {
        if (const int refused = note(QStringLiteral("screen %1x%2").arg(pixels.width()).arg(pixels.height())))
            return refused;
        // A CRTC in use has to fit the new size, so it must be moved or turned off before the
        // screen shrinks. One of 1920x1080 at +1920+0 refuses a screen of 1920x1080.
        for (const auto& [id, crtc] : crtcs)
            if (!crtc.outputs.empty() && !QRect(QPoint(), pixels).contains(rectOf(crtc))) return badMatch;
        screen = pixels;
        return 0;
    }
    int setCrtc(quint32 id, quint32 timestamp, QPoint at, quint32 mode, quint16,
                const std::vector<quint32>& wanted) override {
        QStringList names;
        // An output that is not in the map throws here, before the request is recorded.
        for (const quint32 output : wanted) names << outputs.at(output).connector;
        const QString text =
            wanted.empty() ? QStringLiteral("crtc %1 off").arg(id)
                           : QStringLiteral("crtc %1 +%2+%3 %4").arg(id).arg(at.x()).arg(at.y()).arg(names.join(','));
        if (const int refused = note(text)) return refused;
        if (timestamp != config) return invalidConfigTime;
        const CrtcState next{wanted.empty() ? QPoint() : at, wanted.empty() ? 0 : mode, wanted};
        for (const quint32 output : wanted) {
            const std::vector<quint32>& possible = outputs.at(output).possible;
            // Moving an output takes two requests: its old CRTC has to let it go before another
            // can take it. Staying on the same CRTC is allowed.
            const quint32 holder = crtcOf(output);
            if (std::find(possible.begin(), possible.end(), id) == possible.end() || (holder && holder != id))
                return badMatch;
        }
        // A screen that has to grow must do so before a CRTC is placed in the new part.
        if (!wanted.empty() && !QRect(QPoint(), screen).contains(rectOf(next))) return badValue;
        crtcs[id] = next;
        return 0;
    }
    // Monitor requests are only recorded; monitorList stays as the test set it.
    int deleteMonitor(quint32 name) override { return note(QStringLiteral("delete monitor %1").arg(name)); }
    int setMonitor(const Monitor& monitor) override { return note(QStringLiteral("set monitor %1").arg(monitor.name)); }

  private:
    static bool drives(const CrtcState& crtc, quint32 output) {
        return std::find(crtc.outputs.begin(), crtc.outputs.end(), output) != crtc.outputs.end();
    }
    quint32 crtcOf(quint32 output) const {
        for (const auto& [id, crtc] : crtcs)
            if (drives(crtc, output)) return id;
        return 0;
    }
    QRect rectOf(const CrtcState& crtc) const {
        return crtc.outputs.empty() ? QRect() : QRect(crtc.at, modes.at(crtc.mode));
    }
    int note(const QString& text) {
        // Recorded before the refusal is looked up, so refused requests appear in the list too.
        requests << text;
        const auto refusal = refusals.find(text);
        return refusal == refusals.end() ? 0 : refusal->second;
    }
};
