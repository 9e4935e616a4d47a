/*
 * Carries RandR requests over xcb and blocks until the server has answered, so a refusal is known
 * before the caller's next step. A read without a reply gives nothing or an empty list, while a
 * change gives 0 or a nonzero code. What a reply holds is copied into vectors and strings before
 * XcbReply frees it. The config timestamp from resources() is passed back through crtc() and
 * setCrtc(), which ties those calls to the configuration that was read.
 */
#include "platform/XcbRandR.h"

#include "platform/XcbReply.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <sys/uio.h>

#include <cstdlib>
#include <cstring>

namespace {

// Takes ownership of the error and frees it, so callers must not touch it afterwards. Null means
// the request went through and gives 0.
int errorCode(xcb_generic_error_t* error) {
    const int code = error ? error->error_code : 0;
    std::free(error);
    return code;
}

QString atomName(xcb_connection_t* connection, xcb_atom_t atom) {
    XcbReply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr));
    if (!reply) return {};
    // The name in the reply has no terminating zero, so its length must be passed along.
    return QString::fromUtf8(xcb_get_atom_name_name(reply.data), xcb_get_atom_name_name_length(reply.data));
}

}  // namespace

XcbRandR::XcbRandR(xcb_connection_t* connection, quint32 root) : connection_(connection), root_(root) {}

std::vector<RandR::Monitor> XcbRandR::monitors() {
    std::vector<Monitor> monitors;
    // The final 1 asks for active monitors only.
    XcbReply<xcb_randr_get_monitors_reply_t> reply(
        xcb_randr_get_monitors_reply(connection_, xcb_randr_get_monitors(connection_, root_, 1), nullptr));
    if (!reply) return monitors;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.data); it.rem; xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t* info = it.data;
        Monitor monitor;
        monitor.name = info->name;
        monitor.primary = info->primary;
        monitor.automatic = info->automatic;
        // QRect::right() is x + width - 1: a monitor at 0 that is 1920 wide ends at 1919, which is
        // why detachOnRandR adds 1 to place its neighbour.
        monitor.rect = QRect(info->x, info->y, info->width, info->height);
        monitor.millimetres = QSize(int(info->width_in_millimeters), int(info->height_in_millimeters));
        const xcb_randr_output_t* outputs = xcb_randr_monitor_info_outputs(info);
        monitor.outputs.assign(outputs, outputs + xcb_randr_monitor_info_outputs_length(info));
        monitors.push_back(std::move(monitor));
    }
    // Each title costs a round trip of its own. A monitor whose atom name cannot be read stays in
    // the list with an empty title.
    for (Monitor& monitor : monitors) monitor.title = atomName(connection_, monitor.name);
    return monitors;
}

std::optional<RandR::Output> XcbRandR::output(quint32 id) {
    XcbReply<xcb_randr_get_output_info_reply_t> reply(xcb_randr_get_output_info_reply(
        connection_, xcb_randr_get_output_info(connection_, id, XCB_CURRENT_TIME), nullptr));
    if (!reply) return std::nullopt;
    Output output;
    output.crtc = reply->crtc;
    const xcb_randr_crtc_t* crtcs = xcb_randr_get_output_info_crtcs(reply.data);
    // These are the CRTCs able to drive the output, not those driving it now; freeCrtc picks a
    // spare from them.
    output.possibleCrtcs.assign(crtcs, crtcs + xcb_randr_get_output_info_crtcs_length(reply.data));
    output.connector = QString::fromUtf8(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(reply.data)),
                                         xcb_randr_get_output_info_name_length(reply.data));
    return output;
}

std::optional<RandR::Resources> XcbRandR::resources() {
    // The "current" request returns what the server already knows, without probing the hardware
    // for changes, which can be slow.
    XcbReply<xcb_randr_get_screen_resources_current_reply_t> reply(xcb_randr_get_screen_resources_current_reply(
        connection_, xcb_randr_get_screen_resources_current(connection_, root_), nullptr));
    if (!reply) return std::nullopt;
    const xcb_randr_crtc_t* crtcs = xcb_randr_get_screen_resources_current_crtcs(reply.data);
    return Resources{reply->config_timestamp,
                     {crtcs, crtcs + xcb_randr_get_screen_resources_current_crtcs_length(reply.data)}};
}

std::optional<RandR::Crtc> XcbRandR::crtc(quint32 id, quint32 configTimestamp) {
    XcbReply<xcb_randr_get_crtc_info_reply_t> reply(
        xcb_randr_get_crtc_info_reply(connection_, xcb_randr_get_crtc_info(connection_, id, configTimestamp), nullptr));
    if (!reply) return std::nullopt;
    const xcb_randr_output_t* outputs = xcb_randr_get_crtc_info_outputs(reply.data);
    // A CRTC that is off comes back with no outputs, which is how freeCrtc recognises a free one.
    return Crtc{QRect(reply->x, reply->y, reply->width, reply->height),
                reply->mode,
                reply->rotation,
                {outputs, outputs + xcb_randr_get_crtc_info_outputs_length(reply.data)}};
}

std::optional<QSize> XcbRandR::screenSize() {
    // The root window's geometry follows every resize, whereas the size in the connection setup
    // stays as it was on connecting.
    XcbReply<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, root_), nullptr));
    if (!reply) return std::nullopt;
    return QSize(reply->width, reply->height);
}

int XcbRandR::setScreenSize(QSize pixels) {
    // The physical size keeps the screen's density.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    // Pixels and millimetres both date from connecting, so their ratio holds after a resize: 508
    // mm for 1920 pixels makes 3840 pixels 1016 mm. Multiplying first matters, as 508 / 1920 alone
    // would round to 0.
    const int mmWidth =
        screen->width_in_pixels ? screen->width_in_millimeters * pixels.width() / screen->width_in_pixels : 0;
    const int mmHeight =
        screen->height_in_pixels ? screen->height_in_millimeters * pixels.height() / screen->height_in_pixels : 0;
    // This request has no reply, so the checked form and xcb_request_check are what wait for the
    // server and fetch a possible error.
    return errorCode(xcb_request_check(
        connection_,
        xcb_randr_set_screen_size_checked(connection_, root_, uint16_t(pixels.width()), uint16_t(pixels.height()),
                                          uint32_t(mmWidth), uint32_t(mmHeight))));
}

int XcbRandR::setCrtc(quint32 id, quint32 configTimestamp, QPoint at, quint32 mode, quint16 rotation,
                      const std::vector<quint32>& outputs) {
    xcb_generic_error_t* error = nullptr;
    // Without outputs the mode must be none as well, or the server refuses the request; so an
    // empty list turns the CRTC off whatever mode was passed.
    XcbReply<xcb_randr_set_crtc_config_reply_t> reply(xcb_randr_set_crtc_config_reply(
        connection_,
        xcb_randr_set_crtc_config(connection_, id, XCB_CURRENT_TIME, configTimestamp, int16_t(at.x()), int16_t(at.y()),
                                  outputs.empty() ? XCB_NONE : mode, rotation, uint32_t(outputs.size()),
                                  outputs.data()),
        &error));
    // An X error comes instead of a reply, so it is looked at first. Neither one means the
    // connection failed, and -1 keeps that from passing as success.
    if (error) return errorCode(error);
    if (!reply) return -1;
    // A reply can still be a refusal, for instance over an outdated config timestamp; status 0
    // means the change was made.
    return reply->status;
}

int XcbRandR::deleteMonitor(quint32 name) {
    return errorCode(xcb_request_check(connection_, xcb_randr_delete_monitor_checked(connection_, root_, name)));
}

// RRSetMonitor, sent by hand: libxcb 1.15's generated request is malformed
// (the server takes it without an error and sets nothing).
int XcbRandR::setMonitor(const Monitor& monitor) {
    // This struct has the layout of the request's fixed part, so its bytes are sent as they are.
    // The title stays behind, since the atom already names the monitor.
    xcb_randr_monitor_info_t info{};
    info.name = monitor.name;
    info.primary = monitor.primary;
    info.automatic = monitor.automatic;
    // Must equal the number of output ids appended below, as the server reads that many.
    info.nOutput = uint16_t(monitor.outputs.size());
    info.x = int16_t(monitor.rect.x());
    info.y = int16_t(monitor.rect.y());
    info.width = uint16_t(monitor.rect.width());
    info.height = uint16_t(monitor.rect.height());
    info.width_in_millimeters = uint32_t(monitor.millimetres.width());
    info.height_in_millimeters = uint32_t(monitor.millimetres.height());
    std::vector<uint8_t> request(8, 0);  // the header, which xcb fills in, and the window
    std::memcpy(request.data() + 4, &root_, sizeof root_);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&info);
    request.insert(request.end(), bytes, bytes + sizeof info);
    const auto* outputs = reinterpret_cast<const uint8_t*>(monitor.outputs.data());
    // The ids follow directly. With two outputs the request is 8 + 24 + 8 = 40 bytes, a multiple
    // of four as X requires, so it needs no padding.
    request.insert(request.end(), outputs, outputs + monitor.outputs.size() * sizeof(quint32));
    // xcb_send_request may use the two entries before the one it is given, so the data starts at
    // index 2.
    iovec parts[4] = {};
    parts[2].iov_base = request.data();
    parts[2].iov_len = request.size();
    // The 2 counts the request and the empty entry after it; the closing 1 marks a request without
    // a reply, as xcb_request_check expects.
    xcb_protocol_request_t kind = {2, &xcb_randr_id, XCB_RANDR_SET_MONITOR, 1};
    const xcb_void_cookie_t cookie{xcb_send_request(connection_, XCB_REQUEST_CHECKED, parts + 2, &kind)};
    return errorCode(xcb_request_check(connection_, cookie));
}
