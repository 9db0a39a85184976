// SDL2, opened when the SDL back end starts rather than linked: the library brings some fifty
// others with it (X11, Wayland, sound, D-Bus), which a headless run would load for nothing.
// SDL's headers give the types; its functions are called through this table.
#pragma once
#include <SDL.h>

struct SDL_SysWMinfo;   // SDL_syswm.h, which brings the X11 headers, only where it is used

namespace pm {

// Every SDL function the back end calls, by name (and those its tests use to feed it events
// and to make surfaces).
#define PM_SDL_FUNCTIONS(X)           \
    X(CaptureMouse)                   \
    X(ConvertPixels)                  \
    X(CreateRGBSurfaceWithFormat)     \
    X(CreateRGBSurfaceWithFormatFrom) \
    X(CreateSystemCursor)             \
    X(CreateWindow)                   \
    X(DestroyWindow)                  \
    X(EventState)                     \
    X(FillRect)                       \
    X(FlushEvent)                     \
    X(FreeCursor)                     \
    X(FreeSurface)                    \
    X(GetCurrentVideoDriver)          \
    X(GetDisplayBounds)               \
    X(GetDisplayUsableBounds)         \
    X(GetError)                       \
    X(GetGlobalMouseState)            \
    X(GetKeyboardFocus)               \
    X(GetMouseFocus)                  \
    X(GetRGB)                         \
    X(GetTicks64)                     \
    X(GetWindowID)                    \
    X(GetWindowPosition)              \
    X(GetWindowSize)                  \
    X(GetWindowSurface)               \
    X(HideWindow)                     \
    X(InitSubSystem)                  \
    X(LockSurface)                    \
    X(MapRGB)                         \
    X(MinimizeWindow)                 \
    X(PeepEvents)                     \
    X(PollEvent)                      \
    X(PumpEvents)                     \
    X(PushEvent)                      \
    X(Quit)                           \
    X(RaiseWindow)                    \
    X(RestoreWindow)                  \
    X(SetCursor)                      \
    X(SetEventFilter)                 \
    X(SetHint)                        \
    X(SetWindowIcon)                  \
    X(SetWindowInputFocus)            \
    X(SetWindowMaximumSize)           \
    X(SetWindowMinimumSize)           \
    X(SetWindowModalFor)              \
    X(SetWindowPosition)              \
    X(SetWindowSize)                  \
    X(SetWindowTitle)                 \
    X(ShowWindow)                     \
    X(StartTextInput)                 \
    X(UnlockSurface)                  \
    X(UpdateWindowSurfaceRects)       \
    X(WaitEventTimeout)               \
    X(free)                           \
    X(strdup)

struct SdlLibrary {
#define PM_SDL_MEMBER(name) decltype(&SDL_##name) name = nullptr;
    PM_SDL_FUNCTIONS(PM_SDL_MEMBER)
#undef PM_SDL_MEMBER
    SDL_bool (*GetWindowWMInfo)(SDL_Window*, SDL_SysWMinfo*) = nullptr;
};

// The library, loaded on first use and kept for the life of the process (SDL does not expect
// to be unloaded); null, after one line on stderr, when it or one of its functions is missing.
const SdlLibrary* sdl_library();

}  // namespace pm
