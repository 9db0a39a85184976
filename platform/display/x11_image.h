// The pixels of a host window: an image of its host size, rows top first, 0x00RRGGBB words,
// kept in memory shared with the X server (MIT-SHM) where it can be, else in the program's own
// memory and sent with plain image requests (a display on another machine). A picture as large
// as its host window lives in the image (Surface::move_into), so that showing a change copies
// nothing; the image is given back to it before it is freed.
#pragma once
#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

#include "platform/base/surface.h"
#include "platform/base/types.h"
#include "platform/display/host_windows.h"
#include "platform/display/x11_connection.h"

namespace pm {

struct X11Image {
    uint32_t* pixels = nullptr;       // top row first, width words a row; null: none
    int width = 0;
    int height = 0;
    uint32_t segment = 0;             // the server's id of the shared memory, 0: not shared
    void* shared = nullptr;           // the shared memory as mapped here
    std::vector<uint32_t> own;        // the pixels when not shared
};

// Makes the image width x height, shared if the server takes it; false when there is no memory.
bool x11_image_make(X11Connection& x, X11Image& image, int width, int height);
// Frees the image, its pictures taking their pixels back first.
void x11_image_free(X11Connection& x, X11Image& image);
// Sends the rectangle of the image to the same place in the window.
void x11_image_put(X11Connection& x, const X11Image& image, xcb_window_t window,
                   xcb_gcontext_t gc, const HostRect& r);

// The host rectangle that area (picture coordinates, origin lower left) covers with the
// picture's top-left corner at host pixel (left, top), each pixel scale x scale, cut to the
// image; empty when none.
HostRect x11_host_area(const X11Image& image, const Surface& picture, const Rect& area,
                       int scale, int left, int top);
// Copies area of the picture so; returns the host rectangle written.
HostRect x11_copy_picture(X11Image& image, const Surface& picture, const Rect& area, int scale,
                          int left, int top);
// Fills the host rectangle, cut to the image; returns what was written.
HostRect x11_fill(X11Image& image, const HostRect& r, Rgb colour);
// Whether the picture can live in the image: as large, one host pixel a pixel.
bool x11_picture_fits(const X11Image& image, const Surface& picture, int scale);

}  // namespace pm
