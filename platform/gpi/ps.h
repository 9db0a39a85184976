// The inside of a presentation space, shared by the window system (which makes one for painting
// and for get_ps) and the drawing operations. Not for the program.
#pragma once
#include <cstdint>

#include "platform/base/surface.h"
#include "platform/base/types.h"
#include "platform/gpi/gpi.h"

namespace pm {

inline constexpr int kMaxFontIds = 255;

struct PresentationSpace {
    Hwnd window = kNoWindow;        // the window it draws for
    Hwnd top_level = kNoWindow;     // whose picture `target` is
    Surface* target = nullptr;      // the top-level window's picture
    Point origin;                   // the window's lower-left corner in target coordinates
    Rect clip;                      // in target coordinates: visible part of the window (and the
                                    // update area while painting)
    Rgb colour = 0;                 // foreground: text, lines
    Rgb back_colour = 0xFFFFFF;     // the cell background of overpainted text
    BackMix mix = BackMix::LeaveAlone;
    Point position;                 // current position, window coordinates
    int32_t char_set = 0;           // selected font id; 0 the default font
    void* fonts[kMaxFontIds + 1] = {};   // logical fonts by id (owned by the space)
    bool painting = false;          // made by begin_paint
    Rect drawn;                     // in target coordinates: the bounds of what it has drawn
    Rect filled;                    // in target coordinates: the area of its last fill or erase
    Rgb filled_colour = 0;          // the colour of that fill
    uint64_t filled_at = 0;         // picture_change_count() just after it; any later drawing
                                    // into a picture makes the two differ
};

// Made and freed by the window system.
Ps create_ps(Hwnd window, Hwnd top_level, Surface* target, Point origin, const Rect& clip);
void destroy_ps(Ps ps);

}  // namespace pm
