// Starting and ending the platform, floor by floor: the fonts and the back end, the window
// system, then the classes and hooks of the floors above it; at the end, each floor's state
// forgotten so that a later start finds none of it.
#include "platform/session/session.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/automation/script.h"
#include "platform/controls/classes.h"
#include "platform/controls/controls.h"
#include "platform/dialog/classes.h"
#include "platform/dialog/dialog.h"
#include "platform/display/backend.h"
#include "platform/fonts/fonts.h"
#include "platform/fonts/test_fonts.h"
#include "platform/frame/classes.h"
#include "platform/frame/frame.h"
#include "platform/session/platform_state.h"
#include "platform/switchlist/switchlist.h"
#include "platform/window/internal.h"
#include "platform/window/window.h"

namespace pm {

namespace {

constexpr int32_t kDefaultScreenWidth = 1024;
constexpr int32_t kDefaultScreenHeight = 768;

// A window class of the platform, what the window-tree dump shows of its windows, and how a
// back end that shows windows shows its top-level ones.
struct PlatformClass {
    const char* name;
    WindowProc proc;
    DumpHook dump;                    // the class's own state in the dump, or null
    std::optional<HostRole> role;     // none: by the window's owner and title bar
};

// Every window class of the frame, the controls and the dialogs. A dialog stays with its owner
// on the host, whether it has one or not (a message box of a program without windows).
constexpr PlatformClass kClasses[] = {
    {kFrameClass, frame_proc, frame_dump, std::nullopt},
    {kTitleBarClass, title_bar_proc, nullptr, std::nullopt},
    {kMinMaxClass, min_max_proc, nullptr, std::nullopt},
    {kMenuClass, menu_proc, menu_dump, std::nullopt},
    {kPullDownClass, pulldown_proc, nullptr, HostRole::Popup},
    {kFrameIconClass, frame_icon_proc, nullptr, HostRole::Icon},
    {kStaticClass, static_proc, nullptr, std::nullopt},
    {kButtonClass, button_proc, button_dump, std::nullopt},
    {kEntryFieldClass, entry_field_proc, entry_field_dump, std::nullopt},
    {kListBoxClass, list_box_proc, list_box_dump, std::nullopt},
    {kScrollBarClass, scroll_bar_proc, scroll_bar_dump, std::nullopt},
    {kDialogClass, dialog_window_proc, nullptr, HostRole::Dialog},
};

// PAGREL_SCREEN=WxH; anything else keeps the default size (with a word on stderr). True when
// the setting gave the size.
bool screen_size_from_environment(int32_t* width, int32_t* height) {
    *width = kDefaultScreenWidth;
    *height = kDefaultScreenHeight;
    const char* setting = std::getenv("PAGREL_SCREEN");
    if (!setting || !*setting) return false;
    // WIDTHxHEIGHT, each a whole number the screen can have; anything else keeps the default.
    char* end = nullptr;
    errno = 0;
    long w = std::strtol(setting, &end, 10);
    long h = 0;
    bool ok = errno == 0 && end != setting && *end == 'x';
    if (ok) {
        const char* second = end + 1;
        h = std::strtol(second, &end, 10);
        ok = errno == 0 && end != second && *end == 0;
    }
    if (ok && w > 0 && h > 0 && w <= kLargestScreenSide && h <= kLargestScreenSide) {
        *width = static_cast<int32_t>(w);
        *height = static_cast<int32_t>(h);
        return true;
    }
    std::fprintf(stderr, "pagrel: PAGREL_SCREEN=%s is not WIDTHxHEIGHT; using %dx%d\n", setting,
                 kDefaultScreenWidth, kDefaultScreenHeight);
    return false;
}

void register_platform_classes() {
    for (const PlatformClass& c : kClasses) {
        register_class(c.name, c.proc, 0);
        if (c.dump) set_class_dump_hook(c.name, c.dump);
        if (c.role) set_class_host_role(c.name, *c.role);
    }
}

void install_hooks() {
    WindowHooks& hooks = window_hooks();
    hooks.translate_accelerator = frame_translate_key;
    hooks.main_window = main_window_list_window;
    hooks.list_title = switch_entry_title;
    hooks.host_state = frame_host_state;
    hooks.host_sized = frame_host_sized;
    hooks.host_maximized = frame_host_maximized;
    hooks.host_facts = frame_host_facts;
    hooks.screen_resized = frames_follow_screen;
    set_task_list_hook(switch_list_task_hook());
}

void start_with(Backend* backend, int32_t width, int32_t height) {
    window_start(backend, width, height);
    register_platform_classes();
    install_hooks();
}

// A script that cannot run must not let the program start as if nothing was asked.
void start_script_from_environment() {
    const char* script = std::getenv("PAGREL_SCRIPT");
    const char* snapshot = std::getenv("PAGREL_SNAPSHOT");
    bool asked = (script && *script) || (snapshot && *snapshot);
    if (asked && !start_script_runner(script, snapshot && *snapshot ? snapshot : nullptr))
        std::exit(2);
}

}  // namespace

bool window_system_start() {
    if (window_started()) window_system_end();
    int32_t width = 0, height = 0;
    bool size_given = screen_size_from_environment(&width, &height);
    fonts_start();
    Backend* backend = create_backend(width, height, size_given);
    if (!backend) return false;
    backend->screen_size(&width, &height);
    width = std::clamp(width, 1, kLargestScreenSide);
    height = std::clamp(height, 1, kLargestScreenSide);
    start_with(backend, width, height);
    if (backend->is_headless()) start_script_from_environment();
    return true;
}

bool window_system_start_for_tests(int32_t screen_width, int32_t screen_height) {
    if (window_started()) window_system_end();
    if (screen_width <= 0 || screen_height <= 0) return false;
    use_test_fonts();
    start_with(create_headless_backend(screen_width, screen_height), screen_width, screen_height);
    return true;
}

bool window_system_start_with_backend(Backend* backend, int32_t screen_width,
                                      int32_t screen_height) {
    if (window_started()) window_system_end();
    if (!backend || screen_width <= 0 || screen_height <= 0) {
        delete backend;
        return false;
    }
    use_test_fonts();
    start_with(backend, screen_width, screen_height);
    return true;
}

int window_system_end() {
    if (!window_started()) return 1;
    end_platform_run();
    return 1;
}

}  // namespace pm
