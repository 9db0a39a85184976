/*
 * Thin wrappers over dlopen and dlsym that turn a failure into a stderr line and nullptr.
 */
#include "platform/base/shared_library.h"

#include <dlfcn.h>

#include <cstdio>

namespace pm {

void* open_shared_library(const char* name) {
    // RTLD_LOCAL keeps its names from resolving symbols of libraries loaded later.
    void* handle = dlopen(name, RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) std::fprintf(stderr, "pagrel: cannot load %s: %s\n", name, dlerror());
    return handle;
}

void* shared_library_symbol(void* library, const char* library_name, const char* symbol) {
    void* address = dlsym(library, symbol);
    if (address == nullptr) std::fprintf(stderr, "pagrel: %s has no %s\n", library_name, symbol);
    return address;
}

}  // namespace pm
