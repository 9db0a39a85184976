#include "platform/fonts/freetype_strike.h"

#include <algorithm>
#include <vector>

#include "platform/base/cp850.h"
#include "platform/base/text.h"
#include "platform/fonts/box_glyphs.h"
#include "platform/fonts/freetype_library.h"
#include "platform/fonts/state.h"
#include "platform/fonts/whole_file.h"

namespace pm {
namespace {

constexpr size_t kMaxFontFile = 64u << 20;

FT_Library library() {
    FT_Library& freetype = font_state().freetype;
    if (!freetype && freetype_library() && ft().FT_Init_FreeType(&freetype) != 0)
        freetype = nullptr;
    return freetype;
}

// Unpacks a gzip file in memory: FreeType reading through its gzip stream seeks and is ten times
// slower, and libdeflate unpacks these files in a third of zlib's time. The trailer's size is
// only a hint; the output grows when it is too small.
bool gunzip(const std::vector<uint8_t>& in, std::vector<uint8_t>* out) {
    if (in.size() < 18) return false;
    const size_t n = in.size();
    size_t size =
        in[n - 4] | in[n - 3] << 8 | in[n - 2] << 16 | static_cast<size_t>(in[n - 1]) << 24;
    libdeflate_decompressor* d = ft().libdeflate_alloc_decompressor();
    if (!d) return false;
    bool ok = false;
    for (size = std::clamp<size_t>(size, 1024, kMaxFontFile);;
         size = std::min(size * 2, kMaxFontFile)) {
        out->resize(size);
        size_t got = 0;
        libdeflate_result r =
            ft().libdeflate_gzip_decompress(d, in.data(), n, out->data(), out->size(), &got);
        if (r == LIBDEFLATE_SUCCESS) {
            out->resize(got);
            ok = true;
        }
        if (r != LIBDEFLATE_INSUFFICIENT_SPACE || size >= kMaxFontFile) break;
    }
    ft().libdeflate_free_decompressor(d);
    return ok;
}

int32_t bdf_integer(FT_Face face, const char* name, int32_t fallback) {
    BDF_PropertyRec p;
    if (ft().FT_Get_BDF_Property(face, name, &p) != 0) return fallback;
    if (p.type == BDF_PROPERTY_TYPE_INTEGER) return p.u.integer;
    if (p.type == BDF_PROPERTY_TYPE_CARDINAL) return static_cast<int32_t>(p.u.cardinal);
    return fallback;
}

// FreeType counts in 64ths of a pixel; this rounds to the nearest whole one, halves up: 416 (6.5)
// gives 7 and 400 (6.25) gives 6.
int32_t pixels(FT_Pos v) {
    return static_cast<int32_t>((v + 32) >> 6);
}

// Copies the rendered bitmap of the glyph slot into g, rows bottom-up.
void take_bitmap(FT_GlyphSlot slot, RawGlyph* g) {
    const FT_Bitmap& b = slot->bitmap;
    bool mono = b.pixel_mode == FT_PIXEL_MODE_MONO;
    if (b.width == 0 || b.rows == 0 || (!mono && b.pixel_mode != FT_PIXEL_MODE_GRAY)) return;
    g->left = slot->bitmap_left;
    // bitmap_top is the height of the top edge above the baseline, so top 7 with 9 rows gives -2,
    // two rows below it.
    g->bottom = slot->bitmap_top - static_cast<int32_t>(b.rows);
    g->width = static_cast<int32_t>(b.width);
    g->height = static_cast<int32_t>(b.rows);
    g->coverage.assign(static_cast<size_t>(g->width) * g->height, 0);
    for (int32_t r = 0; r < g->height; ++r) {
        // The pitch goes down one row, whatever its sign.
        const uint8_t* row = b.buffer + static_cast<ptrdiff_t>(r) * b.pitch;
        uint8_t* out = &g->coverage[static_cast<size_t>(g->height - 1 - r) * g->width];
        // Mono rows hold eight pixels a byte, leftmost in the high bit: pixel 10 is byte 1, mask
        // 0x20.
        for (int32_t x = 0; x < g->width; ++x)
            out[x] = mono ? ((row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0) : row[x];
    }
}

// Advance of a glyph index; fills the ink when asked. A scalable font's advance is read from its
// tables whether or not the ink is made, so that measuring and rasterising agree without loading
// every outline: light hinting never changes an advance, only rounds it to the pixel.
int32_t load_glyph(FT_Face face, FT_UInt index, FT_Int32 flags, bool rasterise, RawGlyph* g) {
    const bool scalable = FT_IS_SCALABLE(face);
    int32_t advance = 0;
    if (scalable) {
        FT_Fixed a = 0;  // 16.16
        if (ft().FT_Get_Advance(face, index, flags, &a) != 0) return 0;
        advance = pixels(static_cast<FT_Pos>((a + 512) >> 10));
        if (!rasterise) return advance;
    }
    // Without the ink a bitmap strike is not even unpacked glyph by glyph.
    FT_Int32 what = rasterise ? FT_LOAD_RENDER : FT_LOAD_BITMAP_METRICS_ONLY;
    if (ft().FT_Load_Glyph(face, index, flags | what) != 0) return scalable ? advance : 0;
    if (rasterise) take_bitmap(face->glyph, g);
    return scalable ? advance : pixels(face->glyph->advance.x);
}

void fill_glyphs(FT_Face face, FT_Int32 flags, bool rasterise, RawStrike* raw) {
    RawGlyph scratch;
    FT_UInt space = ft().FT_Get_Char_Index(face, ' ');
    int32_t space_advance = load_glyph(face, space, flags, false, &scratch);
    for (int c = 0; c < 256; ++c) {
        RawGlyph& g = raw->glyphs[c];
        uint32_t code = cp850_glyph(static_cast<uint8_t>(c));
        FT_UInt index = code ? ft().FT_Get_Char_Index(face, code) : 0;
        g.in_font = index != 0;
        if (c == 0 || c == 255) {
            // Nothing shows for them; 255 keeps the width of the font's own glyph.
            g.advance = (c == 255 && index) ? load_glyph(face, index, flags, false, &scratch)
                                            : space_advance;
        } else if (is_procedural(static_cast<uint8_t>(c))) {
            g.advance = index ? load_glyph(face, index, flags, false, &scratch) : 0;
        } else {
            g.advance = load_glyph(face, index, flags, rasterise, &g);
        }
    }
    int32_t sum = 0;
    for (int c = 32; c < 127; ++c) sum += raw->glyphs[c].advance;
    raw->metrics.ave_char_width = (sum + 47) / 95;
    if (ft().FT_Load_Glyph(face, ft().FT_Get_Char_Index(face, 'x'), flags) == 0)
        raw->metrics.lowercase_ascent = pixels(face->glyph->metrics.horiBearingY);
}

void fill_line_cell(FT_Face face, int32_t em_height, FontMetrics* m) {
    // Scalable fonts round the cell outward so that no ink leaves it.
    m->max_ascender = static_cast<int32_t>((face->size->metrics.ascender + 63) >> 6);
    // FreeType's descender is negative below the baseline, so it is negated, then rounded up: -150
    // gives 213 >> 6 = 3 rows.
    m->max_descender = static_cast<int32_t>((-face->size->metrics.descender + 63) >> 6);
    m->max_baseline_ext = m->max_ascender + m->max_descender;
    m->em_height = em_height > 0 ? em_height : m->max_baseline_ext;
    m->internal_leading = std::max(0, m->max_baseline_ext - m->em_height);
    m->external_leading = 0;
    copy_text(m->family_name, face->family_name ? face->family_name : "");
}

}  // namespace

bool load_bitmap_strike(const std::string& path, bool rasterise, RawStrike* out) {
    FT_Library lib = library();
    std::vector<uint8_t>& file = font_state().file_read;
    std::vector<uint8_t>& data = font_state().file_unpacked;
    if (!lib || !read_whole_file(path, kMaxFontFile, &file)) return false;
    bool packed = file.size() > 2 && file[0] == 0x1F && file[1] == 0x8B;
    if (packed && !gunzip(file, &data)) return false;
    if (!packed) data.swap(file);
    // Straight to the PCF driver: FreeType would otherwise offer the data to each driver in turn.
    FT_Open_Args args{};
    args.flags = FT_OPEN_MEMORY;
    args.memory_base = data.data();
    args.memory_size = static_cast<FT_Long>(data.size());
    if (FT_Module pcf = ft().FT_Get_Module(lib, "pcf")) {
        args.flags |= FT_OPEN_DRIVER;
        args.driver = pcf;
    }
    FT_Face face = nullptr;
    if (ft().FT_Open_Face(lib, &args, 0, &face) != 0) return false;
    bool ok = FT_HAS_FIXED_SIZES(face) && ft().FT_Select_Size(face, 0) == 0 &&
              ft().FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0;
    if (ok) {
        FontMetrics& m = out->metrics;
        int32_t point = bdf_integer(face, "POINT_SIZE", 0);
        int32_t pixel = bdf_integer(face, "PIXEL_SIZE", face->available_sizes[0].height);
        m.nominal_point_size = static_cast<uint16_t>(std::clamp(point, 0, 0xFFFF));
        m.x_device_res =
            static_cast<uint16_t>(std::clamp(bdf_integer(face, "RESOLUTION_X", 0), 0, 0xFFFF));
        m.y_device_res =
            static_cast<uint16_t>(std::clamp(bdf_integer(face, "RESOLUTION_Y", 0), 0, 0xFFFF));
        fill_line_cell(face, pixel, &m);
        fill_glyphs(face, FT_LOAD_DEFAULT, rasterise, out);
    }
    ft().FT_Done_Face(face);
    return ok;
}

bool load_outline_strike(const std::string& path, uint16_t decipoints, bool rasterise,
                         RawStrike* out) {
    FT_Library lib = library();
    FT_Face face = nullptr;
    if (!lib || ft().FT_New_Face(lib, path.c_str(), 0, &face) != 0) return false;
    constexpr FT_UInt kRes = kDisplayFontResolution;
    bool ok = FT_IS_SCALABLE(face) && ft().FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0 &&
              ft().FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(decipoints) * 64 / 10, kRes,
                                    kRes) == 0;
    if (ok) {
        FontMetrics& m = out->metrics;
        m.nominal_point_size = decipoints;
        m.x_device_res = kRes;
        m.y_device_res = kRes;
        fill_line_cell(face, (decipoints * static_cast<int32_t>(kRes) + 360) / 720, &m);
        fill_glyphs(face, FT_LOAD_TARGET_LIGHT, rasterise, out);
    }
    ft().FT_Done_Face(face);
    return ok;
}

void freetype_end() {
    FontState& state = font_state();
    if (state.freetype) ft().FT_Done_FreeType(state.freetype);
    state.freetype = nullptr;
    state.file_read = {};
    state.file_unpacked = {};
}

}  // namespace pm
