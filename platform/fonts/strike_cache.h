// Strikes kept between runs, as drawn: a start that draws with a strike a run before it drew
// takes it from its file here instead of unpacking the font file and converting every glyph
// again, which is most of what drawing with a bitmap font first costs. Fonts internal.
//
// One file a strike, beside the font list: $XDG_CACHE_HOME/pagrel/strikes/<key hash>. It
// names what it was made of (the font file, its kind, the size an outline font is rendered at,
// the simulations) and the stamps of that file and of the program that made it; a file that
// names another strike, a stamp that no longer holds, or a file that does not read back whole
// and well formed is not used, and the strike is made from its font file again and kept anew.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/fonts/layer.h"
#include "platform/fonts/strike.h"

namespace pm {

// The file that keeps the strike of source, beside the font list at list_path; empty when the
// list has no place either.
std::string strike_cache_path(const std::string& list_path, const StrikeSource& source);

// The strike kept at path when it is still the one source makes; nullptr otherwise.
std::shared_ptr<Strike> read_cached_strike(const std::string& path, const StrikeSource& source);

// Keeps the strike that source made. A failure leaves no file behind and is not reported: the
// next start makes the strike from its font file again. A strike too large to be read back is
// not kept.
void write_cached_strike(const std::string& path, const StrikeSource& source,
                         const Strike& strike);

// The two halves of the calls above, on the file's bytes: what write_cached_strike writes
// (empty when the strike cannot be kept), and the strike that bytes read back hold, under the
// same conditions as read_cached_strike.
std::vector<uint8_t> encode_strike(const StrikeSource& source, const Strike& strike);
std::shared_ptr<Strike> decode_strike(const uint8_t* bytes, size_t size,
                                      const StrikeSource& source);

}  // namespace pm
