// fontconfig, opened when the font list is measured rather than linked: a start that finds the
// list kept between runs uses none of it, and would load it and expat for nothing. fontconfig's
// header gives the types; its functions are called through this table. Fonts internal.
#pragma once
#include <fontconfig/fontconfig.h>

namespace pm {

// Every fontconfig function the platform calls, by name without the Fc.
#define PM_FC_FUNCTIONS(X)          \
    X(CharSetAddChar)               \
    X(CharSetCreate)                \
    X(CharSetDestroy)               \
    X(CharSetIntersectCount)        \
    X(ConfigBuildFonts)             \
    X(ConfigCreate)                 \
    X(ConfigDestroy)                \
    X(ConfigGetCacheDirs)           \
    X(ConfigGetConfigDirs)          \
    X(ConfigGetConfigFiles)         \
    X(ConfigGetFilename)            \
    X(ConfigGetFontDirs)            \
    X(ConfigParseAndLoad)           \
    X(ConfigParseAndLoadFromMemory) \
    X(FontList)                     \
    X(FontSetDestroy)               \
    X(ObjectSetBuild)               \
    X(ObjectSetDestroy)             \
    X(PatternAddBool)               \
    X(PatternAddString)             \
    X(PatternCreate)                \
    X(PatternDestroy)               \
    X(PatternGetCharSet)            \
    X(PatternGetDouble)             \
    X(PatternGetInteger)            \
    X(PatternGetString)             \
    X(StrCmpIgnoreCase)             \
    X(StrFree)                      \
    X(StrListDone)                  \
    X(StrListNext)

struct FcLibrary {
#define PM_FC_MEMBER(name) decltype(&Fc##name) name = nullptr;
    PM_FC_FUNCTIONS(PM_FC_MEMBER)
#undef PM_FC_MEMBER
};

// The library, loaded on first use and kept for the life of the process; null, after one line
// on stderr, when it or one of its functions is missing.
const FcLibrary* fontconfig_library();

}  // namespace pm
