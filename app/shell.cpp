#include "app/shell.h"

#include <cstring>

#include "app/program_state.h"
#include "app/settings_store.h"
#include "app/wndproc.h"
#include "core/current_font.h"
#include "core/document.h"
#include "core/main_view.h"
#include "core/menu_events.h"
#include "core/message_box.h"
#include "core/message_text.h"
#include "core/settings.h"
#include "document/loader.h"
#include "document/resolve.h"
#include "helptext/banner.h"
#include "helptext/help_window.h"
#include "platform/base/text.h"
#include "platform/frame/frame.h"
#include "platform/gpi/gpi.h"
#include "platform/kernel/kernel.h"
#include "platform/profile/profile.h"
#include "platform/session/session.h"
#include "platform/window/resources.h"
#include "platform/window/window.h"
#include "resources/resources.h"
#include "viewer/fonts.h"

namespace {

constexpr size_t kStringSize = 80;
constexpr size_t kTitleSize = 80;
constexpr size_t kArgumentSize = 1024;   // a host path turned into the platform's form
constexpr size_t kCommandLinePath = 144;

// Strings loaded at start-up.
struct AppStrings {
    char appName[kStringSize];      // 19: class name, title, profile application
    char optionsKey[kStringSize];   // 20: profile key of the settings record
    char helpClass[kStringSize];    // 21: the help window's class
    char bannerClass[kStringSize];  // 24: the banner's class
};
AppStrings g_strings;

bool IsBannerOption(const char* arg) {
    return (arg[1] == 'j' || arg[1] == 'J') && (arg[2] == 's' || arg[2] == 'S');
}

constexpr uint32_t kMainFrameFlags = pm::kFrameTitleBar | pm::kFrameSysMenu | pm::kFrameMenu |
                                     pm::kFrameSizeBorder | pm::kFrameMinMax |
                                     pm::kFrameVertScroll | pm::kFrameHorzScroll |
                                     pm::kFrameIcon | pm::kFrameAccelTable;

// Until the banner gives the main frame its place: centred across, three quarters of the
// free height below it, as the banner would stand.
void PlaceMainFrame() {
    int32_t sw = pm::system_value(pm::SysValue::ScreenWidth);
    int32_t sh = pm::system_value(pm::SysValue::ScreenHeight);
    int32_t w = sw * 3 / 4, h = sh * 3 / 4;
    int32_t x = (sw - w) / 2, y = (sh - h) / 2 + (sh - h) / 4;
    pm::set_window_pos(g_app.mainFrame, pm::kNoWindow, x, y, w, h, pm::kPosMove | pm::kPosSize);
}

void MeasureDefaultFont() {
    pm::Ps ps = pm::get_ps(g_app.mainFrame);
    BuildFontCatalog(ps, g_fontCatalog);
    RefreshFontMetrics(ps, g_fontMetrics);
    pm::release_ps(ps);
}

void AddWindowListEntry() {
    g_app.switchEntry.window = g_app.mainFrame;
    g_app.switchEntry.icon = nullptr;
    g_app.switchEntry.visible = true;
    g_app.switchEntry.jumpable = true;
    pm::copy_text(g_app.switchEntry.title, g_strings.appName);
    g_app.switchHandle = pm::add_switch_entry(g_app.switchEntry);
}

void Shutdown() {
    pm::remove_switch_entry(g_app.switchHandle);
    pm::destroy_window(g_app.mainFrame);
}

}  // namespace

void ResetAppStrings() { g_strings = AppStrings{}; }

void OpenDroppedFile(const char* hostPath) {
    if (hostPath == nullptr || hostPath[0] == 0) return;
    LoadCommandLineFile(hostPath);
}

CommandLine ReadCommandLine(int argc, char** argv) {
    CommandLine line{true, nullptr};
    for (int i = 1; i <= 2 && i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] == '-') {  // '/' begins a host path on this platform
            if (IsBannerOption(arg)) line.bannerWanted = false;
            continue;
        }
        line.file = arg;
    }
    return line;
}

// An argument that cannot be given the platform's form (no drive holds it, or its path is too
// long for the program's) is refused with the text the platform has for it, cut only where the
// message box cuts every text.
void ReportUnopenable(const char* shown) {
    char text[kMessageBufferSize];
    pm::load_string(IDS_CANNOTOPEN, text, sizeof text);
    pm::append_text(text, sizeof text, shown);
    ShowMessage(g_app.mainFrame, text, MK_ERROR);
}

void LoadCommandLineFile(const char* hostArgument) {
    char file[kArgumentSize];
    if (!pm::host_argument_to_path(hostArgument, file, sizeof file)) {
        ReportUnopenable(file);
        UpdateTitle();
        return;
    }
    char path[kCommandLinePath];
    if (ResolvePath(g_app.mainClient, path, sizeof path, file) == kResolvePath &&
        LoadFile(g_app.mainFrame, g_app.mainClient, g_document, g_options, path) ==
            LoadStatus::Loaded)
        return;
    UpdateTitle();
}

int InitApplication(bool bannerWanted) {
    // 1. Strings and window classes.
    pm::load_string(IDS_APPNAME, g_strings.appName, kStringSize);
    pm::load_string(IDS_OPTIONSKEY, g_strings.optionsKey, kStringSize);
    pm::load_string(IDS_HELPCLASS, g_strings.helpClass, kStringSize);
    pm::load_string(IDS_BANNERCLASS, g_strings.bannerClass, kStringSize);
    if (!pm::register_class(g_strings.appName, WNDPROC)) return 0;
    if (!pm::register_class(g_strings.helpClass, HELPPROC)) return 0;
    if (!pm::register_class(g_strings.bannerClass, BANNERPROC)) return 0;

    // 2. A logo display time of 0 means no banner at all.
    // The display time is a 16-bit number of milliseconds: a value whose low 16 bits are 0
    // would give a banner that never counts down.
    int32_t logoTime = pm::profile_read_int("PM_ControlPanel", "LogoDisplayTime", -1);
    if (static_cast<uint16_t>(logoTime) == 0) bannerWanted = false;

    // 3. The main frame, invisible while the banner stands in its place.
    uint32_t style = bannerWanted ? 0u : static_cast<uint32_t>(pm::kStyleVisible);
    g_app.mainFrame = pm::create_standard_window(pm::kDesktop, style, kMainFrameFlags,
                                                 g_strings.appName, g_strings.appName,
                                                 pm::kStyleSyncPaint, ID_MAINRESOURCE,
                                                 &g_app.mainClient);
    if (g_app.mainFrame == pm::kNoWindow) return 0;
    g_app.menu = pm::child_by_id(g_app.mainFrame, pm::kFidMenu);

    // 4. Fonts, the banner, and the frame at the banner's place. Without a banner window
    // nothing would ever show the frame, so it is placed as the banner would be and shown.
    MeasureDefaultFont();
    CreateBanner(bannerWanted);
    if (g_banner.width > 0 && g_banner.height > 0) {
        pm::set_window_pos(g_app.mainFrame, pm::kNoWindow, g_banner.x, g_banner.y, g_banner.width,
                           g_banner.height, pm::kPosMove | pm::kPosSize);
    } else {
        PlaceMainFrame();
        pm::show_window(g_app.mainFrame, true);
    }

    // 5. The settings record, and the saved font (its failure leaves the current font).
    ReadSettingsRecord(g_strings.appName, g_strings.optionsKey);
    ApplyFont(g_app.mainClient, g_options.fontFace, g_options.fontSize, g_options.fontAttributes,
              g_fontCatalog, g_fontMetrics, g_mainView, g_document, g_options);

    // 6. The window list, and the commands that need a file. The Line Numbers item says
    // what the view shows from the first paint on, file or no file, so that it never reads
    // "off" over numbered rows.
    AddWindowListEntry();
    ApplyMenuEvent(g_app.menu, MenuEvent::StartUp);
    ApplyMenuEvent(g_app.menu, g_options.lineNumbers != 0 ? MenuEvent::LineNumbersOn
                                                          : MenuEvent::LineNumbersOff);
    return 1;
}

void UpdateTitle() {
    char title[kTitleSize];
    pm::load_string(IDS_APPNAME, title, sizeof title);
    if (g_document.path[0] == 0) {
        char untitled[kStringSize];
        pm::load_string(IDS_UNTITLED, untitled, sizeof untitled);
        pm::append_text(title, untitled);
    } else {
        pm::append_text(title, " - ");
        AppendKeepingEnd(title, sizeof title, g_document.path);
    }
    pm::set_window_text(g_app.titleBar, title);
    pm::set_window_text(g_app.mainFrame, title);
    pm::copy_text(g_app.switchEntry.title, sizeof g_app.switchEntry.title, title);
    pm::change_switch_entry(g_app.switchHandle, g_app.switchEntry);
    pm::set_active_window(g_app.mainFrame);
}

int RunPagrel(int argc, char** argv) {
    CommandLine line = ReadCommandLine(argc, argv);
    if (!pm::window_system_start()) return kExitNoDisplay;
    pm::profile_init();
    RegisterResources();
    if (!InitApplication(line.bannerWanted)) return kExitStartFailed;
    if (line.file) LoadCommandLineFile(line.file);
    else UpdateTitle();

    pm::QueuedMsg msg;
    while (pm::get_message(&msg)) pm::dispatch(msg);

    Shutdown();
    // Ending the window system always succeeds here; the host's programs end a normal run with 0.
    pm::window_system_end();
    ResetProgramState();
    return kExitNormal;
}
