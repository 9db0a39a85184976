// The start-up banner: a window without title bar that shows the program's icon and the banner
// text above one button for the system's logo display time, then gives way to the main frame at
// its own place and size. It stays, hidden, for the whole run and comes back as the About box.
#pragma once
#include <cstdint>

#include "helptext/markup.h"
#include "platform/base/types.h"

namespace pm {
struct Icon;
}

inline constexpr uint32_t kBannerTimerId = 11;   // on the main client window

// Held for the whole run.
struct Banner {
    pm::Hwnd frame;            // the banner's frame; none once it was closed
    pm::Hwnd client;           // its client (BANNERPROC), which paints the text
    pm::Hwnd button;           // "Pause" while the count runs, "Continue" otherwise
    const pm::Icon* icon;      // the program's icon
    MarkupText text;           // the banner text, kept for the whole run
    uint16_t displayTime;      // milliseconds of the pending count; 0 when none is pending
    bool painted;              // the banner has been painted at least once
    int16_t x, y;              // the frame's lower-left corner, screen coordinates
    int16_t width, height;     // the frame's size; 0 when the frame could not be made
    int16_t aveWidth;          // A: the banner's own default font
    int16_t lineHeight;        // L: its maximum baseline extent
    int16_t descender;         // D: its maximum descender
    int16_t leading;           // X: its external leading
    int32_t widths[256];       // that font's advance of each character code
    int16_t titleHeight;       // line height of the title font; 0 without a title
    int32_t titleWidth;        // the title in the title font and "TM" in the mark font
    char continueText[80];     // "Continue"
    char pauseText[80];        // "Pause"
};
extern Banner g_banner;
// No banner windows, no text, no layout.
void ResetBanner();

// Makes the banner and its layout; shows it when wanted (and the display time is not 0).
// 1 made, 0 the frame could not be made (its rectangle stays empty).
int CreateBanner(bool wanted);
// The display time is over: the banner goes and the main frame is shown and activated.
void EndBanner();
// The banner again, as the About box, at the main frame's lower-left corner.
void ShowAbout();
pm::Result BANNERPROC(pm::Hwnd window, pm::MsgId msg, pm::Param p1, pm::Param p2);
