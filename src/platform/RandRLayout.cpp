#include "platform/RandRLayout.h"

#include <algorithm>

namespace {

// One RandR monitor with the CRTCs that drive it.
struct Monitor {
    RandR::Monitor randr;
    std::vector<quint32> crtcs;
    bool builtIn = false;
};

// Laptop panels sit on these connectors.
bool isPanelConnector(const QString& output) {
    return output.startsWith("eDP") || output.startsWith("LVDS") || output.startsWith("DSI");
}

std::vector<Monitor> readMonitors(RandR& randr) {
    std::vector<Monitor> monitors;
    for (RandR::Monitor& read : randr.monitors()) {
        Monitor monitor{std::move(read), {}, false};
        for (const quint32 id : monitor.randr.outputs) {
            const std::optional<RandR::Output> output = randr.output(id);
            if (!output) continue;
            if (output->crtc) monitor.crtcs.push_back(output->crtc);
            if (isPanelConnector(output->connector)) monitor.builtIn = true;
        }
        monitors.push_back(std::move(monitor));
    }
    return monitors;
}

bool shareCrtc(const Monitor& a, const Monitor& b) {
    return std::any_of(a.crtcs.begin(), a.crtcs.end(),
                       [&](quint32 crtc) { return std::find(b.crtcs.begin(), b.crtcs.end(), crtc) != b.crtcs.end(); });
}

bool mirrors(const Monitor& a, const Monitor& b) {
    return shareCrtc(a, b) || a.randr.rect.topLeft() == b.randr.rect.topLeft();
}

// The main display: the primary monitor, else the first.
const Monitor* mainMonitor(const std::vector<Monitor>& monitors) {
    const auto primary =
        std::find_if(monitors.begin(), monitors.end(), [](const Monitor& m) { return m.randr.primary; });
    if (primary != monitors.end()) return &*primary;
    return monitors.empty() ? nullptr : &monitors.front();
}

bool contains(const std::vector<quint32>& ids, quint32 id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// One CRTC of the member as it is and as it is to be.
struct Move {
    quint32 crtc = 0;
    RandR::Crtc before;
    std::vector<quint32> ours, others;  // the member's outputs on it, and another display's
    quint32 spare = 0;                  // the free CRTC that takes ours when others stay
};

// A free CRTC that every output of `outputs` can be driven by, not yet taken.
quint32 freeCrtc(RandR& randr, const RandR::Resources& resources, const std::vector<quint32>& outputs,
                 const std::vector<quint32>& taken) {
    for (const quint32 crtc : resources.crtcs) {
        if (contains(taken, crtc)) continue;
        const std::optional<RandR::Crtc> info = randr.crtc(crtc, resources.configTimestamp);
        if (!info || !info->outputs.empty()) continue;
        const bool drives = std::all_of(outputs.begin(), outputs.end(), [&](quint32 id) {
            const std::optional<RandR::Output> output = randr.output(id);
            return output && contains(output->possibleCrtcs, crtc);
        });
        if (drives) return crtc;
    }
    return 0;
}

}  // namespace

DisplayLayout readRandRLayout(RandR& randr, const QHash<quint32, QString>& names) {
    const std::vector<Monitor> monitors = readMonitors(randr);
    DisplayLayout layout;
    const Monitor* main = mainMonitor(monitors);
    layout.main = main ? main->randr.name : 0;
    for (size_t i = 0; i < monitors.size(); ++i) {
        const Monitor& monitor = monitors[i];
        ProjectorDisplay display;
        display.id = monitor.randr.name;
        display.identity = monitor.randr.title;
        display.builtIn = monitor.builtIn;
        // A mirror set is led by the main display when it is in the set, else by its first member.
        std::vector<const Monitor*> set;
        for (const Monitor& other : monitors)
            if (&other == &monitor || mirrors(monitor, other)) set.push_back(&other);
        display.mirrored = set.size() > 1;
        if (display.mirrored) {
            const auto lead =
                std::find_if(set.begin(), set.end(), [&](const Monitor* m) { return m->randr.name == layout.main; });
            const Monitor* leader = lead != set.end() ? *lead : set.front();
            display.leader = leader == &monitor ? 0 : leader->randr.name;
        }
        display.name = names.value(display.id, fallbackDisplayName(int(i)));
        layout.displays << display;
    }
    return layout;
}

DetachResult detachOnRandR(RandR& randr, quint32 member) {
    using Stage = DetachResult::Stage;
    const std::vector<Monitor> monitors = readMonitors(randr);
    const std::optional<RandR::Resources> resources = randr.resources();
    const auto target =
        std::find_if(monitors.begin(), monitors.end(), [&](const Monitor& m) { return m.randr.name == member; });
    const Monitor* main = mainMonitor(monitors);
    if (!resources || target == monitors.end() || !main || main == &*target) return {Stage::notBegun, 0};
    const QPoint to(main->randr.rect.right() + 1, main->randr.rect.top());

    if (target->randr.outputs.empty()) {
        // A monitor of its own making (no outputs): set its rectangle again,
        // further right. The server replaces no monitor in place, so it goes first.
        RandR::Monitor moved = target->randr;
        moved.rect.moveTopLeft(to);
        moved.primary = false;
        if (const int code = randr.deleteMonitor(target->randr.name)) return {Stage::notUnmirrored, code};
        if (const int code = randr.setMonitor(moved)) {
            randr.setMonitor(target->randr);  // back where it was rather than lost
            return {Stage::notCompleted, code};
        }
        return {Stage::done, 0};
    }

    // Everything is read and every spare CRTC found before the first change.
    const QPoint shift = to - target->randr.rect.topLeft();
    std::vector<Move> moves;
    std::vector<quint32> taken;
    for (const quint32 crtc : target->crtcs) {
        std::optional<RandR::Crtc> info = randr.crtc(crtc, resources->configTimestamp);
        if (!info) return {Stage::notBegun, 0};
        Move move{crtc, *info, {}, {}, 0};
        for (const quint32 output : info->outputs)
            (contains(target->randr.outputs, output) ? move.ours : move.others).push_back(output);
        if (!move.others.empty()) {
            // The CRTC also drives another display: ours get a free CRTC of their own.
            move.spare = freeCrtc(randr, *resources, move.ours, taken);
            if (!move.spare) return {Stage::notUnmirrored, 0};
            taken.push_back(move.spare);
        }
        moves.push_back(std::move(move));
    }
    const std::optional<QSize> screen = randr.screenSize();
    if (!screen) return {Stage::notBegun, 0};

    // The screen must be large enough for the moved display before it moves.
    const QSize needed =
        screen->expandedTo(QSize(to.x() + target->randr.rect.width(), to.y() + target->randr.rect.height()));
    // What was changed, to be put back in reverse when a later change is refused.
    std::vector<std::pair<const Move*, bool>> done;  // the move, and whether its spare took our outputs
    bool grown = false;
    const quint32 timestamp = resources->configTimestamp;
    const auto undo = [&](DetachResult result) {
        for (auto it = done.rbegin(); it != done.rend(); ++it) {
            const auto& [move, spareTaken] = *it;
            if (spareTaken) randr.setCrtc(move->spare, timestamp, {}, 0, move->before.rotation, {});
            randr.setCrtc(move->crtc, timestamp, move->before.rect.topLeft(), move->before.mode, move->before.rotation,
                          move->before.outputs);
        }
        if (grown) randr.setScreenSize(*screen);
        return result;
    };
    if (needed != *screen) {
        if (const int code = randr.setScreenSize(needed)) return {Stage::notUnmirrored, code};
        grown = true;
    }
    for (const Move& move : moves) {
        const QPoint at = move.before.rect.topLeft();
        if (!move.spare) {
            // Only the origin is shared: move the CRTC.
            if (const int code =
                    randr.setCrtc(move.crtc, timestamp, at + shift, move.before.mode, move.before.rotation, move.ours))
                return undo({Stage::notUnmirrored, code});
            done.emplace_back(&move, false);
            continue;
        }
        if (const int code =
                randr.setCrtc(move.crtc, timestamp, at, move.before.mode, move.before.rotation, move.others))
            return undo({Stage::notUnmirrored, code});
        done.emplace_back(&move, false);
        if (const int code =
                randr.setCrtc(move.spare, timestamp, at + shift, move.before.mode, move.before.rotation, move.ours))
            return undo({Stage::notCompleted, code});
        done.back().second = true;
    }
    return {Stage::done, 0};
}
