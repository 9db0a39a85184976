// SDL2, opened when the SDL back end starts rather than linked: the library brings some fifty
// others with it (X11, Wayland, sound, D-Bus), which a headless run would load for nothing.
// SDL's headers give the types; its functions are called through this table.
#pragma once
#include <SDL.h>

namespace pm {

// Every SDL function the back end calls, by name.
#define PM_SDL_FUNCTIONS(X)           \
    X(CaptureMouse)                   \
    X(CreateRGBSurfaceWithFormatFrom) \
    X(CreateSystemCursor)             \
    X(CreateWindow)                   \
    X(DestroyWindow)                  \
    X(FillRect)                       \
    X(FreeCursor)                     \
    X(FreeSurface)                    \
    X(GetDisplayUsableBounds)         \
    X(GetTicks64)                     \
    X(GetWindowSize)                  \
    X(GetWindowSurface)               \
    X(InitSubSystem)                  \
    X(MapRGB)                         \
    X(PeepEvents)                     \
    X(PollEvent)                      \
    X(Quit)                           \
    X(SetCursor)                      \
    X(SetHint)                        \
    X(SetWindowIcon)                  \
    X(SetWindowTitle)                 \
    X(StartTextInput)                 \
    X(UpdateWindowSurfaceRects)       \
    X(WaitEventTimeout)

struct SdlLibrary {
#define PM_SDL_MEMBER(name) decltype(&SDL_##name) name = nullptr;
    PM_SDL_FUNCTIONS(PM_SDL_MEMBER)
#undef PM_SDL_MEMBER
};

// The library, loaded on first use and kept for the life of the process (SDL does not expect
// to be unloaded); null, after one line on stderr, when it or one of its functions is missing.
const SdlLibrary* sdl_library();

}  // namespace pm
