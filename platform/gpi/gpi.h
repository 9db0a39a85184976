// Presentation spaces: drawing into a window's picture in RGB colours, text at a point or with
// one increment per character, icons, and the font services (enumeration, logical fonts under an
// id, metrics and width tables). Coordinates are the window's, origin at its lower-left corner.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "platform/fonts/metrics.h"
#include "platform/window/window.h"

namespace pm {

// ---- colours and areas ----------------------------------------------------------------------

// Colours are RGB values in this platform; kept so that code written for a colour table reads
// the same.
void gpi_set_rgb_mode(Ps ps);
// Clears the whole space (within its clip) to the window background colour.
void gpi_erase(Ps ps);
void gpi_fill_rect(Ps ps, const Rect& r, Rgb colour);
// One-pixel outline of r.
void gpi_frame_rect(Ps ps, const Rect& r, Rgb colour);
// Raised or sunken edges inside r, `width` pixels thick: top and left in one colour, bottom and
// right in the other.
void gpi_bevel(Ps ps, const Rect& r, Rgb top_left, Rgb bottom_right, int32_t width);
void gpi_line(Ps ps, Point from, Point to, Rgb colour);   // horizontal or vertical lines exactly

void gpi_set_colour(Ps ps, Rgb colour);
void gpi_set_back_colour(Ps ps, Rgb colour);
enum class BackMix { LeaveAlone, Overpaint };
void gpi_set_back_mix(Ps ps, BackMix mix);

void gpi_move(Ps ps, Point p);
Point gpi_position(Ps ps);

// ---- text (code page 850) -------------------------------------------------------------------

// Draws count characters with their baseline at the current position, which advances by each
// character's width; after the call it stands behind the last character.
void gpi_char_string(Ps ps, int32_t count, const char* text);
void gpi_char_string_at(Ps ps, Point p, int32_t count, const char* text);
// The same with one increment per character instead of the font's widths.
void gpi_char_string_pos(Ps ps, int32_t count, const char* text, const int32_t* increments);
// The width of a text in the selected font.
int32_t gpi_text_width(Ps ps, int32_t count, const char* text);

// ---- icons ----------------------------------------------------------------------------------

struct Icon;   // a picture with transparency (see platform/window/resources.h)
void gpi_draw_icon(Ps ps, Point lower_left, const Icon* icon);

// ---- fonts ----------------------------------------------------------------------------------

// The display's font resolution (100 x 100).
int32_t gpi_font_resolution_x(Ps ps);
int32_t gpi_font_resolution_y(Ps ps);
// Public fonts of a face: with max 0 returns how many there are; otherwise fills up to max
// records (in enumeration order) and returns how many it filled.
int32_t gpi_query_fonts(Ps ps, const char* face_name, FontMetrics* out, int32_t max);

// A request for a logical font, as the program fills it.
struct FontRequest {
    uint16_t length = sizeof(FontRequest);
    uint16_t selection = 0;        // kFontItalic | kFontBold
    int32_t match = 0;             // match number from enumeration; 0 = by face name alone
    char face_name[32] = {};
    uint8_t reserved[16] = {};     // zero
};
inline constexpr uint16_t kFontItalic = 0x0001;
inline constexpr uint16_t kFontBold = 0x0020;

// Creates a logical font under id (1..254) in this space. Returns 0 error, 1 a default font was
// put in its place, 2 the requested font was matched.
int32_t gpi_create_logical_font(Ps ps, int32_t id, const FontRequest& request);
// id 0 is the default font (System Proportional 10 point).
bool gpi_set_char_set(Ps ps, int32_t id);
bool gpi_delete_set_id(Ps ps, int32_t id);
// Of the selected font.
bool gpi_query_font_metrics(Ps ps, FontMetrics* out);
// Widths of count characters from first, in pixels.
bool gpi_query_width_table(Ps ps, int32_t first, int32_t count, int32_t* widths);

}  // namespace pm
