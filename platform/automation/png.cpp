// PNG files through libpng.
#include "platform/automation/png.h"

#include <bit>
#include <cstdio>
#include <vector>

#include "platform/automation/png_library.h"

namespace pm {

namespace {

struct File {
    FILE* f = nullptr;   // closed with the struct
    ~File() {
        if (f) std::fclose(f);
    }
};

// libpng reports errors through longjmp; without exceptions that is the one way out of it. The
// callers say what failed in their own words.
void quiet_error(png_structp png, png_const_charp) {
    pl().png_longjmp(png, 1);
}
void quiet_warning(png_structp, png_const_charp) {}

// Where an error jumps to: png_jmpbuf, which names libpng's function itself.
jmp_buf& jump_buffer(png_structp png) {
    return *pl().png_set_longjmp_fn(png, longjmp, sizeof(jmp_buf));
}

// Fills the 8-bit samples of one file row (row 0 at the top) of the picture.
using RowFill = void (*)(const void* picture, int32_t top_row, png_byte* out);

// The picture as a PNG of width x height pixels with the given colour type (RGB or RGBA).
bool write_rows(FILE* f, int32_t width, int32_t height, int colour_type, RowFill fill,
                const void* picture) {
    if (!png_library()) return false;
    png_structp png =
        pl().png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet_error, quiet_warning);
    if (!png) return false;
    png_infop info = pl().png_create_info_struct(png);
    if (!info) {
        pl().png_destroy_write_struct(&png, nullptr);
        return false;
    }
    size_t channels = colour_type == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 3;
    std::vector<png_byte> row(static_cast<size_t>(width) * channels);
    if (setjmp(jump_buffer(png))) {
        pl().png_destroy_write_struct(&png, &info);
        return false;
    }
    pl().png_init_io(png, f);
    pl().png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                      8, colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                      PNG_FILTER_TYPE_DEFAULT);
    pl().png_write_info(png, info);
    for (int32_t y = 0; y < height; ++y) {
        fill(picture, y, row.data());
        pl().png_write_row(png, row.data());
    }
    pl().png_write_end(png, nullptr);
    pl().png_destroy_write_struct(&png, &info);
    return true;
}

void fill_surface_row(const void* picture, int32_t top_row, png_byte* out) {
    const auto& s = *static_cast<const Surface*>(picture);
    int32_t y = s.height - 1 - top_row;
    for (int32_t x = 0; x < s.width; ++x) {
        Rgb c = s.at(x, y);
        out[static_cast<size_t>(x) * 3] = static_cast<png_byte>(c >> 16);
        out[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(c >> 8);
        out[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(c);
    }
}

struct ArgbPicture {
    const uint32_t* pixels;   // 0xAARRGGBB, row 0 at the top
    int32_t width;
};

void fill_argb_row(const void* picture, int32_t top_row, png_byte* out) {
    const auto& p = *static_cast<const ArgbPicture*>(picture);
    const uint32_t* row = p.pixels + static_cast<size_t>(top_row) * static_cast<size_t>(p.width);
    for (int32_t x = 0; x < p.width; ++x) {
        png_byte* o = out + static_cast<size_t>(x) * 4;
        o[0] = static_cast<png_byte>(row[x] >> 16);
        o[1] = static_cast<png_byte>(row[x] >> 8);
        o[2] = static_cast<png_byte>(row[x]);
        o[3] = static_cast<png_byte>(row[x] >> 24);
    }
}

// Writes the file at path with write, closing it; one line on stderr when anything fails.
template <typename Write>
bool write_file(const char* path, Write write) {
    File file;
    file.f = std::fopen(path, "wb");
    bool ok = file.f && write(file.f);
    if (file.f && std::fclose(file.f) != 0) ok = false;
    file.f = nullptr;
    if (!ok) std::fprintf(stderr, "pagrel: cannot write the picture %s\n", path);
    return ok;
}

// The surface's pixels are 0x00RRGGBB words, in memory blue, green, red and a zero byte on a
// little-endian machine: libpng writes its rows straight into them in that order.
static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian words");

bool read_rows(FILE* f, Surface* out) {
    if (!png_library()) return false;
    png_structp png =
        pl().png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet_error, quiet_warning);
    if (!png) return false;
    png_infop info = pl().png_create_info_struct(png);
    if (!info) {
        pl().png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    std::vector<png_bytep> rows;
    if (setjmp(jump_buffer(png))) {
        pl().png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    pl().png_init_io(png, f);
    pl().png_set_user_limits(png, 8192, 8192);  // no picture larger than a screen may be
    // The picture is all that is wanted: every other chunk (texts, colour profiles, ...) is
    // passed over unread. libpng would allocate whatever a text chunk claims to hold, 2 GB for
    // a file of a few bytes.
    pl().png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    pl().png_read_info(png, info);
    pl().png_set_strip_16(png);
    pl().png_set_palette_to_rgb(png);
    pl().png_set_gray_to_rgb(png);
    pl().png_set_strip_alpha(png);
    pl().png_set_bgr(png);
    pl().png_set_filler(png, 0, PNG_FILLER_AFTER);
    // An interlaced file holds the picture in seven passes, each over the whole picture; libpng
    // puts them together when all rows are read at once.
    pl().png_set_interlace_handling(png);
    pl().png_read_update_info(png, info);
    int32_t w = static_cast<int32_t>(pl().png_get_image_width(png, info));
    int32_t h = static_cast<int32_t>(pl().png_get_image_height(png, info));
    if (pl().png_get_rowbytes(png, info) != static_cast<size_t>(w) * sizeof(Rgb)) {
        pl().png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    out->resize(w, h);
    rows.resize(static_cast<size_t>(h));
    for (int32_t y = 0; y < h; ++y)  // the file's first row is the surface's top one
        rows[static_cast<size_t>(h - 1 - y)] = reinterpret_cast<png_bytep>(&out->at(0, y));
    pl().png_read_image(png, rows.data());
    pl().png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

bool write_png_file(const Surface& surface, const char* path) {
    if (!path || surface.width <= 0 || surface.height <= 0) return false;
    return write_file(path, [&](FILE* f) {
        return write_rows(f, surface.width, surface.height, PNG_COLOR_TYPE_RGB, fill_surface_row,
                          &surface);
    });
}

bool write_argb_png_file(const uint32_t* argb_top_down, int32_t width, int32_t height,
                         const char* path) {
    if (!path || !argb_top_down || width <= 0 || height <= 0) return false;
    ArgbPicture picture{argb_top_down, width};
    return write_file(path, [&](FILE* f) {
        return write_rows(f, width, height, PNG_COLOR_TYPE_RGB_ALPHA, fill_argb_row, &picture);
    });
}

bool read_png_file(const char* path, Surface* out) {
    if (!path || !out) return false;
    File file;
    file.f = std::fopen(path, "rb");
    return file.f && read_rows(file.f, out);
}

}  // namespace pm
