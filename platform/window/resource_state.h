// What the program registered as its resources, by id.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

#include "platform/window/resources.h"

namespace pm {

struct UserResource {
    const void* data = nullptr;   // the program's data, not copied
    size_t size = 0;
};

struct Resources {
    std::map<uint16_t, const char*> strings;                 // by id
    std::map<int32_t, const MenuTemplate*> menus;            // by id
    std::map<int32_t, const AccelTable*> accels;             // by id
    std::map<int32_t, const Icon*> icons;                    // by id
    std::map<std::pair<uint16_t, uint16_t>, UserResource> user;   // by type and id
};

// This run's resources. The one instance is the platform's (session/platform_state.cpp),
// forgotten with the rest of the window system at its end.
Resources& resource_state();

}  // namespace pm
