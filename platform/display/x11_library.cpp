/*
 * Fills one table with the X client functions, library by library, and hands out the same table at
 * each call of x11_library.
 */
#include "platform/display/x11_library.h"

#include "platform/base/shared_library.h"

namespace pm {
namespace {

constexpr const char kXcb[] = "libxcb.so.1";
constexpr const char kXcbShm[] = "libxcb-shm.so.0";
constexpr const char kXcbXkb[] = "libxcb-xkb.so.1";
constexpr const char kXkb[] = "libxkbcommon.so.0";
constexpr const char kXkbX11[] = "libxkbcommon-x11.so.0";

bool fill(X11Library* out) {
    LibraryLookup lookup;
    lookup.open(kXcb);
    // The list expands to a look-up for each name in the library opened just before, so each list
    // has to stay behind its own open.
    PM_XCB_FUNCTIONS(PM_LIBRARY_LOOK_UP)
    lookup.open(kXcbShm);
    PM_XCB_SHM_FUNCTIONS(PM_LIBRARY_LOOK_UP)
    lookup.find("xcb_shm_id", &out->xcb_shm_id);
    lookup.open(kXcbXkb);
    PM_XCB_XKB_FUNCTIONS(PM_LIBRARY_LOOK_UP)
    lookup.open(kXkb);
    PM_XKB_FUNCTIONS(PM_LIBRARY_LOOK_UP)
    lookup.open(kXkbX11);
    PM_XKB_X11_FUNCTIONS(PM_LIBRARY_LOOK_UP)
    return lookup.ok;
}

}  // namespace

const X11Library* x11_library() {
    return loaded_once(&fill);
}

}  // namespace pm
