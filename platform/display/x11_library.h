// The X client libraries (libxcb with its SHM and XKB extensions, libxkbcommon and its X11
// part), opened when the X11 back end starts rather than linked: with what they bring (libXau,
// libXdmcp, libbsd, libmd) they are nine libraries that a headless start or an SDL one would
// load and bind for nothing. Their headers give the types; their functions are called through
// this table, by their own names.
#pragma once
#include <xcb/shm.h>
#include <xcb/xcb.h>
// XKB's header names a field 'explicit', which C++ keeps for itself.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include "platform/base/shared_library.h"

namespace pm {

// Every function of each library the back end calls.
#define PM_XCB_FUNCTIONS(X)               \
    X(xcb_change_property)                \
    X(xcb_change_window_attributes)       \
    X(xcb_close_font)                     \
    X(xcb_configure_window)               \
    X(xcb_connect)                        \
    X(xcb_connection_has_error)           \
    X(xcb_convert_selection)              \
    X(xcb_create_gc)                      \
    X(xcb_create_glyph_cursor)            \
    X(xcb_create_window_checked)          \
    X(xcb_delete_property)                \
    X(xcb_depth_next)                     \
    X(xcb_depth_visuals_iterator)         \
    X(xcb_destroy_window)                 \
    X(xcb_discard_reply)                  \
    X(xcb_disconnect)                     \
    X(xcb_flush)                          \
    X(xcb_format_next)                    \
    X(xcb_free_cursor)                    \
    X(xcb_generate_id)                    \
    X(xcb_get_extension_data)             \
    X(xcb_get_file_descriptor)            \
    X(xcb_get_input_focus)                \
    X(xcb_get_input_focus_reply)          \
    X(xcb_get_maximum_request_length)     \
    X(xcb_get_property)                   \
    X(xcb_get_property_reply)             \
    X(xcb_get_property_value)             \
    X(xcb_get_property_value_length)      \
    X(xcb_get_selection_owner)            \
    X(xcb_get_selection_owner_reply)      \
    X(xcb_get_setup)                      \
    X(xcb_intern_atom)                    \
    X(xcb_intern_atom_reply)              \
    X(xcb_map_window)                     \
    X(xcb_open_font)                      \
    X(xcb_poll_for_event)                 \
    X(xcb_prefetch_extension_data)        \
    X(xcb_put_image)                      \
    X(xcb_request_check)                  \
    X(xcb_screen_allowed_depths_iterator) \
    X(xcb_screen_next)                    \
    X(xcb_send_event)                     \
    X(xcb_set_input_focus)                \
    X(xcb_setup_pixmap_formats_iterator)  \
    X(xcb_setup_roots_iterator)           \
    X(xcb_translate_coordinates)          \
    X(xcb_translate_coordinates_reply)    \
    X(xcb_unmap_window)                   \
    X(xcb_visualtype_next)

#define PM_XCB_SHM_FUNCTIONS(X) \
    X(xcb_shm_attach_checked)   \
    X(xcb_shm_detach)           \
    X(xcb_shm_put_image)

#define PM_XCB_XKB_FUNCTIONS(X) X(xcb_xkb_per_client_flags)

#define PM_XKB_FUNCTIONS(X)              \
    X(xkb_compose_state_feed)            \
    X(xkb_compose_state_get_one_sym)     \
    X(xkb_compose_state_get_status)      \
    X(xkb_compose_state_get_utf8)        \
    X(xkb_compose_state_new)             \
    X(xkb_compose_state_reset)           \
    X(xkb_compose_state_unref)           \
    X(xkb_compose_table_new_from_locale) \
    X(xkb_compose_table_unref)           \
    X(xkb_context_new)                   \
    X(xkb_context_unref)                 \
    X(xkb_keymap_unref)                  \
    X(xkb_keysym_to_utf32)               \
    X(xkb_state_key_get_one_sym)         \
    X(xkb_state_key_get_utf32)           \
    X(xkb_state_new)                     \
    X(xkb_state_unref)                   \
    X(xkb_state_update_mask)

#define PM_XKB_X11_FUNCTIONS(X)            \
    X(xkb_x11_get_core_keyboard_device_id) \
    X(xkb_x11_keymap_new_from_device)      \
    X(xkb_x11_setup_xkb_extension)

struct X11Library {
    PM_XCB_FUNCTIONS(PM_LIBRARY_MEMBER)
    PM_XCB_SHM_FUNCTIONS(PM_LIBRARY_MEMBER)
    PM_XCB_XKB_FUNCTIONS(PM_LIBRARY_MEMBER)
    PM_XKB_FUNCTIONS(PM_LIBRARY_MEMBER)
    PM_XKB_X11_FUNCTIONS(PM_LIBRARY_MEMBER)
    xcb_extension_t* xcb_shm_id = nullptr;  // the SHM extension, as xcb_get_extension_data takes it
};

// The libraries, loaded on first use and kept for the life of the process; null, after one line
// on stderr, when one of them or of their functions is missing.
const X11Library* x11_library();

// The table at a call, once x11_open has found it.
inline const X11Library& xl() {
    return *x11_library();
}

}  // namespace pm
