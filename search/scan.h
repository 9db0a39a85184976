// The scan for the next match of the stored phrase: in time linear in the bytes scanned, whatever
// the phrase and the file.
#pragma once
#include <cstdint>

#include "core/document.h"
#include "search/search.h"

// The first match at or after `from` that forward movement from p reaches (no ^Z stands after p
// up to it), or kNoPosition. from is p or p + 1.
int32_t ScanForward(const SearchState& search, const Document& d, uint32_t p, uint32_t from);

// The last match at or before `from` (which may be -1: nothing), or kNoPosition.
int32_t ScanBackward(const SearchState& search, const Document& d, int32_t from);
