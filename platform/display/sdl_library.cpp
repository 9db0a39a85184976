/*
 * Opens SDL2 at run time and fills the table of function pointers that the back end calls it
 * through.
 */
#include "platform/display/sdl_library.h"

#include "platform/base/shared_library.h"

namespace pm {
namespace {

constexpr const char kLibraryName[] = "libSDL2-2.0.so.0";

bool fill(SdlLibrary* out) {
    LibraryLookup lookup;
    lookup.open(kLibraryName);
// For CreateWindow this looks up "SDL_CreateWindow" and passes the address of out->CreateWindow.
#define PM_SDL_LOOK_UP(name) lookup.find("SDL_" #name, &out->name);
    PM_SDL_FUNCTIONS(PM_SDL_LOOK_UP)
    PM_SDL_LOOK_UP(GetWindowWMInfo)
#undef PM_SDL_LOOK_UP
    return lookup.ok;
}

}  // namespace

const SdlLibrary* sdl_library() {
    return loaded_once(&fill);
}

}  // namespace pm
