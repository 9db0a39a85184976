// FreeType, and libdeflate that unpacks the PCF files for it, opened when a font file is first
// read rather than linked: a start that draws only with strikes kept from an earlier run
// (strike_cache.h) reads no font file, and would load them, libpng, zlib and brotli for nothing.
// Their headers give the types; their functions are called through this table, by their own
// names. Fonts internal.
#pragma once
#include <ft2build.h>
#include <libdeflate.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_BDF_H
#include FT_MODULE_H

#include "platform/base/shared_library.h"

namespace pm {

// Every function of each library the font layer calls.
#define PM_FREETYPE_FUNCTIONS(X) \
    X(FT_Done_Face)              \
    X(FT_Done_FreeType)          \
    X(FT_Get_Advance)            \
    X(FT_Get_BDF_Property)       \
    X(FT_Get_Char_Index)         \
    X(FT_Get_Module)             \
    X(FT_Init_FreeType)          \
    X(FT_Load_Glyph)             \
    X(FT_New_Face)               \
    X(FT_Open_Face)              \
    X(FT_Select_Charmap)         \
    X(FT_Select_Size)            \
    X(FT_Set_Char_Size)

#define PM_DEFLATE_FUNCTIONS(X)      \
    X(libdeflate_alloc_decompressor) \
    X(libdeflate_free_decompressor)  \
    X(libdeflate_gzip_decompress)

struct FreeTypeLibrary {
    PM_FREETYPE_FUNCTIONS(PM_LIBRARY_MEMBER)
    PM_DEFLATE_FUNCTIONS(PM_LIBRARY_MEMBER)
};

// The libraries, loaded on first use and kept for the life of the process; null, after one line
// on stderr, when one of them or of their functions is missing.
const FreeTypeLibrary* freetype_library();

// The table at a call, once freetype_library has found it.
inline const FreeTypeLibrary& ft() {
    return *freetype_library();
}

}  // namespace pm
