// The host font list kept between runs, so that a start neither builds fontconfig's
// configuration nor opens a font file to measure it: only the strikes that are drawn with are
// read. Fonts internal.
//
// One text file, $XDG_CACHE_HOME/pagrel/fonts (else ~/.cache/pagrel/fonts). Besides the
// enumeration, with each font's widths, it records what the list was made from: the program
// file, the font sources asked for, the environment fontconfig reads, and the size, times and
// identity of every configuration file and directory, font directory and fontconfig cache
// directory, and of each font file it measured (and of the user's configuration places, present
// or not), directories first. Any of these changed, or a file that does not read back whole and
// well formed, and the list is made anew and the file rewritten.
//
// Checking costs one stat a path. A font added, removed or renamed changes its directory; a file
// rewritten in place changes only itself, so each measured file is looked at. The bold and
// italic files are only named: the list holds nothing read from them (their strikes are read
// when realised), and what fontconfig reports of them changes only when it rebuilds its cache,
// which changes a cache directory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/fonts/layer.h"

namespace pm {

// The cache file's path; empty when there is no home directory to keep it in.
std::string font_cache_path();

// The fonts of the cache file when it is still true for these sources and says it was made by
// this program for them; false otherwise (fonts is then left empty).
bool read_font_cache(const std::string& path, const FontSources& sources,
                     std::vector<PublicFont>* fonts);

// Writes the list with the stamps of what it came from (watched: the configuration files and
// the directories fontconfig read; the measured font files are taken from the fonts). A failure
// leaves no file behind and is not reported: the next start measures again. A list that would
// not read back as it is (a line break in a name or a file, a path that stat cannot take as it
// is, more than the reader reads) is not written either.
void write_font_cache(const std::string& path, const FontSources& sources,
                      const std::vector<PublicFont>& fonts,
                      const std::vector<std::string>& watched);

// The two halves of the calls above, on the file's text: the fonts that bytes read back hold,
// under the same conditions as read_font_cache, and what write_font_cache writes (false, text
// empty, when the list cannot be kept).
bool decode_font_cache(const uint8_t* bytes, size_t size, const FontSources& sources,
                       std::vector<PublicFont>* fonts);
bool encode_font_cache(const FontSources& sources, const std::vector<PublicFont>& fonts,
                       const std::vector<std::string>& watched, std::string* text);

}  // namespace pm
