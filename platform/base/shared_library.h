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

// Filling a table from one library or several in turn: each is opened only once everything
// before it was found, and each function is looked up only while nothing is missing, so what
// is missing is said once.
struct LibraryLookup {
    bool ok = true;              // everything asked for so far was found
    const char* file = nullptr;  // the library being read
    void* library = nullptr;     // it, opened; null when it could not be

    // Opens the next library.
    void open(const char* name) {
        file = name;
        library = ok ? open_shared_library(name) : nullptr;
        ok = library != nullptr;
    }
    // Sets *function to the symbol of the library being read; null once anything is missing.
    template <typename Function>
    void find(const char* symbol, Function* function) {
        *function = ok ? reinterpret_cast<Function>(shared_library_symbol(library, file, symbol))
                       : nullptr;
        ok = *function != nullptr;
    }
};

// A table's member for a function of the library's own name, and its look-up from within a
// fill that names its LibraryLookup `lookup` and its table `out`.
#define PM_LIBRARY_MEMBER(name) decltype(&::name) name = nullptr;
#define PM_LIBRARY_LOOK_UP(name) lookup.find(#name, &out->name);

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
