// SDL2, opened when the SDL back end starts rather than linked: the library brings some fifty
// others with it (X11, Wayland, sound, D-Bus), which a headless run would load for nothing.
// SDL's headers give the types; its functions are called through this table.
#pragma once
#include <SDL.h>

namespace pm {

// Every SDL function the back end calls, by name (and the two its tests use to feed it events).
#define PM_SDL_FUNCTIONS(X)           \
    X(CaptureMouse)                   \
    X(CreateRGBSurfaceWithFormatFrom) \
    X(CreateSystemCursor)             \
    X(CreateWindow)                   \
    X(DestroyWindow)                  \
    X(FillRect)                       \
    X(FreeCursor)                     \
    X(FreeSurface)                    \
    X(GetError)                       \
    X(GetDisplayUsableBounds)         \
    X(GetTicks64)                     \
    X(GetWindowSize)                  \
    X(GetWindowSurface)               \
    X(InitSubSystem)                  \
    X(MapRGB)                         \
    X(PeepEvents)                     \
    X(PollEvent)                      \
    X(PushEvent)                      \
    X(Quit)                           \
    X(SetCursor)                      \
    X(SetHint)                        \
    X(SetWindowIcon)                  \
    X(SetWindowMaximumSize)           \
    X(SetWindowSize)                  \
    X(SetWindowTitle)                 \
    X(StartTextInput)                 \
    X(UpdateWindowSurfaceRects)       \
    X(WaitEventTimeout)               \
    X(free)                           \
    X(strdup)

struct SdlLibrary {
#define PM_SDL_MEMBER(name) decltype(&SDL_##name) name = nullptr;
    PM_SDL_FUNCTIONS(PM_SDL_MEMBER)
#undef PM_SDL_MEMBER
};

// The library, loaded on first use and kept for the life of the process (SDL does not expect
// to be unloaded); null, after one line on stderr, when it or one of its functions is missing.
const SdlLibrary* sdl_library();

}  // namespace pm
