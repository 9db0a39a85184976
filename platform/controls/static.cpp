// Static controls: text (one line, or broken into lines), an icon, a group box. They take no
// input and never the focus.
#include <cstdlib>
#include <new>
#include <string>

#include "platform/controls/control_draw.h"
#include "platform/controls/controls.h"
#include "platform/controls/classes.h"
#include "platform/controls/word_break.h"
#include "platform/fonts/fonts.h"
#include "platform/gpi/gpi.h"
#include "platform/window/resources.h"

namespace pm {

namespace {

// Gap between a group box's frame and the start of its text, and around the text.
constexpr int32_t kGroupTextIndent = 6;
// With the indent of 6 this leaves 2 pixels of cleared background on each side of the text, so the
// frame's line does not touch the letters.
constexpr int32_t kGroupTextGap = 2;

// Every static gets one, whatever its kind. The icon is only borrowed: destroying the control
// frees this struct and leaves the picture alone, so the picture must outlive its use here.
struct StaticData {
    const Icon* icon = nullptr;     // the picture of an icon static, or none
};

StaticData* static_data(Hwnd window) { return static_cast<StaticData*>(window_data(window)); }

uint32_t static_kind(Hwnd window) { return style_of(window) & kStaticKindMask; }

// The text as the control shows it: its mnemonic taken out only when its style asks for one.
void shown_text(Hwnd window, MnemonicText* out) {
    std::string raw = text_of(window);
    if (style_of(window) & kStaticMnemonic) split_mnemonic(raw.c_str(), out);
    else plain_text(raw.c_str(), out);
}

// "#N" names icon resource N.
const Icon* icon_from_text(const char* text) {
    if (!text || text[0] != '#') return nullptr;
    char* end = nullptr;
    long id = std::strtol(text + 1, &end, 10);
    // "#" alone or "#abc" holds no number and gives no icon. Characters after the digits are
    // ignored, so "#12x" asks for icon 12.
    if (end == text + 1) return nullptr;
    return find_icon(static_cast<int32_t>(id));
}

// With room 100 and width 40, centred text starts at 30 and right-aligned text at 60. Text wider
// than the room gives a negative start, so it runs out on the left.
int32_t aligned_x(uint32_t style, int32_t room, int32_t width) {
    switch (style & kStaticAlignMask) {
    case kStaticCentre: return (room - width) / 2;
    case kStaticRight: return room - width;
    default: return 0;
    }
}

// One line of shown text from its start; mnemonic is the index within the line or -1.
void draw_line(Ps ps, Hwnd window, Point baseline, const char* text, int32_t length,
               int32_t mnemonic, Rgb colour) {
    MnemonicText line;
    // Stops one byte short of the array's size; a longer line is cut there.
    for (int32_t i = 0; i < length && i < static_cast<int32_t>(sizeof line.shown) - 1; ++i) {
        line.shown[i] = text[i];
        line.length = i + 1;
    }
    line.mnemonic = mnemonic < line.length ? mnemonic : -1;
    draw_mnemonic_text(ps, baseline, line, control_text_colour(window, colour));
}

void paint_text(Hwnd window, Ps ps) {
    Rect client = client_rect(window);
    uint32_t style = style_of(window);
    Rgb colour = system_colour(SysColour::WindowStaticText);
    FontCell cell = system_font_cell();
    MnemonicText text;
    shown_text(window, &text);
    std::vector<TextLine> lines;
    if (style & kStaticWordBreak) {
        lines = break_lines(text.shown, text.length, client.width(), system_font()->widths);
    } else if (text.length > 0) {
        // Without word break the whole text is one line, and an empty text makes none.
        lines.push_back(TextLine{0, text.length});
    }
    // Coordinates grow upward, so lines step down from the top. With top 40, bottom 0, ascent 12
    // and height 16, the baselines are 28, 12 and -4: the third line still starts inside and is
    // drawn, the fourth would start at -8 and ends the loop.
    int32_t line_top = client.top;
    for (const TextLine& line : lines) {
        if (line_top <= client.bottom) break;   // below the lower edge: not shown at all
        int32_t width = system_text_width(text.shown + line.start, line.length);
        Point baseline{aligned_x(style, client.width(), width), line_top - cell.ascent};
        int32_t mnemonic = text.mnemonic >= line.start ? text.mnemonic - line.start : -1;
        draw_line(ps, window, baseline, text.shown + line.start, line.length, mnemonic, colour);
        line_top -= cell.height;
    }
}

void paint_icon(Hwnd window, Ps ps) {
    const StaticData* d = static_data(window);
    if (!d || !d->icon) return;
    Rect client = client_rect(window);
    // An icon larger than the control gets negative offsets and so hangs over evenly on opposite
    // sides.
    Point at{(client.width() - d->icon->width) / 2, (client.height() - d->icon->height) / 2};
    gpi_draw_icon(ps, at, d->icon);
}

void paint_group_box(Hwnd window, Ps ps) {
    Rect client = client_rect(window);
    FontCell cell = system_font_cell();
    int32_t line_y = client.top - (cell.ascent + 1) / 2;
    if (line_y < client.bottom + 2) line_y = client.top - 2;
    Rect frame{client.left, client.bottom, client.right, line_y + 1};
    Rgb dark = system_colour(SysColour::ButtonDark);
    Rgb light = system_colour(SysColour::ButtonLight);
    // The light frame is the dark one moved a pixel right and down, which gives the etched look.
    // Dark is drawn second and so wins where the two cross.
    gpi_frame_rect(ps, Rect{frame.left + 1, frame.bottom, frame.right, frame.top - 1}, light);
    gpi_frame_rect(ps, Rect{frame.left, frame.bottom + 1, frame.right - 1, frame.top}, dark);
    MnemonicText text;
    shown_text(window, &text);
    if (text.length == 0) return;
    int32_t width = system_text_width(text.shown, text.length);
    // Clears the frame's line behind the text, so it must come after both frames and before the
    // text. A text 30 wide clears from 4 to 38.
    Rect gap{kGroupTextIndent - kGroupTextGap, client.top - cell.height,
             kGroupTextIndent + width + kGroupTextGap, client.top};
    gpi_fill_rect(ps, gap, system_colour(SysColour::DialogBackground));
    draw_mnemonic_text(ps, Point{kGroupTextIndent, client.top - cell.ascent}, text,
                       control_text_colour(window, system_colour(SysColour::WindowStaticText)));
}

using StaticPainter = void (*)(Hwnd window, Ps ps);
struct StaticKindEntry {
    uint32_t kind;
    StaticPainter paint;
};
constexpr StaticKindEntry kStaticKinds[] = {
    {kStaticText, paint_text},
    {kStaticIcon, paint_icon},
    {kStaticGroupBox, paint_group_box},
};

StaticPainter painter_of(Hwnd window) {
    uint32_t kind = static_kind(window);
    for (const StaticKindEntry& e : kStaticKinds) {
        if (e.kind == kind) return e.paint;
    }
    // A kind missing from the table is painted as text.
    return paint_text;
}

void paint_static(Hwnd window) {
    Rect update;
    Ps ps = begin_paint(window, &update);
    if (!ps) return;
    gpi_set_rgb_mode(ps);
    // The whole client area is cleared first, so the painters draw only their foreground and
    // nothing of an earlier text or icon remains.
    gpi_fill_rect(ps, client_rect(window), system_colour(SysColour::DialogBackground));
    painter_of(window)(window, ps);
    end_paint(ps);
}

Result create_static(Hwnd window) {
    auto* d = new (std::nothrow) StaticData;
    if (!d) return 1;
    // The text is read for an icon only at creation. A later text change just repaints; SetIcon is
    // what replaces the picture.
    if (static_kind(window) == kStaticIcon) {
        std::string text = text_of(window);
        d->icon = icon_from_text(text.c_str());
    }
    set_window_data(window, d);
    return 0;
}

void destroy_static(Hwnd window) {
    delete static_data(window);
    // Cleared so that a later lookup finds null, which the painter and the icon messages check
    // for, and not the freed struct.
    set_window_data(window, nullptr);
}

// Hands back the previous icon without freeing it. A null icon leaves the control showing only its
// background.
Result set_icon(Hwnd window, const Icon* icon) {
    StaticData* d = static_data(window);
    if (!d) return 0;
    const Icon* old = d->icon;
    d->icon = icon;
    invalidate(window, nullptr, false);
    return ptr_param(const_cast<Icon*>(old));
}

Result query_icon(Hwnd window) {
    StaticData* d = static_data(window);
    return d ? ptr_param(const_cast<Icon*>(d->icon)) : 0;
}

}  // namespace

Result static_proc(Hwnd window, MsgId msg, Param p1, Param p2) {
    switch (msg) {
    case Msg::Create: return create_static(window);
    case Msg::Destroy: destroy_static(window); return 0;
    case Msg::Paint: paint_static(window); return 0;
    case Msg::TextChanged:
    case Msg::Enable: invalidate(window, nullptr, false); return 0;
    // This code keeps the dialog's keyboard handling from giving a static the focus, and makes a
    // label's mnemonic move on to the next control that can take it.
    case Msg::QueryDialogCode: return kDlgStatic;
    case StaticMsg::SetIcon: return set_icon(window, param_ptr<const Icon>(p1));
    case StaticMsg::QueryIcon: return query_icon(window);
    case Msg::Char: return pass_to_owner(window, msg, p1, p2);
    default: return default_window_proc(window, msg, p1, p2);
    }
}

}  // namespace pm
