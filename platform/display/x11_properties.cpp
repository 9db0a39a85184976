/*
 * Builds the values of a host window's X properties in memory, as 32-bit fields or bytes, without
 * calling the server. The functions share no state and need no order of calls; X11Backend passes
 * their results to x11_set_property with the length. Null text counts as empty, and an unusable
 * icon gives an empty list.
 */
#include "platform/display/x11_properties.h"

#include <algorithm>
#include <string_view>

#include "platform/base/cp850.h"

namespace pm {

std::string x11_wm_class(const char* instance, const char* class_name) {
    std::string value(instance != nullptr ? instance : "");
    // The zeros count in size(), so "a" and "B" give four bytes: a, 0, B, 0.
    value.push_back('\0');
    value += class_name != nullptr ? class_name : "";
    value.push_back('\0');
    return value;
}

std::vector<uint32_t> x11_size_hints(const SizeHints& hints) {
    std::vector<uint32_t> f(kSizeHintsFields, 0);
    // X refuses a window of zero width or height, so smaller values become 1.
    const int32_t width = std::max(hints.width, 1);
    const int32_t height = std::max(hints.height, 1);
    f[0] = kHintUserPosition | kHintProgramPosition | kHintProgramSize | kHintGravity;
    // The four obsolete fields still carry the place and size for window managers that read them.
    f[1] = static_cast<uint32_t>(hints.x);
    f[2] = static_cast<uint32_t>(hints.y);
    f[3] = static_cast<uint32_t>(width);
    f[4] = static_cast<uint32_t>(height);
    // A fixed size overrides any least size given.
    if (hints.fixed) {
        f[0] |= kHintMinSize | kHintMaxSize;
        f[5] = f[7] = static_cast<uint32_t>(width);
        f[6] = f[8] = static_cast<uint32_t>(height);
    } else if (hints.min_width > 0 && hints.min_height > 0) {
        f[0] |= kHintMinSize;
        f[5] = static_cast<uint32_t>(hints.min_width);
        f[6] = static_cast<uint32_t>(hints.min_height);
    }
    // Read only because kHintGravity is set in f[0].
    f[17] = kStaticGravity;
    return f;
}

std::vector<uint32_t> x11_wm_hints(uint32_t group_leader) {
    constexpr uint32_t kInputHint = 1, kStateHint = 2, kWindowGroupHint = 64;
    constexpr uint32_t kNormalState = 1;
    std::vector<uint32_t> f(9, 0);
    f[0] = kInputHint | kStateHint | (group_leader != 0 ? kWindowGroupHint : 0);
    f[1] = 1;
    f[2] = kNormalState;
    f[8] = group_leader;
    return f;
}

std::vector<uint32_t> x11_motif_no_decorations() {
    // Marks only the decorations field, f[2], as valid; its 0 means none.
    constexpr uint32_t kDecorationsField = 2;
    return {kDecorationsField, 0, 0, 0, 0};
}

std::vector<uint32_t> x11_net_wm_icon(const uint32_t* argb_top_down, int32_t width,
                                      int32_t height) {
    if (argb_top_down == nullptr || width <= 0 || height <= 0 || width > 1024 || height > 1024)
        return {};
    std::vector<uint32_t> value;
    // The cast makes the product size_t; a 16 by 16 icon takes 258 entries.
    value.reserve(2 + static_cast<size_t>(width) * height);
    value.push_back(static_cast<uint32_t>(width));
    value.push_back(static_cast<uint32_t>(height));
    value.insert(value.end(), argb_top_down, argb_top_down + static_cast<size_t>(width) * height);
    return value;
}

// The result indexes kTypes in set_window_properties, so both orders must match.
X11WindowType x11_window_type(HostRole role, bool has_owner) {
    switch (role) {
    case HostRole::Popup: return X11WindowType::PopupMenu;
    case HostRole::Dialog:
        // The banner is the one dialog that stands alone.
        return has_owner ? X11WindowType::Dialog : X11WindowType::Splash;
    case HostRole::Icon: return X11WindowType::Dialog;
    case HostRole::Window: break;
    }
    return X11WindowType::Normal;
}

std::string x11_utf8_name(const char* cp850) {
    return cp850_to_utf8(std::string_view(cp850 != nullptr ? cp850 : ""));
}

std::string x11_latin1_name(const char* cp850) {
    std::string out;
    for (const char* p = cp850 != nullptr ? cp850 : ""; *p != 0; ++p) {
        // Without the cast, a signed char would turn bytes from 0x80 up into huge codes.
        const uint32_t code = cp850_to_unicode(static_cast<uint8_t>(*p));
        // One byte out per byte in: 0x82 (U+00E9) becomes 0xE9, while 0xC4 (U+2500) becomes '?'.
        out.push_back(code >= 0x20 && code <= 0xFF && code != 0x7F ? static_cast<char>(code) : '?');
    }
    return out;
}

}  // namespace pm
