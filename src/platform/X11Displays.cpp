#include "platform/X11Displays.h"

#include "platform/RandRLayout.h"
#include "platform/XcbRandR.h"
#include "platform/XcbReply.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdlib>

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
    XcbReply<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(connection_, xcb_randr_query_version(connection_, 1, 5), nullptr));
    if (!version || (version->major_version == 1 && version->minor_version < 5)) return;
    randr_ = std::make_unique<XcbRandR>(connection_, root_);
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
    const DisplayLayout layout = readRandRLayout(*randr_, names);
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
    XcbReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 1, uint16_t(name.size()), name.constData()), nullptr));
    if (!atom || atom->atom == XCB_NONE) return std::nullopt;
    return atom->atom;
}

DetachResult X11Displays::detach(quint32 member) {
    if (!randr_) return {DetachResult::Stage::notBegun, 0};
    // No server grab: while one is held, the window system's own connection in
    // this process cannot be answered, and Qt may ask it something at any time.
    const DetachResult result = detachOnRandR(*randr_, member);
    xcb_flush(connection_);
    drainEvents();
    // The server may fold a change made by this very connection into
    // others, or tell it only later: a change made here is told at once.
    if (result.stage == DetachResult::Stage::done)
        QMetaObject::invokeMethod(this, &Displays::topologyChanged, Qt::QueuedConnection);
    return result;
}
