// Starting and ending the platform, floor by floor: the fonts and the back end, the window
// system, then the classes and hooks of the floors above it; at the end, each floor's state
// forgotten so that a later start finds none of it.
#include "platform/session/session.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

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
#include "platform/switchlist/switchlist.h"
#include "platform/window/internal.h"
#include "platform/window/window.h"

namespace pm {

namespace {

constexpr int32_t kDefaultScreenWidth = 1024;
constexpr int32_t kDefaultScreenHeight = 768;

// A window class of the platform and what the window-tree dump shows of its windows.
struct PlatformClass {
    const char* name;
    WindowProc proc;
    DumpHook dump;        // the class's own state in the dump, or null
};

// Every window class of the frame, the controls and the dialogs.
constexpr PlatformClass kClasses[] = {
    {kFrameClass, frame_proc, frame_dump},
    {kTitleBarClass, title_bar_proc, nullptr},
    {kMinMaxClass, min_max_proc, nullptr},
    {kMenuClass, menu_proc, menu_dump},
    {kPullDownClass, pulldown_proc, nullptr},
    {kFrameIconClass, frame_icon_proc, nullptr},
    {kStaticClass, static_proc, nullptr},
    {kButtonClass, button_proc, button_dump},
    {kEntryFieldClass, entry_field_proc, entry_field_dump},
    {kListBoxClass, list_box_proc, list_box_dump},
    {kScrollBarClass, scroll_bar_proc, scroll_bar_dump},
    {kDialogClass, dialog_window_proc, nullptr},
};

using FloorReset = void (*)();

// What each floor above the window system keeps between calls, forgotten at the end of a run.
constexpr FloorReset kFloorResets[] = {
    clear_switch_list,
    reset_frame_state,
};

// PAGREL_SCREEN=WxH; anything else keeps the default size (with a word on stderr).
void screen_size_from_environment(int32_t* width, int32_t* height) {
    *width = kDefaultScreenWidth;
    *height = kDefaultScreenHeight;
    const char* setting = std::getenv("PAGREL_SCREEN");
    if (!setting || !*setting) return;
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
        return;
    }
    std::fprintf(stderr, "pagrel: PAGREL_SCREEN=%s is not WIDTHxHEIGHT; using %dx%d\n", setting,
                 kDefaultScreenWidth, kDefaultScreenHeight);
}

void register_platform_classes() {
    for (const PlatformClass& c : kClasses) {
        register_class(c.name, c.proc, 0);
        if (c.dump) set_class_dump_hook(c.name, c.dump);
    }
}

void install_hooks() {
    WindowHooks& hooks = window_hooks();
    hooks.translate_accelerator = frame_translate_key;
    hooks.main_window = main_window_list_window;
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
    screen_size_from_environment(&width, &height);
    fonts_start();
    Backend* backend = create_backend(width, height);
    if (!backend) return false;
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

int window_system_end() {
    if (!window_started()) return 1;
    window_end();
    for (FloorReset reset : kFloorResets) reset();
    fonts_end();
    return 1;
}

}  // namespace pm
