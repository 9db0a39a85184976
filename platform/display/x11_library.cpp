#include "platform/display/x11_library.h"

#include "platform/base/shared_library.h"

namespace pm {
namespace {

constexpr const char kXcb[] = "libxcb.so.1";
constexpr const char kXcbShm[] = "libxcb-shm.so.0";
constexpr const char kXcbXkb[] = "libxcb-xkb.so.1";
constexpr const char kXkb[] = "libxkbcommon.so.0";
constexpr const char kXkbX11[] = "libxkbcommon-x11.so.0";

// Opens a library once those before it were found whole.
void* open_next(bool ok, const char* file) {
    return ok ? open_shared_library(file) : nullptr;
}

bool fill(X11Library* out) {
    bool ok = true;
    const char* file = kXcb;
    void* library = open_next(ok, file);
#define PM_X11_LOOK_UP(name) ok = ok && find_function(library, file, #name, &out->name);
    PM_XCB_FUNCTIONS(PM_X11_LOOK_UP)
    library = open_next(ok, file = kXcbShm);
    PM_XCB_SHM_FUNCTIONS(PM_X11_LOOK_UP)
    if (ok)
        out->xcb_shm_id =
            static_cast<xcb_extension_t*>(shared_library_symbol(library, file, "xcb_shm_id"));
    ok = ok && out->xcb_shm_id != nullptr;
    library = open_next(ok, file = kXcbXkb);
    PM_XCB_XKB_FUNCTIONS(PM_X11_LOOK_UP)
    library = open_next(ok, file = kXkb);
    PM_XKB_FUNCTIONS(PM_X11_LOOK_UP)
    library = open_next(ok, file = kXkbX11);
    PM_XKB_X11_FUNCTIONS(PM_X11_LOOK_UP)
#undef PM_X11_LOOK_UP
    return ok;
}

}  // namespace

const X11Library* x11_library() {
    return loaded_once(&fill);
}

}  // namespace pm
