// The font services of a presentation space: the display's resolution, enumeration, logical
// fonts under an id, metrics and width tables of the selected font.
#include <cstring>

#include "platform/base/text.h"
#include "platform/gpi/gpi_internal.h"

namespace pm {

int32_t gpi_font_resolution_x(Ps ps) {
    (void)ps;
    return kDisplayFontResolution;
}

int32_t gpi_font_resolution_y(Ps ps) {
    (void)ps;
    return kDisplayFontResolution;
}

int32_t gpi_query_fonts(Ps ps, const char* face_name, FontMetrics* out, int32_t max) {
    (void)ps;
    if (max <= 0 || !out) return query_public_fonts(face_name, nullptr, 0);
    return query_public_fonts(face_name, out, max);
}

// An id already in use is given the new font (the old one is freed).
int32_t gpi_create_logical_font(Ps ps, int32_t id, const FontRequest& request) {
    if (!ps || id < 1 || id > 254) return kFontError;
    char face[sizeof(request.face_name) + 1] = {};
    std::memcpy(face, request.face_name, sizeof(request.face_name));
    Font* font = nullptr;
    int32_t result = create_font(request.match, request.selection, face, &font);
    if (result == kFontError || !font) return kFontError;
    destroy_font(static_cast<Font*>(ps->fonts[id]));
    ps->fonts[id] = font;
    return result;
}

bool gpi_set_char_set(Ps ps, int32_t id) {
    if (!ps || id < 0 || id > kMaxFontIds) return false;
    if (id != 0 && !ps->fonts[id]) return false;
    ps->char_set = id;
    return true;
}

bool gpi_delete_set_id(Ps ps, int32_t id) {
    if (!ps || id < 1 || id > kMaxFontIds || !ps->fonts[id]) return false;
    destroy_font(static_cast<Font*>(ps->fonts[id]));
    ps->fonts[id] = nullptr;
    if (ps->char_set == id) ps->char_set = 0;
    return true;
}

bool gpi_query_font_metrics(Ps ps, FontMetrics* out) {
    if (!ps || !out) return false;
    *out = selected_font(ps).metrics;
    return true;
}

bool gpi_query_width_table(Ps ps, int32_t first, int32_t count, int32_t* widths) {
    if (!ps || !widths || first < 0 || count < 0 || first > 256 || count > 256 - first) return false;
    const Font& font = selected_font(ps);
    for (int32_t i = 0; i < count; ++i) widths[i] = font.widths[first + i];
    return true;
}

}  // namespace pm
