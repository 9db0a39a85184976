// The program's resources by id, and the system's own icons.
#include "platform/window/resources.h"

#include <cstddef>
#include <utility>

#include "platform/base/text.h"
#include "platform/window/resource_state.h"

namespace pm {

namespace {

constexpr int32_t kSysIconSize = 32;

// Doubling the coordinates puts the centre, which lies between pixels 15 and 16, on whole numbers:
// cx and cy are odd, from -31 to 31.
constexpr uint32_t disc_alpha(int32_t x, int32_t y) {
    // Distance from the centre in quarter pixels, squared.
    int32_t cx = 2 * x + 1 - kSysIconSize, cy = 2 * y + 1 - kSysIconSize;
    int32_t d2 = cx * cx + cy * cy;
    int32_t r_in = (kSysIconSize - 3) * (kSysIconSize - 3);
    int32_t r_out = (kSysIconSize - 1) * (kSysIconSize - 1);
    if (d2 <= r_in) return 255;
    if (d2 >= r_out) return 0;
    // Alpha falls linearly from 841 (29 squared) to 961 (31 squared). Pixel (30, 15) has d2 = 29 *
    // 29 + 1 = 842, so 255 * 119 / 120 gives 252.
    return static_cast<uint32_t>(255 * (r_out - d2) / (r_out - r_in));
}

constexpr bool on_cross(int32_t x, int32_t y) {
    // Each diagonal of the icon is where a or b is 0; the tolerance of 2 either way makes an arm
    // five pixels wide in a row.
    int32_t a = x - y, b = x + y - (kSysIconSize - 1);
    bool inside = x >= 9 && x <= 22 && y >= 9 && y <= 22;
    return inside && ((a >= -2 && a <= 2) || (b >= -2 && b <= 2));
}

constexpr bool on_exclamation(int32_t x, int32_t y) {
    bool column = x >= 14 && x <= 17;
    return column && ((y >= 6 && y <= 19) || (y >= 23 && y <= 26));
}

// The error icon: a red disc with a white cross. The warning icon: a yellow disc with a black
// exclamation mark. Both with soft edges, drawn when the program is compiled.
struct IconPixels {
    uint32_t at[kSysIconSize * kSysIconSize];
};

// Any number other than kSysIconError draws the warning picture, so system_icon has to sort out
// unknown numbers itself.
constexpr IconPixels draw_system_icon(int32_t number) {
    IconPixels icon{};
    for (int32_t y = 0; y < kSysIconSize; ++y) {
        for (int32_t x = 0; x < kSysIconSize; ++x) {
            // Alpha takes the top 8 bits and the colour the low 24, so the two can be joined with
            // a plain or.
            uint32_t a = disc_alpha(x, y) << 24;
            size_t i = static_cast<size_t>(y) * kSysIconSize + x;
            icon.at[i] = number == kSysIconError
                             ? a | (on_cross(x, y) ? 0xFFFFFFu : 0xCC0000u)
                             : a | (on_exclamation(x, y) ? 0x000000u : 0xFFCC00u);
        }
    }
    return icon;
}

constexpr IconPixels kErrorPixels = draw_system_icon(kSysIconError);
constexpr IconPixels kWarningPixels = draw_system_icon(kSysIconWarning);
// The icons refer to the pixel arrays above, which last for the whole run, so pointers from
// system_icon stay valid.
constexpr Icon kErrorIcon{kSysIconSize, kSysIconSize, kErrorPixels.at};
constexpr Icon kWarningIcon{kSysIconSize, kSysIconSize, kWarningPixels.at};

}  // namespace

void register_strings(const StringEntry* entries, size_t count) {
    if (!entries) return;
    // Only the text pointer is stored, so the text must outlive its registration. A repeated id
    // replaces the earlier string.
    for (size_t i = 0; i < count; ++i) resource_state().strings[entries[i].id] = entries[i].text;
}

size_t load_string(uint16_t id, char* out, size_t size) {
    if (!out || size == 0) return 0;
    auto it = resource_state().strings.find(id);
    // A string registered with null text counts as absent.
    bool found = it != resource_state().strings.end() && it->second;
    return copy_text(out, size, found ? it->second : "");
}

void register_menu(int32_t id, const MenuTemplate* menu) { resource_state().menus[id] = menu; }

const MenuTemplate* find_menu(int32_t id) {
    // Looking up with find, not [], keeps a miss from adding an empty entry to the map.
    auto it = resource_state().menus.find(id);
    return it == resource_state().menus.end() ? nullptr : it->second;
}

void register_accel_table(int32_t id, const AccelTable* table) {
    resource_state().accels[id] = table;
}

const AccelTable* find_accel_table(int32_t id) {
    auto it = resource_state().accels.find(id);
    return it == resource_state().accels.end() ? nullptr : it->second;
}

void register_icon(int32_t id, const Icon* icon) { resource_state().icons[id] = icon; }

const Icon* find_icon(int32_t id) {
    auto it = resource_state().icons.find(id);
    return it == resource_state().icons.end() ? nullptr : it->second;
}

const Icon* system_icon(int32_t number) {
    if (number == kSysIconError) return &kErrorIcon;
    if (number == kSysIconWarning) return &kWarningIcon;
    return nullptr;
}

void register_user_resource(uint16_t type, uint16_t id, const void* data, size_t size) {
    // Type and id together form the key, so the same id under two types names two resources.
    resource_state().user[{type, id}] = UserResource{data, size};
}

const void* find_user_resource(uint16_t type, uint16_t id, size_t* size) {
    auto it = resource_state().user.find({type, id});
    if (it == resource_state().user.end()) {
        // The caller may pass null for size; otherwise a miss sets it to 0 and leaves no old value
        // behind.
        if (size) *size = 0;
        return nullptr;
    }
    if (size) *size = it->second.size;
    return it->second.data;
}

}  // namespace pm
