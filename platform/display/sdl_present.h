// Copying pictures (rows bottom up) into host window surfaces (rows top down), each screen pixel
// a square of scale x scale host pixels. Needs no display: tested on plain SDL surfaces.
#pragma once
#include <SDL.h>

#include "platform/base/types.h"
#include "platform/display/sdl_library.h"
#include "platform/base/surface.h"

namespace pm {

// Copies area (picture coordinates, clipped to the picture) to the target with the picture's
// top-left corner at host pixel (left, top), cut to the target. Returns the host rectangle
// written, w or h 0 when nothing was.
SDL_Rect copy_to_host(const SdlLibrary& sdl, SDL_Surface* target, const Surface& picture,
                      const Rect& area, int scale, int left, int top);
// The host rectangle that area (picture coordinates) covers with the picture's top-left corner
// at host pixel (left, top), cut to the target; w or h 0 when none.
SDL_Rect host_area(const SDL_Surface* target, const Surface& picture, const Rect& area, int scale,
                   int left, int top);
// Whether the picture can live in the target's pixels: as large, one host pixel a pixel, in
// its own format, and memory that needs no lock.
bool can_live_in(const SDL_Surface* target, const Surface& picture, int scale);
// Fills the host rectangle, cut to the target, with a colour. Returns the host rectangle
// written, w or h 0 when nothing was.
SDL_Rect fill_host(const SdlLibrary& sdl, SDL_Surface* target, const SDL_Rect& rect, Rgb colour);
}  // namespace pm
