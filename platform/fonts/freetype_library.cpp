#include "platform/fonts/freetype_library.h"

#include "platform/base/shared_library.h"

namespace pm {
namespace {

constexpr const char kFreeType[] = "libfreetype.so.6";
constexpr const char kDeflate[] = "libdeflate.so.0";

bool fill(FreeTypeLibrary* out) {
    bool ok = true;
    const char* file = kFreeType;
    void* library = open_shared_library(file);
#define PM_FREETYPE_LOOK_UP(name) ok = ok && find_function(library, file, #name, &out->name);
    PM_FREETYPE_FUNCTIONS(PM_FREETYPE_LOOK_UP)
    file = kDeflate;
    library = ok ? open_shared_library(file) : nullptr;
    PM_DEFLATE_FUNCTIONS(PM_FREETYPE_LOOK_UP)
#undef PM_FREETYPE_LOOK_UP
    return ok;
}

}  // namespace

const FreeTypeLibrary* freetype_library() {
    return loaded_once(&fill);
}

}  // namespace pm
