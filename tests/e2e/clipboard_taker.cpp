// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the X clipboard stamped with the very time its current owner took it, as a
// second copy made within the same millisecond would, prints "taken" once the server
// has made it the owner, and keeps the clipboard, serving nothing, until it is ended.
//   clipboard_taker
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The next event of `type`, or none when the connection breaks.
Reply<xcb_generic_event_t> waitFor(xcb_connection_t* c, uint8_t type) {
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        if ((event->response_type & 0x7f) == type)
            return {event, &std::free};
        std::free(event);
    }
    return {nullptr, &std::free};
}

} // namespace

int main() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 2;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
    const xcb_atom_t clipboard = internAtom(c, "CLIPBOARD");
    const xcb_atom_t property = internAtom(c, "CLIPBOARD_TAKER");

    // Every owner answers the TIMESTAMP target with the time it took the selection.
    xcb_convert_selection(c, window, clipboard, internAtom(c, "TIMESTAMP"), property,
                          XCB_CURRENT_TIME);
    xcb_flush(c);
    const auto notify = waitFor(c, XCB_SELECTION_NOTIFY);
    if (!notify ||
        reinterpret_cast<xcb_selection_notify_event_t*>(notify.get())->property == XCB_NONE)
        return 3;
    Reply<xcb_get_property_reply_t> time(
        xcb_get_property_reply(c, xcb_get_property(c, 1, window, property, XCB_ATOM_ANY, 0, 1),
                               nullptr),
        &std::free);
    if (!time || xcb_get_property_value_length(time.get()) < 4)
        return 3;
    xcb_timestamp_t taken = 0;
    std::memcpy(&taken, xcb_get_property_value(time.get()), sizeof taken);

    xcb_set_selection_owner(c, window, clipboard, taken);
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr),
        &std::free);
    if (!owner || owner->owner != window)
        return 4;
    std::puts("taken");
    std::fflush(stdout);

    // Refuse every request, so that a reader does not wait for an answer.
    while (const auto request = waitFor(c, XCB_SELECTION_REQUEST)) {
        const auto* r = reinterpret_cast<xcb_selection_request_event_t*>(request.get());
        xcb_selection_notify_event_t refusal{};
        refusal.response_type = XCB_SELECTION_NOTIFY;
        refusal.time = r->time;
        refusal.requestor = r->requestor;
        refusal.selection = r->selection;
        refusal.target = r->target;
        refusal.property = XCB_NONE;
        xcb_send_event(c, 0, r->requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&refusal));
        xcb_flush(c);
    }
    return 0;
}
