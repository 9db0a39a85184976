// Copying pictures (rows bottom up) into host window surfaces (rows top down), each screen pixel
// a square of scale x scale host pixels. Needs no display: tested on plain SDL surfaces.
#pragma once
#include <SDL.h>

#include "platform/base/types.h"
#include "platform/display/surface.h"

namespace pm {

// Copies area (picture coordinates, clipped to the picture) to the target with the picture's
// top-left corner at host pixel (left, top), cut to the target. Returns the host rectangle
// written, w or h 0 when nothing was.
SDL_Rect copy_to_host(SDL_Surface* target, const Surface& picture, const Rect& area, int scale,
                      int left, int top);
// Fills the host pixels of the target outside the rectangle at (0, 0) of width x height with a
// colour (the strip that a window size not a multiple of the scale leaves).
void fill_outside(SDL_Surface* target, int width, int height, Rgb colour);

}  // namespace pm
