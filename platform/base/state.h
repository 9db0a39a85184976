// What the base floor keeps: the rasters whose pixels a host lent them.
#pragma once
#include <vector>

#include "platform/base/surface.h"

namespace pm {

struct LentSurfaces {
    std::vector<Surface*> lent;   // surfaces whose pixels live in a host's memory, so that the
                                  // host can take its memory back (reclaim_surfaces)
};

// The surfaces lent in this run. The one instance is the platform's
// (session/platform_state.cpp).
LentSurfaces& lent_surfaces();

}  // namespace pm
