/*
 * Opens SDL at run time and fills a table with its functions' addresses. The table is handed out
 * only when complete, so callers need to test just the one pointer and not each function.
 */
#include "platform/display/sdl_library.h"

#include <dlfcn.h>

#include <cstdio>

namespace pm {
namespace {

constexpr const char kLibraryName[] = "libSDL2-2.0.so.0";

struct Loaded {
    bool tried = false;  // the first call has run
    bool ok = false;     // every function was found
    SdlLibrary library;  // the functions
};

bool load(SdlLibrary* out) {
    void* handle = dlopen(kLibraryName, RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) {
        std::fprintf(stderr, "pagrel: cannot load %s: %s\n", kLibraryName, dlerror());
        return false;
    }
    bool ok = true;
// A missing function does not end the search, so one run names all that are missing.
#define PM_SDL_LOOK_UP(name)                                                        \
    out->name = reinterpret_cast<decltype(out->name)>(dlsym(handle, "SDL_" #name)); \
    if (out->name == nullptr) {                                                     \
        std::fprintf(stderr, "pagrel: %s has no SDL_%s\n", kLibraryName, #name);    \
        ok = false;                                                                 \
    }
    PM_SDL_FUNCTIONS(PM_SDL_LOOK_UP)
    PM_SDL_LOOK_UP(GetWindowWMInfo)
#undef PM_SDL_LOOK_UP
    return ok;
}

}  // namespace

const SdlLibrary* sdl_library() {
    static Loaded loaded;
    if (!loaded.tried) {
        // Set before loading, so a failure is remembered: later calls return null without trying
        // again or repeating the message.
        loaded.tried = true;
        loaded.ok = load(&loaded.library);
    }
    return loaded.ok ? &loaded.library : nullptr;
}

}  // namespace pm
