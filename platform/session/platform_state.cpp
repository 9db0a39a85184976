// The one instance of every floor's record. Each floor declares the accessor of its record and
// keeps its code about it; the instance lives here, above them all, so that one table forgets
// a run's state in one place and no floor keeps a static of its own.
#include "platform/session/platform_state.h"

#include "platform/automation/script_state.h"
#include "platform/base/state.h"
#include "platform/dialog/template_state.h"
#include "platform/display/state.h"
#include "platform/fonts/fonts.h"
#include "platform/fonts/state.h"
#include "platform/frame/frame_internal.h"
#include "platform/gpi/state.h"
#include "platform/kernel/internal.h"
#include "platform/profile/state.h"
#include "platform/switchlist/state.h"
#include "platform/window/internal.h"
#include "platform/window/resource_state.h"
#include "platform/window/state.h"

namespace pm {

namespace {

// Every floor's record, from the bottom floor up.
struct Platform {
    LentSurfaces base;             // rasters whose pixels a host lent them
    kernel::KernelState kernel;    // drives, open files, searches
    ProfileState profile;          // the profile file in use and its last reading
    FontState fonts;               // the font set, FreeType, the font files' buffers
    DisplayState display;          // the live headless back end, what X was asked once
    GpiState gpi;                  // the fill's buffer
    WindowSystem window;           // windows, classes, the queue, timers, focus, the screen
    Resources resources;           // what the program registered
    FrameMemory frame;             // the windows the frame remembers between calls
    DialogTemplates dialogs;       // the registered dialog templates
    SwitchList switch_list;        // the window list
    ScriptRunner script;           // the headless script's steps and how far they went
};

// The one mutable static of the platform's state: every floor reaches its record through it.
Platform g_platform;

template <auto Member>
void forget() {
    g_platform.*Member = {};
}

using FloorEnd = void (*)();

// What ends a run of the window system, in this order.
constexpr FloorEnd kRunEnds[] = {
    window_end,
    forget<&Platform::script>,
    forget<&Platform::switch_list>,
    forget<&Platform::dialogs>,
    forget<&Platform::frame>,
    forget<&Platform::resources>,
    forget<&Platform::gpi>,
    forget<&Platform::display>,
    forget<&Platform::base>,
    fonts_end,
};

}  // namespace

LentSurfaces& lent_surfaces() { return g_platform.base; }
namespace kernel {
KernelState& kernel_state() { return g_platform.kernel; }
}  // namespace kernel
ProfileState& profile_state() { return g_platform.profile; }
FontState& font_state() { return g_platform.fonts; }
DisplayState& display_state() { return g_platform.display; }
GpiState& gpi_state() { return g_platform.gpi; }
WindowSystem& ws() { return g_platform.window; }
Resources& resource_state() { return g_platform.resources; }
FrameMemory& frame_memory() { return g_platform.frame; }
DialogTemplates& dialog_templates() { return g_platform.dialogs; }
SwitchList& switch_list_state() { return g_platform.switch_list; }
ScriptRunner& script_runner_state() { return g_platform.script; }

void end_platform_run() {
    for (FloorEnd end : kRunEnds) end();
}

}  // namespace pm
