// The program's resources by id, and the system's own icons.
#include "platform/window/resources.h"

#include <map>
#include <utility>
#include <vector>

#include "platform/base/text.h"

namespace pm {

namespace {

// Looks up the program's strings, menus, accelerator tables, icons and user data by id, and draws
// two system icons of its own. The register functions store pointers in the maps of one shared
// Resources record and the load and find functions read them back, so registered data must outlive
// its use. Registering an id again replaces the earlier entry. The system icons stay apart from
// those maps: system_icon takes them from system_icons, which draws both on its first call.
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

// A local static is built on first use, so a register call made during another file's static
// initialisation still finds the maps constructed.
Resources& res() {
    static Resources the_resources;
    return the_resources;
}

constexpr int32_t kSysIconSize = 32;

// The error icon: a red disc with a white cross. The warning icon: a yellow disc with a black
// exclamation mark. Both with soft edges.
struct SystemIcons {
    uint32_t error[kSysIconSize * kSysIconSize];
    uint32_t warning[kSysIconSize * kSysIconSize];
    Icon error_icon{kSysIconSize, kSysIconSize, error};
    Icon warning_icon{kSysIconSize, kSysIconSize, warning};
};

uint32_t disc_alpha(int32_t x, int32_t y) {
    // Distance from the centre in quarter pixels, squared.
    int32_t cx = 2 * x + 1 - kSysIconSize, cy = 2 * y + 1 - kSysIconSize;
    int32_t d2 = cx * cx + cy * cy;
    // r_in is 29 * 29 = 841 and r_out is 31 * 31 = 961; the alpha falls linearly in d2 between
    // them. Pixel (2, 10) has cx = -27 and cy = -11, so d2 = 850 and the alpha is 255 * 111 / 120
    // = 235.
    int32_t r_in = (kSysIconSize - 3) * (kSysIconSize - 3);
    int32_t r_out = (kSysIconSize - 1) * (kSysIconSize - 1);
    if (d2 <= r_in) return 255;
    if (d2 >= r_out) return 0;
    return static_cast<uint32_t>(255 * (r_out - d2) / (r_out - r_in));
}

bool on_cross(int32_t x, int32_t y) {
    // a is 0 on one diagonal and b on the other. At x = 9, y = 11 gives a = -2 and is on the
    // cross, while y = 12 gives a = -3 and is off it.
    int32_t a = x - y, b = x + y - (kSysIconSize - 1);
    bool inside = x >= 9 && x <= 22 && y >= 9 && y <= 22;
    return inside && ((a >= -2 && a <= 2) || (b >= -2 && b <= 2));
}

bool on_exclamation(int32_t x, int32_t y) {
    bool column = x >= 14 && x <= 17;
    return column && ((y >= 6 && y <= 19) || (y >= 23 && y <= 26));
}

const SystemIcons& system_icons() {
    static SystemIcons icons;
    static bool drawn = false;
    if (!drawn) {
        for (int32_t y = 0; y < kSysIconSize; ++y) {
            for (int32_t x = 0; x < kSysIconSize; ++x) {
                uint32_t a = disc_alpha(x, y) << 24;
                size_t i = static_cast<size_t>(y) * kSysIconSize + x;
                // The colour is not scaled by the alpha: pixel (2, 10) of the error icon becomes
                // 0xEBCC0000.
                icons.error[i] = a | (on_cross(x, y) ? 0xFFFFFFu : 0xCC0000u);
                icons.warning[i] = a | (on_exclamation(x, y) ? 0x000000u : 0xFFCC00u);
            }
        }
        drawn = true;
    }
    return icons;
}

}  // namespace

void register_strings(const StringEntry* entries, size_t count) {
    if (!entries) return;
    for (size_t i = 0; i < count; ++i) res().strings[entries[i].id] = entries[i].text;
}

size_t load_string(uint16_t id, char* out, size_t size) {
    if (!out || size == 0) return 0;
    auto it = res().strings.find(id);
    // An unknown id and an id registered with a null text take the same path, so out is written in
    // both cases.
    return copy_text(out, size, it != res().strings.end() && it->second ? it->second : "");
}

void register_menu(int32_t id, const MenuTemplate* menu) { res().menus[id] = menu; }

const MenuTemplate* find_menu(int32_t id) {
    auto it = res().menus.find(id);
    return it == res().menus.end() ? nullptr : it->second;
}

void register_accel_table(int32_t id, const AccelTable* table) { res().accels[id] = table; }

const AccelTable* find_accel_table(int32_t id) {
    auto it = res().accels.find(id);
    return it == res().accels.end() ? nullptr : it->second;
}

void register_icon(int32_t id, const Icon* icon) { res().icons[id] = icon; }

const Icon* find_icon(int32_t id) {
    auto it = res().icons.find(id);
    return it == res().icons.end() ? nullptr : it->second;
}

const Icon* system_icon(int32_t number) {
    if (number == kSysIconError) return &system_icons().error_icon;
    if (number == kSysIconWarning) return &system_icons().warning_icon;
    return nullptr;
}

void register_user_resource(uint16_t type, uint16_t id, const void* data, size_t size) {
    res().user[{type, id}] = UserResource{data, size};
}

const void* find_user_resource(uint16_t type, uint16_t id, size_t* size) {
    auto it = res().user.find({type, id});
    if (it == res().user.end()) {
        // Clears the size as well, so a caller never keeps a stale one after a failed lookup.
        if (size) *size = 0;
        return nullptr;
    }
    if (size) *size = it->second.size;
    return it->second.data;
}

}  // namespace pm
