// Making and freeing presentation spaces, and the font each one has selected.
#include "platform/gpi/ps.h"

#include "platform/fonts/fonts.h"
#include "platform/gpi/gpi_internal.h"

namespace pm {

// Makes a space on the heap, frees it together with the logical fonts in its table, and answers
// which font its text calls use.
Ps create_ps(const PsHost* host, Hwnd window, Hwnd top_level, Surface* target, Point origin,
             const Rect& clip, const PsColours& colours) {
    Ps ps = new PresentationSpace;
    ps->host = host;
    ps->window = window;
    ps->top_level = top_level;
    ps->target = target;
    ps->origin = origin;
    // Cut to the raster, since gpi_draw_icon writes every pixel inside the clip straight into the
    // target; without a target the clip is left empty.
    ps->clip = target ? intersect(clip, target->bounds()) : Rect{};
    ps->colour = colours.text;
    ps->back_colour = colours.background;
    ps->erase_colour = colours.background;
    return ps;
}

void destroy_ps(Ps ps) {
    if (!ps) return;
    for (void*& f : ps->fonts) {
        destroy_font(static_cast<Font*>(f));
        f = nullptr;
    }
    delete ps;
}

const Font& selected_font(Ps ps) {
    if (ps && ps->char_set > 0 && ps->char_set <= kMaxFontIds && ps->fonts[ps->char_set]) {
        return *static_cast<const Font*>(ps->fonts[ps->char_set]);
    }
    return *system_font();
}

}  // namespace pm
