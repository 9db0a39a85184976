#include "platform/fonts/fontconfig_library.h"

#include <dlfcn.h>

#include <cstdio>

namespace pm {
namespace {

constexpr const char kLibraryName[] = "libfontconfig.so.1";

struct Loaded {
    bool tried = false;  // the first call has run
    bool ok = false;     // every function was found
    FcLibrary library;   // the functions
};

bool load(FcLibrary* out) {
    void* handle = dlopen(kLibraryName, RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) {
        std::fprintf(stderr, "pagrel: cannot load %s: %s\n", kLibraryName, dlerror());
        return false;
    }
    bool ok = true;
#define PM_FC_LOOK_UP(name)                                                       \
    out->name = reinterpret_cast<decltype(out->name)>(dlsym(handle, "Fc" #name)); \
    if (out->name == nullptr) {                                                   \
        std::fprintf(stderr, "pagrel: %s has no Fc%s\n", kLibraryName, #name);    \
        ok = false;                                                               \
    }
    PM_FC_FUNCTIONS(PM_FC_LOOK_UP)
#undef PM_FC_LOOK_UP
    return ok;
}

}  // namespace

const FcLibrary* fontconfig_library() {
    static Loaded loaded;
    if (!loaded.tried) {
        loaded.tried = true;
        loaded.ok = load(&loaded.library);
    }
    return loaded.ok ? &loaded.library : nullptr;
}

}  // namespace pm
