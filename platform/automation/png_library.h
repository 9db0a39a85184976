// libpng, opened when a script first writes or reads a picture rather than linked: most runs
// write none, and would load it and zlib for nothing. Its header gives the types; its functions
// are called through this table, by their own names.
#pragma once
#include <png.h>

#include "platform/base/shared_library.h"

namespace pm {

// Every libpng function the automation calls.
#define PM_PNG_FUNCTIONS(X)        \
    X(png_create_info_struct)      \
    X(png_create_read_struct)      \
    X(png_create_write_struct)     \
    X(png_destroy_read_struct)     \
    X(png_destroy_write_struct)    \
    X(png_get_image_height)        \
    X(png_get_image_width)         \
    X(png_get_rowbytes)            \
    X(png_init_io)                 \
    X(png_longjmp)                 \
    X(png_read_image)              \
    X(png_read_info)               \
    X(png_read_update_info)        \
    X(png_set_IHDR)                \
    X(png_set_bgr)                 \
    X(png_set_filler)              \
    X(png_set_gray_to_rgb)         \
    X(png_set_interlace_handling)  \
    X(png_set_keep_unknown_chunks) \
    X(png_set_longjmp_fn)          \
    X(png_set_palette_to_rgb)      \
    X(png_set_strip_16)            \
    X(png_set_strip_alpha)         \
    X(png_set_user_limits)         \
    X(png_write_end)               \
    X(png_write_info)              \
    X(png_write_row)

struct PngLibrary {
    PM_PNG_FUNCTIONS(PM_LIBRARY_MEMBER)
};

// The library, loaded on first use and kept for the life of the process; null, after one line
// on stderr, when it or one of its functions is missing.
const PngLibrary* png_library();

// The table at a call, once png_library has found it.
inline const PngLibrary& pl() {
    return *png_library();
}

}  // namespace pm
