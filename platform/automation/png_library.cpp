#include "platform/automation/png_library.h"

#include "platform/base/shared_library.h"

namespace pm {
namespace {

constexpr const char kLibraryName[] = "libpng16.so.16";

bool fill(PngLibrary* out) {
    void* library = open_shared_library(kLibraryName);
    bool ok = library != nullptr;
#define PM_PNG_LOOK_UP(name) ok = ok && find_function(library, kLibraryName, #name, &out->name);
    PM_PNG_FUNCTIONS(PM_PNG_LOOK_UP)
#undef PM_PNG_LOOK_UP
    return ok;
}

}  // namespace

const PngLibrary* png_library() {
    return loaded_once(&fill);
}

}  // namespace pm
