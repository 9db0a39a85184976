// What the font layer keeps: the font set in use, FreeType, and the buffers font files are
// read into.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/fonts/file_stamp.h"
#include "platform/fonts/layer.h"

struct FT_LibraryRec_;

namespace pm {

struct FontState {
    FontLayer layer;                    // the font set in use and its strikes
    int64_t host_strikes_read = 0;      // strikes read from host files since the process
                                        // started; kept through fonts_end
    FT_LibraryRec_* freetype = nullptr; // FreeType, started when a font file is first read
    // The file and its unpacked bytes, kept from one strike to the next: measuring the font
    // list reads some fifty, and fresh buffers for each would be paged in anew each time.
    std::vector<uint8_t> file_read;     // as read
    std::vector<uint8_t> file_unpacked; // unpacked
    RunningProgram program;             // the program's own file, read once; kept through
                                        // fonts_end
};

// The font layer's state. The one instance is the platform's (session/platform_state.cpp);
// fonts_end forgets it.
FontState& font_state();

}  // namespace pm
