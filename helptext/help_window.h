// The help window: a top-level window of its own that shows the help text as a vertically
// scrolling page in the current font, placed beside the main frame; modeless.
#pragma once
#include <cstdint>

#include "core/main_view.h"
#include "helptext/markup.h"
#include "platform/base/types.h"

// Held for the whole run; the help view's scroll state is g_helpView.
struct HelpView {
    pm::Hwnd frame;        // the help window's frame; none while no help window exists
    pm::Hwnd client;       // its client window (HELPPROC)
    MarkupText text;       // the help text, loaded while the window exists
    int16_t width;         // frame width: the text's widest measure and two average widths
    int16_t height;        // frame height when it was placed
    int16_t x;             // lower-left corner when it was placed, screen coordinates
    int16_t y;
    pm::Rgb background;    // the system's help background colour
    pm::Rgb textColour;    // the system's help text colour: descriptions, ordinary lines
    pm::Rgb highlight;     // the system's help highlight colour: titles, subjects, key names
};
extern HelpView g_help;
// Where the help view stands over the help text; its window is the client.
extern ScrollState g_helpView;
// No help window, no text, the help view at its start.
void ResetHelpWindow();

// 1 when the window is open (made now or only activated), 0 when it cannot be made.
int OpenHelpWindow();
// Destroys the window, if there is one, and lets the help text go.
void CloseHelpWindow();
pm::Result HELPPROC(pm::Hwnd window, pm::MsgId msg, pm::Param p1, pm::Param p2);
