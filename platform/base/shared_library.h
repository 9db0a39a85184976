// Libraries opened at run time rather than linked, where only some runs need them (SDL and the
// X client libraries for their back ends, fontconfig to measure the fonts, FreeType to read a
// font file, libpng for pictures): their functions are looked up by name into a table once, and
// what is missing is said on stderr in one line.
#pragma once

namespace pm {

// Opens the library; nullptr, after a line on stderr, when it cannot be loaded. It stays loaded
// for the life of the process.
void* open_shared_library(const char* name);

// The address of symbol in the library; nullptr, after a line on stderr, when it has none.
void* shared_library_symbol(void* library, const char* library_name, const char* symbol);

// Sets *function to symbol of the library (a null library finds nothing); false when missing.
template <typename Function>
bool find_function(void* library, const char* library_name, const char* symbol,
                   Function* function) {
    *function =
        library ? reinterpret_cast<Function>(shared_library_symbol(library, library_name, symbol))
                : nullptr;
    return *function != nullptr;
}

// The table fill makes, on the first call; nullptr from then on when fill failed.
template <typename Table>
const Table* loaded_once(bool (*fill)(Table*)) {
    // A static of its own, outside the platform's records: a library opened stays loaded for
    // the life of the process, whatever run of the window system opened it.
    static struct {
        bool tried = false;  // the first call has run
        bool ok = false;     // fill found everything
        Table table;         // the functions
    } loaded;
    if (!loaded.tried) {
        loaded.tried = true;
        loaded.ok = fill(&loaded.table);
    }
    return loaded.ok ? &loaded.table : nullptr;
}

}  // namespace pm
