// PNG files through libpng.
#include "platform/display/png.h"

#include <png.h>

#include <bit>
#include <cstdio>
#include <vector>

namespace pm {

namespace {

// Writes surfaces and ARGB icons as PNG files and reads PNG files back into surfaces. Both writers
// go through write_file, which owns the open file, and write_rows, which asks a RowFill callback
// for one file row at a time, so the two pixel layouts share a single encoder path. Any libpng
// error jumps back to the setjmp in write_rows or read_rows, which frees the libpng structs and
// returns false. The struct here closes a file on scope exit unless its pointer has been cleared.
struct File {
    FILE* f = nullptr;   // closed with the struct
    ~File() {
        if (f) std::fclose(f);
    }
};

// libpng reports errors through longjmp; without exceptions that is the one way out of it. The
// callers say what failed in their own words.
void quiet_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
// Does nothing, so a libpng warning neither prints nor stops the work.
void quiet_warning(png_structp, png_const_charp) {}

bool write_rows(FILE* f, const Surface& s) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet_error, quiet_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_byte> row(static_cast<size_t>(s.width) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height),
                 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = s.height - 1; y >= 0; --y) {
        for (int32_t x = 0; x < s.width; ++x) {
            Rgb c = s.at(x, y);
            row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(c >> 16);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(c >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(c);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The surface's pixels are 0x00RRGGBB words, in memory blue, green, red and a zero byte on a
// little-endian machine: libpng writes its rows straight into them in that order.
static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian words");

bool read_rows(FILE* f, Surface* out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet_error, quiet_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, f);
    png_set_user_limits(png, 8192, 8192);   // no picture larger than a screen may be
    // The picture is all that is wanted: every other chunk (texts, colour profiles, ...) is
    // passed over unread. libpng would allocate whatever a text chunk claims to hold, 2 GB for
    // a file of a few bytes.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);
    png_set_strip_16(png);
    png_set_palette_to_rgb(png);
    png_set_gray_to_rgb(png);
    png_set_strip_alpha(png);
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    // An interlaced file holds the picture in seven passes, each over the whole picture; libpng
    // puts them together when all rows are read at once.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    int32_t w = static_cast<int32_t>(png_get_image_width(png, info));
    int32_t h = static_cast<int32_t>(png_get_image_height(png, info));
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * sizeof(Rgb)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    out->resize(w, h);
    rows.resize(static_cast<size_t>(h));
    for (int32_t y = 0; y < h; ++y)  // the file's first row is the surface's top one
        rows[static_cast<size_t>(h - 1 - y)] = reinterpret_cast<png_bytep>(&out->at(0, y));
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

bool write_png_file(const Surface& surface, const char* path) {
    if (!path || surface.width <= 0 || surface.height <= 0) return false;
    File file;
    file.f = std::fopen(path, "wb");
    bool ok = file.f && write_rows(file.f, surface);
    if (file.f && std::fclose(file.f) != 0) ok = false;
    file.f = nullptr;
    if (!ok) std::fprintf(stderr, "pagrel: cannot write the picture %s\n", path);
    return ok;
}

bool read_png_file(const char* path, Surface* out) {
    if (!path || !out) return false;
    File file;
    file.f = std::fopen(path, "rb");
    // The File destructor closes the file on either outcome; a failed read prints nothing, unlike
    // a failed write.
    return file.f && read_rows(file.f, out);
}

}  // namespace pm
