// The inside of a presentation space, shared by the window system (which makes one for painting
// and for get_ps) and the drawing operations. Not for the program.
//
// A space draws into a raster and tells its maker, through the maker's host table, what it did:
// which pixels of which picture changed, which characters a window drew, which area it filled.
// So drawing needs nothing of the window system, and the window system learns all it keeps.
#pragma once
#include <cstdint>

#include "platform/base/surface.h"
#include "platform/base/types.h"
#include "platform/gpi/gpi.h"

namespace pm {

inline constexpr int kMaxFontIds = 255;

// What a space tells its maker; every entry may be null.
struct PsHost {
    // Pixels of top_level's picture changed in area (picture coordinates).
    void (*picture_changed)(Hwnd top_level, const Rect& area);
    // The window drew into area of top_level's picture (picture coordinates), other than a fill.
    void (*window_drew)(Hwnd window, Hwnd top_level, const Rect& area);
    // The window fills area (picture coordinates, inside its clip) in colour: the parts of it
    // that must be written (at most `most` into parts; their count). Less than all where the
    // host knows the rest holds that colour already.
    int (*plain_parts)(Hwnd window, Hwnd top_level, const Rect& area, Rgb colour, Rect* parts,
                       int most);
    // How often any picture has changed so far: a fill that finds the count as its last fill
    // left it knows that nothing has drawn over that fill since.
    uint64_t (*picture_changes)();
    // The window drew a run of characters from start (window coordinates), its cells below
    // and above pixels from the baseline; character k moved the position on by increments[k],
    // or without increments by widths[its code].
    void (*text_drawn)(Hwnd window, Point start, int32_t below, int32_t above, const char* text,
                       int32_t count, const int32_t* increments, const int32_t* widths);
    // The window filled area (window coordinates): what it showed there is painted over.
    void (*area_filled)(Hwnd window, const Rect& area);
};

// The colours a new space starts with.
struct PsColours {
    Rgb text;         // foreground: text and lines
    Rgb background;   // the cell background of overpainted text, and what erasing fills with
};

struct PresentationSpace {
    const PsHost* host = nullptr;   // told what the space draws; null: nobody
    Hwnd window = kNoWindow;        // the window it draws for
    Hwnd top_level = kNoWindow;     // whose picture `target` is
    Surface* target = nullptr;      // the top-level window's picture
    Point origin;                   // the window's lower-left corner in target coordinates
    Rect clip;                      // in target coordinates: visible part of the window (and the
                                    // update area while painting)
    Rgb colour = 0;                 // foreground: text, lines
    Rgb back_colour = 0xFFFFFF;     // the cell background of overpainted text
    Rgb erase_colour = 0xFFFFFF;    // what gpi_erase fills with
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
Ps create_ps(const PsHost* host, Hwnd window, Hwnd top_level, Surface* target, Point origin,
             const Rect& clip, const PsColours& colours);
void destroy_ps(Ps ps);

}  // namespace pm
