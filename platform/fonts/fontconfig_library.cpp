/*
 * Fills a table of fontconfig functions by name, putting back the Fc the list leaves out:
 * CharSetCreate is looked up as FcCharSetCreate.
 */
#include "platform/fonts/fontconfig_library.h"

#include "platform/base/shared_library.h"

namespace pm {
namespace {

constexpr const char kLibraryName[] = "libfontconfig.so.1";

bool fill(FcLibrary* out) {
    LibraryLookup lookup;
    lookup.open(kLibraryName);
#define PM_FC_LOOK_UP(name) lookup.find("Fc" #name, &out->name);
    PM_FC_FUNCTIONS(PM_FC_LOOK_UP)
#undef PM_FC_LOOK_UP
    return lookup.ok;
}

}  // namespace

const FcLibrary* fontconfig_library() {
    return loaded_once(&fill);
}

}  // namespace pm
