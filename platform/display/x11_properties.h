// The properties the X11 back end sets on its host windows, built as the values the X server
// stores (32-bit fields as the protocol's CARD32 lists, texts as bytes). Needs no server: the
// connection only sends what these build.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/backend.h"

namespace pm {

// WM_CLASS: the instance and class names, each ended by a zero byte.
std::string x11_wm_class(const char* instance, const char* class_name);

// WM_NORMAL_HINTS (WM_SIZE_HINTS, 18 fields). The place is the program's own, and the window
// keeps its corner where it was asked to be whatever frame a window manager puts around it
// (static gravity); a window of fixed size has its size as both least and most.
struct SizeHints {
    int32_t x = 0;             // top-left corner on the root window
    int32_t y = 0;
    int32_t width = 1;
    int32_t height = 1;
    int32_t min_width = 1;     // 0: no least size given
    int32_t min_height = 1;
    bool fixed = false;        // the host may not size it
};
std::vector<uint32_t> x11_size_hints(const SizeHints& hints);
// The fields of WM_SIZE_HINTS, and the flags the back end uses.
inline constexpr size_t kSizeHintsFields = 18;
inline constexpr uint32_t kHintUserPosition = 1;
inline constexpr uint32_t kHintProgramPosition = 4;
inline constexpr uint32_t kHintProgramSize = 8;
inline constexpr uint32_t kHintMinSize = 16;
inline constexpr uint32_t kHintMaxSize = 32;
inline constexpr uint32_t kHintGravity = 512;
inline constexpr uint32_t kStaticGravity = 10;

// WM_HINTS (9 fields): takes the keyboard when given it, shown in its normal state, one group.
std::vector<uint32_t> x11_wm_hints(uint32_t group_leader);

// _MOTIF_WM_HINTS (5 fields): no decorations; the platform draws its own frames.
std::vector<uint32_t> x11_motif_no_decorations();

// _NET_WM_ICON: width, height, then the ARGB pixels top row first; empty for no icon.
std::vector<uint32_t> x11_net_wm_icon(const uint32_t* argb_top_down, int32_t width,
                                      int32_t height);

// The _NET_WM_WINDOW_TYPE of a role, as an index into x11_window_type_names().
enum class X11WindowType : uint8_t { Normal, Dialog, Splash, PopupMenu };
X11WindowType x11_window_type(HostRole role, bool has_owner);

// The host's name for a window: code page 850 as UTF-8 (_NET_WM_NAME), and as Latin-1 for the
// older WM_NAME, a character Latin-1 lacks becoming '?'.
std::string x11_utf8_name(const char* cp850);
std::string x11_latin1_name(const char* cp850);

}  // namespace pm
