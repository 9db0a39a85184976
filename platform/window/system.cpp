// System values, the system colour table and the pointer shape.
#include "platform/window/state.h"

namespace pm {

namespace {

// Answers for the system's look from the record that ws() returns: the colour table, the screen
// size and the pointer shape, while the other measures are constants. init_system_colours copies
// the defaults into the table, and window_start calls it before the screen and the desktop window
// are made. Later changes go through set_system_colour, which also tells the windows.
struct ColourDefault {
    SysColour role;
    Rgb value;
};

// A PM-like look: white windows with black text, pale grey dialogs and buttons, a dark blue
// active title bar, a grey inactive one, a teal desktop.
constexpr ColourDefault kDefaultColours[] = {
    {SysColour::WindowBackground, rgb(255, 255, 255)},
    {SysColour::WindowText, rgb(0, 0, 0)},
    {SysColour::WindowStaticText, rgb(0, 0, 128)},
    {SysColour::DialogBackground, rgb(204, 204, 204)},
    {SysColour::ActiveTitle, rgb(0, 0, 128)},
    {SysColour::InactiveTitle, rgb(204, 204, 204)},
    {SysColour::ActiveTitleText, rgb(255, 255, 255)},
    {SysColour::InactiveTitleText, rgb(64, 64, 64)},
    {SysColour::Menu, rgb(255, 255, 255)},
    {SysColour::MenuText, rgb(0, 0, 0)},
    {SysColour::MenuHighlight, rgb(0, 0, 128)},
    {SysColour::MenuHighlightText, rgb(255, 255, 255)},
    {SysColour::MenuDisabledText, rgb(128, 128, 128)},
    {SysColour::ButtonFace, rgb(204, 204, 204)},
    {SysColour::ButtonLight, rgb(255, 255, 255)},
    {SysColour::ButtonDark, rgb(128, 128, 128)},
    {SysColour::ButtonText, rgb(0, 0, 0)},
    {SysColour::FrameBorder, rgb(0, 0, 0)},
    {SysColour::ActiveBorder, rgb(192, 192, 192)},
    {SysColour::InactiveBorder, rgb(224, 224, 224)},
    {SysColour::ScrollBar, rgb(224, 224, 224)},
    {SysColour::HelpBackground, rgb(255, 255, 255)},
    {SysColour::HelpText, rgb(0, 0, 128)},
    {SysColour::HelpHighlight, rgb(0, 128, 128)},
    {SysColour::Desktop, rgb(0, 128, 128)},
    {SysColour::EntryBackground, rgb(255, 255, 255)},
    {SysColour::Selection, rgb(0, 0, 128)},
    {SysColour::SelectionText, rgb(255, 255, 255)},
};

constexpr int kColourCount = static_cast<int>(SysColour::Count);

}  // namespace

void init_system_colours() {
    // Entries are placed by role, so their order in the list is free. A role without an entry
    // would keep the 0 of a fresh WindowSystem.
    for (const ColourDefault& c : kDefaultColours) ws().colours[static_cast<int>(c.role)] = c.value;
}

int32_t system_value(SysValue value) {
    const WindowSystem& s = ws();
    switch (value) {
    case SysValue::ScreenWidth: return s.screen.width;
    case SysValue::ScreenHeight: return s.screen.height;
    case SysValue::DoubleClickMs: return 500;
    case SysValue::CursorBlinkMs: return 500;
    case SysValue::BorderWidth: return 4;
    case SysValue::TitleBarHeight: return 20;
    case SysValue::MenuHeight: return 20;
    case SysValue::ScrollBarWidth: return 16;
    case SysValue::ScrollBarHeight: return 16;
    case SysValue::IconSize: return 32;
    }
    return 0;
}

Rgb system_colour(SysColour colour) {
    int i = static_cast<int>(colour);
    // Count itself is out of range too, and such values read as 0.
    return i >= 0 && i < kColourCount ? ws().colours[i] : 0;
}

void set_system_colour(SysColour colour, Rgb value) {
    int i = static_cast<int>(colour);
    if (i < 0 || i >= kColourCount) return;
    // Stored before anything is sent, so a window that asks for the colour while handling the
    // message gets the new one.
    ws().colours[i] = value;
    invalidate(kDesktop, nullptr, false);
    // children_of returns a vector of its own, so a handler that creates or destroys windows does
    // not disturb this loop.
    for (Hwnd top : children_of(kDesktop)) send(top, Msg::SysColorChange, 0, 0);
}

void set_pointer(Pointer pointer) {
    WindowSystem& s = ws();
    s.pointer = pointer;
    // With no back end, as before window_start, the shape is only recorded.
    if (s.backend) s.backend->set_pointer_shape(static_cast<int>(pointer));
}

Pointer current_pointer() { return ws().pointer; }

}  // namespace pm
