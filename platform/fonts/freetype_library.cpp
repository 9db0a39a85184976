/*
 * Fills one table from two shared libraries, FreeType first and then libdeflate. One lookup serves
 * both, so its single result decides whether the table can be used.
 */
#include "platform/fonts/freetype_library.h"

#include "platform/base/shared_library.h"

namespace pm {
namespace {

constexpr const char kFreeType[] = "libfreetype.so.6";
constexpr const char kDeflate[] = "libdeflate.so.0";

bool fill(FreeTypeLibrary* out) {
    LibraryLookup lookup;
    lookup.open(kFreeType);
    PM_FREETYPE_FUNCTIONS(PM_LIBRARY_LOOK_UP)
    lookup.open(kDeflate);
    PM_DEFLATE_FUNCTIONS(PM_LIBRARY_LOOK_UP)
    return lookup.ok;
}

}  // namespace

const FreeTypeLibrary* freetype_library() {
    return loaded_once(&fill);
}

}  // namespace pm
