/*
 * Looks up the listed libpng functions in one shared library; png_library passes that work to
 * loaded_once and returns its table.
 */
#include "platform/automation/png_library.h"

#include "platform/base/shared_library.h"

namespace pm {
namespace {

constexpr const char kLibraryName[] = "libpng16.so.16";

bool fill(PngLibrary* out) {
    LibraryLookup lookup;
    lookup.open(kLibraryName);
    PM_PNG_FUNCTIONS(PM_LIBRARY_LOOK_UP)
    return lookup.ok;
}

}  // namespace

const PngLibrary* png_library() {
    return loaded_once(&fill);
}

}  // namespace pm
