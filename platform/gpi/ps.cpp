// Making and freeing presentation spaces, and the font each one has selected.
#include "platform/gpi/ps.h"

#include "platform/fonts/fonts.h"
#include "platform/gpi/gpi_internal.h"
#include "platform/window/window.h"

namespace pm {

Ps create_ps(Hwnd window, Hwnd top_level, Surface* target, Point origin, const Rect& clip) {
    Ps ps = new PresentationSpace;
    ps->window = window;
    ps->top_level = top_level;
    ps->target = target;
    ps->origin = origin;
    ps->clip = target ? intersect(clip, target->bounds()) : Rect{};
    ps->colour = system_colour(SysColour::WindowText);
    ps->back_colour = system_colour(SysColour::WindowBackground);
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
