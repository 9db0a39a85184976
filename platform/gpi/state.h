// What the drawing operations keep between calls: the buffer a fill's parts are written into.
#pragma once

#include "platform/base/types.h"

namespace pm {

inline constexpr int kGpiMostFillParts = 256;

struct GpiState {
    // The parts of the fill being written. Drawing runs on one thread and a fill never fills
    // within another, so one buffer serves; on the stack its 4 KB would be cleared on every
    // fill.
    Rect fill_parts[kGpiMostFillParts];
};

// The drawing operations' state. The one instance is the platform's
// (session/platform_state.cpp).
GpiState& gpi_state();

}  // namespace pm
