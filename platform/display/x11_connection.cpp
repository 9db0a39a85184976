/*
 * Connects to the X server named by DISPLAY and holds the small requests built on that connection.
 * x11_open goes in fixed stages: load the client libraries, connect, pick the screen, check its
 * pixel format, intern the atoms, then look at the extensions. A stage that fails after the
 * connect closes the connection again and leaves its reason in *why. The other functions reach xcb
 * through xl(), so they rely on x11_library having succeeded first.
 */
#include "platform/display/x11_connection.h"

#include <xcb/shm.h>
#include <xkbcommon/xkbcommon-x11.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "platform/base/text.h"
#include "platform/display/x11_library.h"

namespace pm {

// The position of a name is its X11Atom value, so both lists change together. intern_atoms
// replaces the last name with the one for the actual screen.
const char* const kX11AtomNames[kX11AtomCount] = {
    "UTF8_STRING", "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING",
    "WM_STATE", "WM_CHANGE_STATE", "_NET_WM_NAME", "_NET_WM_PID", "_NET_WM_ICON",
    "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_WINDOW_TYPE_SPLASH", "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_STATE",
    "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_HIDDEN",
    "_NET_WM_STATE_SKIP_TASKBAR", "_MOTIF_WM_HINTS", "_NET_ACTIVE_WINDOW", "_NET_WORKAREA",
    "_NET_SUPPORTING_WM_CHECK", "XdndAware", "XdndEnter", "XdndPosition", "XdndStatus",
    "XdndLeave", "XdndDrop", "XdndTypeList", "XdndFinished", "XdndSelection", "XdndActionCopy", "text/uri-list",
    "PAGREL_DROP", "WM_S0",
};

namespace {

// The pixels the back end writes are 0x00RRGGBB words in the machine's order: the screen must
// show those as they are.
bool screen_takes_our_pixels(const xcb_setup_t* setup, const xcb_screen_t* screen) {
    if (screen->root_depth != 24) return false;
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    bool format_ok = false;
    for (auto f = xl().xcb_setup_pixmap_formats_iterator(setup); f.rem; xl().xcb_format_next(&f)) {
        // Depth 24 may be stored in 24 or 32 bits a pixel; only the latter matches one 32-bit word
        // per pixel.
        if (f.data->depth == 24) format_ok = f.data->bits_per_pixel == 32;
    }
    if (!format_ok) return false;
    for (auto d = xl().xcb_screen_allowed_depths_iterator(screen); d.rem; xl().xcb_depth_next(&d)) {
        for (auto v = xl().xcb_depth_visuals_iterator(d.data); v.rem;
             xl().xcb_visualtype_next(&v)) {
            // Several visuals can share a depth; the root's own decides, with red in bits 16 to
            // 23, green in 8 to 15 and blue in 0 to 7.
            if (v.data->visual_id != screen->root_visual) continue;
            return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xFF0000 &&
                   v.data->green_mask == 0xFF00 && v.data->blue_mask == 0xFF;
        }
    }
    return false;
}

// Every atom asked for before the first answer is read: one round trip for all of them.
bool intern_atoms(X11Connection& x) {
    char screen_selection[16];
    copy_text(screen_selection, "WM_S");
    // Screen 0 gives WM_S0, screen 1 gives WM_S1.
    append_number(screen_selection, sizeof screen_selection, x.screen_number);
    xcb_intern_atom_cookie_t cookies[kX11AtomCount];
    for (int i = 0; i < kX11AtomCount; ++i) {
        const char* name = i == static_cast<int>(A_WM_S0) ? screen_selection : kX11AtomNames[i];
        // The 0 has the server create a name it does not know, so atoms are valid even before a
        // window manager runs.
        cookies[i] = xl().xcb_intern_atom(x.c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    }
    bool all = true;
    for (int i = 0; i < kX11AtomCount; ++i) {
        xcb_intern_atom_reply_t* reply = xl().xcb_intern_atom_reply(x.c, cookies[i], nullptr);
        // The loop goes on after a failed reply, so that each cookie is collected and each reply
        // freed.
        all = all && reply != nullptr;
        x.atoms[i] = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
    }
    return all;
}

bool shm_answers(X11Connection& x) {
    const xcb_query_extension_reply_t* ext = xl().xcb_get_extension_data(x.c, xl().xcb_shm_id);
    return ext != nullptr && ext->present;
}

}  // namespace

bool x11_open(X11Connection& x, std::string* why) {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == 0) {
        *why = "no display: DISPLAY is not set";
        return false;
    }
    x.display = name;
    if (!x11_library()) {
        *why = "the X client libraries cannot be loaded";
        return false;
    }
    x.c = xl().xcb_connect(name, &x.screen_number);
    // xcb_connect returns an object even when it fails: the failure is read from its error state,
    // and the object must still be disconnected.
    if (xl().xcb_connection_has_error(x.c)) {
        *why = "cannot open display " + x.display;
        x11_close(x);
        return false;
    }
    const xcb_setup_t* setup = xl().xcb_get_setup(x.c);
    auto screens = xl().xcb_setup_roots_iterator(setup);
    // A screen number past the server's list runs the iterator out; screen is then null and
    // refused below.
    for (int i = 0; i < x.screen_number && screens.rem; ++i) xl().xcb_screen_next(&screens);
    x.screen = screens.rem ? screens.data : nullptr;
    if (x.screen == nullptr || !screen_takes_our_pixels(setup, x.screen)) {
        *why = "display " + x.display + " is not a 24-bit true-colour screen";
        x11_close(x);
        return false;
    }
    // The extensions' queries go out with the atoms' and are answered in the same round trip.
    xl().xcb_prefetch_extension_data(x.c, xl().xcb_shm_id);
    if (!intern_atoms(x)) {
        *why = "display " + x.display + " does not answer";
        x11_close(x);
        return false;
    }
    x.shm = shm_answers(x);
    // The length comes in 4-byte units: 65535 units are 262140 bytes.
    x.largest_request = xl().xcb_get_maximum_request_length(x.c) * 4;
    uint16_t major = 0, minor = 0;
    uint8_t base_error = 0;
    // Opening succeeds without XKB too: the 0 then left in xkb_event makes load_keymap and
    // ask_detectable_repeat skip their XKB requests.
    if (!xl().xkb_x11_setup_xkb_extension(
            x.c, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, &major, &minor, &x.xkb_event, &base_error))
        x.xkb_event = 0;
    return true;
}

// On a connection never opened, or closed before, c is null and xl() is not touched. screen points
// into setup data that goes with the connection, so it is cleared too.
void x11_close(X11Connection& x) {
    if (x.c != nullptr) xl().xcb_disconnect(x.c);
    x.c = nullptr;
    x.screen = nullptr;
}

// True means the server reported no error. The cookie must come from a request's _checked form,
// and the verdict may cost a round trip.
bool x11_check(X11Connection& x, xcb_void_cookie_t cookie) {
    xcb_generic_error_t* error = xl().xcb_request_check(x.c, cookie);
    std::free(error);
    return error == nullptr;
}

void x11_connection_lost(X11Connection& x) {
    if (x.c == nullptr || !xl().xcb_connection_has_error(x.c)) return;
    std::fprintf(stderr, "pagrel: lost the connection to display %s\n", x.display.c_str());
    // _exit flushes no stdio buffers, so output still held in them is written here.
    std::fflush(nullptr);
    // Nothing of the window system can be ended tidily without its host: leave at once.
    _exit(2);
}

// count is in fields, not bytes: format 32 with count 2 sends 8 bytes.
void x11_set_property(X11Connection& x, xcb_window_t window, xcb_atom_t property,
                      xcb_atom_t type, uint8_t format, uint32_t count, const void* data) {
    if (property == XCB_ATOM_NONE) return;
    xl().xcb_change_property(x.c, XCB_PROP_MODE_REPLACE, window, property, type, format, count,
                             data);
}

void x11_tell_manager(X11Connection& x, xcb_window_t window, xcb_atom_t type, uint32_t d0,
                      uint32_t d1, uint32_t d2, uint32_t d3) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    message.data.data32[0] = d0;
    message.data.data32[1] = d1;
    message.data.data32[2] = d2;
    message.data.data32[3] = d3;
    xl().xcb_send_event(x.c, 0, x.screen->root,
                        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                        reinterpret_cast<const char*>(&message));
}

size_t x11_get_cardinals(X11Connection& x, xcb_window_t window, xcb_atom_t property,
                         xcb_atom_t type, uint32_t* out, size_t max) {
    // The length is asked in 32-bit units, so max needs no scaling: 64 allows 256 bytes.
    xcb_get_property_cookie_t cookie =
        xl().xcb_get_property(x.c, 0, window, property, type, 0, static_cast<uint32_t>(max));
    xcb_get_property_reply_t* reply = xl().xcb_get_property_reply(x.c, cookie, nullptr);
    size_t count = 0;
    if (reply != nullptr && reply->format == 32) {
        // The value's length comes in bytes: 12 bytes are 3 fields. A property of another type
        // than asked comes back without a value and gives 0.
        count = std::min<size_t>(static_cast<size_t>(xl().xcb_get_property_value_length(reply)) / 4,
                                 max);
        std::memcpy(out, xl().xcb_get_property_value(reply), count * 4);
    }
    std::free(reply);
    return count;
}

}  // namespace pm
