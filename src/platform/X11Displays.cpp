#include "platform/X11Displays.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>

#include <xcb/randr.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <sys/uio.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// xcb replies are malloc'ed; this frees them.
template <typename T>
struct Reply {
    T* data = nullptr;
    explicit Reply(T* reply) : data(reply) {}
    ~Reply() { std::free(data); }
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    T* operator->() const { return data; }
    explicit operator bool() const { return data != nullptr; }
};

// What one RandR monitor is made of.
struct Monitor {
    xcb_atom_t name = 0;
    QString title;
    bool primary = false;
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<xcb_randr_output_t> outputs;
    std::vector<xcb_randr_crtc_t> crtcs;
    bool builtIn = false;
    std::vector<uint8_t> info;  // the monitor's wire form, for setting it again
};

QString atomName(xcb_connection_t* connection, xcb_atom_t atom) {
    Reply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr));
    if (!reply) return {};
    return QString::fromUtf8(xcb_get_atom_name_name(reply.data), xcb_get_atom_name_name_length(reply.data));
}

// Laptop panels sit on these connectors.
bool isPanelConnector(const QString& output) {
    return output.startsWith("eDP") || output.startsWith("LVDS") || output.startsWith("DSI");
}

std::vector<Monitor> readMonitors(xcb_connection_t* connection, xcb_window_t root) {
    std::vector<Monitor> monitors;
    Reply<xcb_randr_get_monitors_reply_t> reply(
        xcb_randr_get_monitors_reply(connection, xcb_randr_get_monitors(connection, root, 1), nullptr));
    if (!reply) return monitors;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.data); it.rem; xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t* info = it.data;
        Monitor monitor;
        monitor.name = info->name;
        monitor.primary = info->primary;
        monitor.x = info->x;
        monitor.y = info->y;
        monitor.width = info->width;
        monitor.height = info->height;
        const auto* bytes = reinterpret_cast<const uint8_t*>(info);
        monitor.info.assign(bytes, bytes + xcb_randr_monitor_info_sizeof(info));
        const xcb_randr_output_t* outputs = xcb_randr_monitor_info_outputs(info);
        for (int i = 0; i < xcb_randr_monitor_info_outputs_length(info); ++i) {
            monitor.outputs.push_back(outputs[i]);
            Reply<xcb_randr_get_output_info_reply_t> output(xcb_randr_get_output_info_reply(
                connection, xcb_randr_get_output_info(connection, outputs[i], XCB_CURRENT_TIME), nullptr));
            if (!output) continue;
            if (output->crtc) monitor.crtcs.push_back(output->crtc);
            const QString connector =
                QString::fromUtf8(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(output.data)),
                                  xcb_randr_get_output_info_name_length(output.data));
            if (isPanelConnector(connector)) monitor.builtIn = true;
        }
        monitors.push_back(std::move(monitor));
    }
    for (Monitor& monitor : monitors) monitor.title = atomName(connection, monitor.name);
    return monitors;
}

// RRSetMonitor, sent by hand: libxcb 1.15's generated request is malformed
// (the server takes it without an error and sets nothing). Returns the X
// error code, 0 on success.
int setMonitor(xcb_connection_t* connection, xcb_window_t root, const std::vector<uint8_t>& info) {
    std::vector<uint8_t> request(8, 0);  // the header, which xcb fills in, and the window
    std::memcpy(request.data() + 4, &root, sizeof root);
    request.insert(request.end(), info.begin(), info.end());
    iovec parts[4] = {};
    parts[2].iov_base = request.data();
    parts[2].iov_len = request.size();
    xcb_protocol_request_t kind = {2, &xcb_randr_id, XCB_RANDR_SET_MONITOR, 1};
    const xcb_void_cookie_t cookie{xcb_send_request(connection, XCB_REQUEST_CHECKED, parts + 2, &kind)};
    xcb_generic_error_t* error = xcb_request_check(connection, cookie);
    const int code = error ? error->error_code : 0;
    std::free(error);
    return code;
}

bool shareCrtc(const Monitor& a, const Monitor& b) {
    return std::any_of(a.crtcs.begin(), a.crtcs.end(), [&](xcb_randr_crtc_t crtc) {
        return std::find(b.crtcs.begin(), b.crtcs.end(), crtc) != b.crtcs.end();
    });
}

bool mirrors(const Monitor& a, const Monitor& b) {
    return shareCrtc(a, b) || (a.x == b.x && a.y == b.y);
}

int errorCode(xcb_generic_error_t* error) {
    const int code = error ? error->error_code : 0;
    std::free(error);
    return code;
}

// Moves one CRTC to (x, y), keeping its mode, rotation and outputs, or with
// `outputs` in place of its own. Returns an X error code, or a RandR status, 0 on success.
int placeCrtc(xcb_connection_t* connection, xcb_randr_crtc_t crtc, xcb_timestamp_t config, int x, int y,
              const xcb_randr_get_crtc_info_reply_t* current, const std::vector<xcb_randr_output_t>& outputs) {
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_randr_set_crtc_config_reply_t> reply(xcb_randr_set_crtc_config_reply(
        connection,
        xcb_randr_set_crtc_config(connection, crtc, XCB_CURRENT_TIME, config, int16_t(x), int16_t(y),
                                  outputs.empty() ? XCB_NONE : current->mode, current->rotation,
                                  uint32_t(outputs.size()), outputs.data()),
        &error));
    if (error) return errorCode(error);
    if (!reply) return -1;
    return reply->status;
}

}  // namespace

X11Displays::X11Displays(QObject* parent) : Displays(parent) {
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_)) return;
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber && roots.rem; ++i) xcb_screen_next(&roots);
    if (!roots.rem) return;
    root_ = roots.data->root;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_randr_id);
    if (!extension || !extension->present) return;
    Reply<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(connection_, xcb_randr_query_version(connection_, 1, 5), nullptr));
    if (!version || (version->major_version == 1 && version->minor_version < 5)) return;
    randr_ = true;
    firstEvent_ = extension->first_event;
    xcb_randr_select_input(connection_, root_,
                           XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                               XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE | XCB_RANDR_NOTIFY_MASK_RESOURCE_CHANGE);
    // Monitors set by hand come and go with only a new configuration of the root window.
    const uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &structure);
    xcb_flush(connection_);
    events_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
    connect(events_.get(), &QSocketNotifier::activated, this, &X11Displays::drainEvents);
}

X11Displays::~X11Displays() {
    events_.reset();
    if (connection_) xcb_disconnect(connection_);
}

// Replies are read from the same socket as events, so a request can leave
// events queued inside xcb where the socket notifier never sees them: every
// round trip ends here too.
void X11Displays::drainEvents() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        const int type = event->response_type & 0x7f;
        std::free(event);
        const bool change = type == XCB_CONFIGURE_NOTIFY || type == firstEvent_ + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
                            type == firstEvent_ + XCB_RANDR_NOTIFY;
        if (!change) continue;
        // X reports a change once it is made; there is no begin phase to skip.
        QMetaObject::invokeMethod(this, &Displays::topologyChanged, Qt::QueuedConnection);
    }
}

DisplayLayout X11Displays::read(const QHash<quint32, QString>& names) {
    if (!randr_) return readScreens(names);
    const std::vector<Monitor> monitors = readMonitors(connection_, root_);
    DisplayLayout layout;
    // The main display: the primary monitor, else the first.
    const auto primary = std::find_if(monitors.begin(), monitors.end(), [](const Monitor& m) { return m.primary; });
    layout.main = primary != monitors.end() ? primary->name : (monitors.empty() ? 0 : monitors.front().name);
    for (size_t i = 0; i < monitors.size(); ++i) {
        const Monitor& monitor = monitors[i];
        ProjectorDisplay display;
        display.id = monitor.name;
        display.identity = monitor.title;
        display.builtIn = monitor.builtIn;
        // A mirror set is led by the main display when it is in the set, else by its first member.
        std::vector<const Monitor*> set;
        for (const Monitor& other : monitors)
            if (&other == &monitor || mirrors(monitor, other)) set.push_back(&other);
        display.mirrored = set.size() > 1;
        if (display.mirrored) {
            const auto lead =
                std::find_if(set.begin(), set.end(), [&](const Monitor* m) { return m->name == layout.main; });
            const Monitor* leader = lead != set.end() ? *lead : set.front();
            display.leader = leader == &monitor ? 0 : leader->name;
        }
        display.name = names.value(display.id, fallbackDisplayName(int(i)));
        layout.displays << display;
    }
    drainEvents();
    return layout;
}

DisplayLayout X11Displays::readScreens(const QHash<quint32, QString>& names) const {
    DisplayLayout layout;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        ProjectorDisplay display;
        display.id = *displayID(screens[i]);
        display.identity = screens[i]->name();
        display.name = names.value(display.id, fallbackDisplayName(i));
        layout.displays << display;
    }
    if (const QScreen* primary = QGuiApplication::primaryScreen()) layout.main = *displayID(primary);
    return layout;
}

std::optional<quint32> X11Displays::displayID(const QScreen* screen) const {
    if (!screen) return std::nullopt;
    const QByteArray name = screen->name().toUtf8();
    if (!randr_) return quint32(qHash(name));
    // A RandR monitor is named by an atom, and Qt names the screen after it.
    Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 1, uint16_t(name.size()), name.constData()), nullptr));
    if (!atom || atom->atom == XCB_NONE) return std::nullopt;
    return atom->atom;
}

DetachResult X11Displays::detach(quint32 member) {
    using Stage = DetachResult::Stage;
    if (!randr_) return {Stage::notBegun, 0};
    // No server grab: while one is held, the window system's own connection in
    // this process cannot be answered, and Qt may ask it something at any time.
    const auto finish = [&](DetachResult result) {
        xcb_flush(connection_);
        drainEvents();
        // The server may fold a change made by this very connection into
        // others, or tell it only later: a change made here is told at once.
        if (result.stage == DetachResult::Stage::done)
            QMetaObject::invokeMethod(this, &Displays::topologyChanged, Qt::QueuedConnection);
        return result;
    };
    const std::vector<Monitor> monitors = readMonitors(connection_, root_);
    Reply<xcb_randr_get_screen_resources_current_reply_t> resources(xcb_randr_get_screen_resources_current_reply(
        connection_, xcb_randr_get_screen_resources_current(connection_, root_), nullptr));
    const auto target =
        std::find_if(monitors.begin(), monitors.end(), [&](const Monitor& m) { return m.name == member; });
    const auto primary = std::find_if(monitors.begin(), monitors.end(), [](const Monitor& m) { return m.primary; });
    const Monitor* main = primary != monitors.end() ? &*primary : (monitors.empty() ? nullptr : &monitors.front());
    if (!resources || target == monitors.end() || !main || main == &*target) return finish({Stage::notBegun, 0});
    const int x = main->x + main->width;
    const int y = main->y;

    if (target->outputs.empty()) {
        // A monitor of its own making (no outputs): set its rectangle again,
        // further right. The server replaces no monitor in place, so it goes first.
        std::vector<uint8_t> info = target->info;
        auto* moved = reinterpret_cast<xcb_randr_monitor_info_t*>(info.data());
        moved->x = int16_t(x);
        moved->y = int16_t(y);
        moved->primary = 0;
        const int removed = errorCode(
            xcb_request_check(connection_, xcb_randr_delete_monitor_checked(connection_, root_, target->name)));
        if (removed) return finish({Stage::notUnmirrored, removed});
        if (const int code = setMonitor(connection_, root_, info)) {
            setMonitor(connection_, root_, target->info);  // back where it was rather than lost
            return finish({Stage::notCompleted, code});
        }
        return finish({Stage::done, 0});
    }

    // The screen must be large enough for the moved display before it moves.
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, root_), nullptr));
    if (!geometry) return finish({Stage::notBegun, 0});
    const int width = std::max(int(geometry->width), x + target->width);
    const int height = std::max(int(geometry->height), y + target->height);
    if (width != geometry->width || height != geometry->height) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const int mmWidth =
            screen->width_in_pixels ? screen->width_in_millimeters * width / screen->width_in_pixels : 0;
        const int mmHeight =
            screen->height_in_pixels ? screen->height_in_millimeters * height / screen->height_in_pixels : 0;
        const int code = errorCode(xcb_request_check(
            connection_, xcb_randr_set_screen_size_checked(connection_, root_, uint16_t(width), uint16_t(height),
                                                           uint32_t(mmWidth), uint32_t(mmHeight))));
        if (code) return finish({Stage::notUnmirrored, code});
    }

    const xcb_timestamp_t config = resources->config_timestamp;
    const xcb_randr_crtc_t* crtcs = xcb_randr_get_screen_resources_current_crtcs(resources.data);
    const int crtcCount = xcb_randr_get_screen_resources_current_crtcs_length(resources.data);
    for (const xcb_randr_crtc_t crtc : target->crtcs) {
        Reply<xcb_randr_get_crtc_info_reply_t> info(
            xcb_randr_get_crtc_info_reply(connection_, xcb_randr_get_crtc_info(connection_, crtc, config), nullptr));
        if (!info) return finish({Stage::notUnmirrored, 0});
        const xcb_randr_output_t* outputs = xcb_randr_get_crtc_info_outputs(info.data);
        std::vector<xcb_randr_output_t> ours, others;
        for (int i = 0; i < xcb_randr_get_crtc_info_outputs_length(info.data); ++i) {
            const bool mine =
                std::find(target->outputs.begin(), target->outputs.end(), outputs[i]) != target->outputs.end();
            (mine ? ours : others).push_back(outputs[i]);
        }
        if (others.empty()) {
            // Only the origin is shared: move the CRTC.
            if (const int code = placeCrtc(connection_, crtc, config, x, y, info.data, ours))
                return finish({Stage::notUnmirrored, code});
            continue;
        }
        // The CRTC also drives another display: give ours a free CRTC of their own.
        xcb_randr_crtc_t spare = XCB_NONE;
        for (int i = 0; i < crtcCount && spare == XCB_NONE; ++i) {
            Reply<xcb_randr_get_crtc_info_reply_t> candidate(xcb_randr_get_crtc_info_reply(
                connection_, xcb_randr_get_crtc_info(connection_, crtcs[i], config), nullptr));
            if (candidate && xcb_randr_get_crtc_info_outputs_length(candidate.data) == 0) spare = crtcs[i];
        }
        if (spare == XCB_NONE) return finish({Stage::notUnmirrored, 0});
        if (const int code = placeCrtc(connection_, crtc, config, info->x, info->y, info.data, others))
            return finish({Stage::notUnmirrored, code});
        if (const int code = placeCrtc(connection_, spare, config, x, y, info.data, ours))
            return finish({Stage::notCompleted, code});
    }
    return finish({Stage::done, 0});
}
