/*
 * Builds the banner once at start-up and then moves it between three states: counting down,
 * waiting for its button, and hidden until it is called back. CreateBanner measures, lays out and
 * creates everything into g_banner, and the paint and button code read that record afterwards. The
 * first paint reveals the button and starts the timer on the main client window. A non-zero
 * displayTime is the sign of a pending count, and the button, EndBanner and closing each clear it
 * before going on, so a count ends only once. The text, the title and the button are all placed in
 * coordinates whose y grows upwards.
 */
#include "helptext/banner.h"

#include "core/current_font.h"
#include "core/document.h"
#include "core/main_view.h"
#include "core/main_window.h"
#include "core/settings.h"
#include "platform/base/text.h"
#include "platform/controls/controls.h"
#include "platform/frame/frame.h"
#include "platform/gpi/gpi.h"
#include "platform/profile/profile.h"
#include "platform/window/messages.h"
#include "platform/window/resources.h"
#include "platform/window/window.h"
#include "resources/ids.h"
#include "viewer/fonts.h"
#include "viewer/paint.h"

Banner g_banner;

// Only the record is cleared. No window is destroyed and no timer stopped here.
void ResetBanner() { g_banner = Banner{}; }

namespace {

constexpr uint16_t kTitleFace = 2, kTitleSize = 3;   // Helv 14 points, bold
constexpr uint16_t kMarkFace = 2, kMarkSize = 0;     // Helv 8 points, bold
constexpr uint16_t kDefaultFace = 0, kDefaultSize = 2;
// Both fonts of a title use this one id in turn, so DrawTitle deletes it after the first before
// creating the second.
constexpr int32_t kBannerFontId = 1;
// MeasureTitle and DrawTitle both pass a length of 2 for this string; a longer mark needs both
// changed.
constexpr char kMark[] = "TM";

// The banner's own line height; a font without one must not divide by zero.
int16_t Pitch() { return g_banner.lineHeight > 0 ? g_banner.lineHeight : 1; }

// Runs before the text is loaded, because LoadMarkupText measures the lines with the width table
// filled here. The presentation space is fresh and no font is selected in it, so these are the
// values of its default font.
void MeasureBannerFont(pm::Hwnd frame) {
    pm::Ps ps = pm::get_ps(frame);
    pm::FontMetrics m;
    pm::gpi_query_font_metrics(ps, &m);
    g_banner.aveWidth = Wrap16(m.ave_char_width);
    g_banner.lineHeight = Wrap16(m.max_baseline_ext);
    g_banner.descender = Wrap16(m.max_descender);
    g_banner.leading = Wrap16(m.external_leading);
    pm::gpi_query_width_table(ps, 0, 256, g_banner.widths);
    pm::release_ps(ps);
}

// The banner's fonts are made current as any other, the main view measured in them too.
void ApplyBannerFont(pm::Hwnd frame, uint16_t face, uint16_t size, uint16_t attributes) {
    ApplyFont(frame, face, size, attributes, g_fontCatalog, g_fontMetrics, g_mainView, g_document,
              g_options);
}

// The title and its mark are measured in their own fonts, made current one after the other;
// start-up applies the saved font afterwards.
void MeasureTitle(pm::Hwnd frame) {
    char line[kMarkupLineSize];
    for (uint16_t i = 0; i < g_banner.text.lineCount; ++i) {
        CopyMarkupLine(g_banner.text, i, line);
        // Only the first title line is measured. Without one, or with an empty one, the title's
        // size and the current font stay as they were.
        if (line[0] != kCodeTitle) continue;
        uint16_t n = static_cast<uint16_t>(pm::text_length(line + 1, kMarkupLineSize - 1));
        if (n == 0) return;
        ApplyBannerFont(frame, kTitleFace, kTitleSize, kAttrBold);
        // g_fontMetrics describes the font applied last, so the title's height and width must be
        // taken before the mark's font replaces it.
        g_banner.titleHeight = g_fontMetrics.lineHeight;
        g_banner.titleWidth = TextWidth(line + 1, n, g_fontMetrics.widths);
        ApplyBannerFont(frame, kMarkFace, kMarkSize, kAttrBold);
        g_banner.titleWidth += TextWidth(kMark, 2, g_fontMetrics.widths);
        ApplyBannerFont(frame, kDefaultFace, kDefaultSize, 0);
        return;
    }
}

// The text's widest line across; its lines, the title's extra height and the button's row up;
// cut to the screen, centred across with three quarters of the free height below.
void LayOut() {
    Banner& b = g_banner;
    int16_t L = Pitch();
    int16_t w = Wrap16(static_cast<int16_t>(b.text.widest));
    int16_t h = Wrap16(b.text.lineCount * L + b.titleHeight / L + (b.titleHeight % L != 0 ? L : 0));
    h = Wrap16(h + L + b.descender + 4);
    int16_t sw = Wrap16(pm::system_value(pm::SysValue::ScreenWidth));
    int16_t sh = Wrap16(pm::system_value(pm::SysValue::ScreenHeight));
    if (w > sw) w = sw;
    if (h > sh) h = sh;
    b.width = w;
    b.height = h;
    b.x = Wrap16((sw - w) / 2);
    // y is the lower edge. With a screen 600 high and a banner of 200, 400 are free: 200 + 100 =
    // 300 stay below and 100 above.
    b.y = Wrap16((sh - h) / 2 + (sh - h) / 4);
}

void CreateButton() {
    Banner& b = g_banner;
    int16_t bw = Wrap16(12 * b.aveWidth);
    // The button sits one average width right of the centre. With a width of 400 and an average
    // width of 8 it is 96 wide and starts at 200 - 48 + 8 = 160.
    int16_t bx = Wrap16(b.width / 2 - bw / 2 + b.aveWidth);
    // The label depends on displayTime, so CreateBanner settles that value before it calls this.
    const char* text = b.displayTime != 0 ? b.pauseText : b.continueText;
    b.button = pm::create_window(b.frame, pm::kButtonClass, text,
                                 pm::kButtonPush | pm::kButtonDefault, bx, b.lineHeight, bw,
                                 Wrap16(b.lineHeight + b.descender + 4), b.frame, IDC_BANNERBUTTON);
}

void ShowMainFrame() {
    pm::show_window(g_app.mainFrame, true);
    pm::set_active_window(g_app.mainFrame);
}

// The title in the title font, centred, and the mark in its small font raised behind it.
void DrawTitle(pm::Ps ps, const char* text, int32_t n, int32_t y) {
    const Banner& b = g_banner;
    if (CreateCatalogFont(ps, g_fontCatalog, kBannerFontId, kTitleFace, kTitleSize, kAttrBold) != 0)
        pm::gpi_set_char_set(ps, kBannerFontId);
    int32_t x = b.width / 2 - static_cast<int16_t>(b.titleWidth) / 2;
    if (n > 0) pm::gpi_char_string_at(ps, pm::Point{x, y}, n, text);
    // The default set is selected again first, so that the set being deleted is not the current
    // one.
    pm::gpi_set_char_set(ps, 0);
    pm::gpi_delete_set_id(ps, kBannerFontId);
    if (CreateCatalogFont(ps, g_fontCatalog, kBannerFontId, kMarkFace, kMarkSize, kAttrBold) != 0)
        pm::gpi_set_char_set(ps, kBannerFontId);
    // Drawing the title left the current position at its end, which is where the mark begins. It
    // is raised by a quarter of the line height, 4 units for a height of 16.
    pm::Point mark = pm::gpi_position(ps);
    mark.y += b.lineHeight / 4;
    pm::gpi_char_string_at(ps, mark, 2, kMark);
    pm::gpi_set_char_set(ps, 0);
    pm::gpi_delete_set_id(ps, kBannerFontId);
}

void PaintBanner(pm::Ps ps) {
    Banner& b = g_banner;
    b.painted = true;
    pm::gpi_set_rgb_mode(ps);
    pm::gpi_set_colour(ps, pm::system_colour(pm::SysColour::WindowStaticText));
    // y is the baseline and moves down before each line is drawn, so it starts above the first
    // line, lowered by the title's height.
    int32_t y = b.height - b.titleHeight;
    if (b.icon) pm::gpi_draw_icon(ps, pm::Point{15 * b.aveWidth, b.height - 4 * b.lineHeight}, b.icon);
    char line[kMarkupLineSize];
    for (uint16_t i = 0; i < b.text.lineCount; ++i) {
        CopyMarkupLine(b.text, i, line);
        const char* text = line + 1;
        // The first character of a line is its markup code and not part of the text. An empty line
        // gives -1, hence the tests for n > 0 below.
        int32_t n = static_cast<int32_t>(pm::text_length(line, kMarkupLineSize)) - 1;
        y -= b.lineHeight - b.leading;
        int32_t x = b.aveWidth;
        if (line[0] == kCodeTitle) {
            DrawTitle(ps, text, n, y);
            continue;
        }
        // A blank line gives half a line height back: with a height of 16 and a leading of 2 the
        // baseline drops 14, then rises 8, a net gap of 6.
        if (line[0] == kCodeBlank) y += b.lineHeight / 2;
        if (line[0] == kCodeCentred)
            x = b.width / 2 - TextWidth(text, static_cast<uint16_t>(n > 0 ? n : 0), b.widths) / 2;
        if (n > 0) pm::gpi_char_string_at(ps, pm::Point{x, y}, n, text);
    }
}

// After the picture: the button appears, the count (if one is pending) starts anew, and the
// button has the focus.
void AfterPaint() {
    Banner& b = g_banner;
    // Without a button there is nobody to pause or continue, so neither the timer nor the focus is
    // touched.
    if (b.button == pm::kNoWindow) return;
    pm::show_window(b.button, true);
    // This runs after every paint, so a repaint during the count gives the banner its full time
    // again.
    if (b.displayTime != 0) pm::start_timer(g_app.mainClient, kBannerTimerId, b.displayTime);
    pm::set_focus(b.button);
}

void OnPaint(pm::Hwnd window) {
    pm::Rect update;
    pm::Ps ps = pm::begin_paint(window, &update);
    PaintBanner(ps);
    pm::end_paint(ps);
    AfterPaint();
}

// The button pauses a pending count; pressed again (or with no count) it hands over to the
// main frame.
void OnButton() {
    Banner& b = g_banner;
    if (b.displayTime != 0) {
        // With displayTime at 0 a later EndBanner returns at once, so the banner stays until the
        // button is pressed again.
        b.displayTime = 0;
        pm::stop_timer(g_app.mainClient, kBannerTimerId);
        pm::set_window_text(b.button, b.continueText);
        return;
    }
    // Hidden, not destroyed: ShowAbout needs the same frame later.
    pm::show_window(b.frame, false);
    ShowMainFrame();
}

// The banner is gone for good. Nothing else would show the main frame after this if it is
// still hidden (a paused count, or a close before the first paint), so it is shown here.
void OnClose() {
    Banner& b = g_banner;
    pm::Hwnd frame = b.frame;
    // The handles are cleared before the window is destroyed, so code that runs meanwhile or later
    // finds no banner. From here on ShowAbout does nothing.
    b.frame = b.client = b.button = pm::kNoWindow;
    if (b.displayTime != 0) {
        b.displayTime = 0;
        pm::stop_timer(g_app.mainClient, kBannerTimerId);
    }
    pm::destroy_window(frame);
    if (g_app.mainFrame != pm::kNoWindow && !pm::is_visible(g_app.mainFrame)) ShowMainFrame();
}

}  // namespace

int CreateBanner(bool wanted) {
    Banner& b = g_banner;
    char cls[80];
    pm::load_string(IDS_BANNERCLASS, cls, sizeof cls);
    pm::load_string(IDS_CONTINUE, b.continueText, sizeof b.continueText);
    pm::load_string(IDS_PAUSE, b.pauseText, sizeof b.pauseText);
    b.frame = pm::create_standard_window(pm::kDesktop, 0, pm::kFrameDlgBorder, cls, cls, 0, 0,
                                         &b.client);
    if (b.frame == pm::kNoWindow) {
        b.client = pm::kNoWindow;
        return 0;
    }
    // The order matters from here: the widths are needed to load the text, the text to find the
    // title, and both text and title to lay out the frame.
    MeasureBannerFont(b.frame);
    LoadMarkupText(b.text, ID_BANNERTEXT, MeasureRule::Banner, b.widths, 0);
    MeasureTitle(b.frame);
    LayOut();
    pm::set_window_pos(b.frame, pm::kBehindTop, b.x, b.y, b.width, b.height,
                       pm::kPosMove | pm::kPosSize | pm::kPosZOrder | pm::kPosActivate);
    // Without a setting the -1 becomes 65535 as an unsigned 16-bit value, a count of about 65
    // seconds. A stored 0 means no count, and the button then reads "Continue" from the start.
    b.displayTime = static_cast<uint16_t>(pm::profile_read_int("PM_ControlPanel", "LogoDisplayTime", -1));
    if (wanted) {
        pm::show_window(b.frame, true);
        pm::set_active_window(b.frame);
    } else {
        // An unwanted banner is still built, hidden, for ShowAbout. With no count pending its
        // paints start no timer, and EndBanner will not show the main frame for it.
        b.displayTime = 0;
    }
    CreateButton();
    b.icon = pm::find_icon(ID_ICON);
    return 1;
}

void EndBanner() {
    Banner& b = g_banner;
    // No count is pending once the button has paused it or the banner was closed, so a late call
    // must not hide a banner the user chose to keep.
    if (b.displayTime == 0) return;
    b.displayTime = 0;
    if (b.frame != pm::kNoWindow) pm::show_window(b.frame, false);
    // The banner may come back as the About box, where there is no count left to pause.
    if (b.button != pm::kNoWindow) pm::set_window_text(b.button, b.continueText);
    ShowMainFrame();
}

void ShowAbout() {
    Banner& b = g_banner;
    if (b.frame == pm::kNoWindow) return;
    pm::Rect main = pm::window_rect(g_app.mainFrame);
    int16_t sw = Wrap16(pm::system_value(pm::SysValue::ScreenWidth));
    int16_t sh = Wrap16(pm::system_value(pm::SysValue::ScreenHeight));
    int16_t x = Wrap16(main.left), y = Wrap16(main.bottom);
    // Pushed back so that the whole width fits: on a screen 640 wide, a banner of 300 at 400 would
    // end at 700, so it moves to 340. The height is treated the same way below.
    if (x < 0) x = 0;
    else if (x + b.width > sw) x = Wrap16(sw - b.width);
    if (y < 0) y = 0;
    else if (y + b.height > sh) y = Wrap16(sh - b.height);
    b.x = x;
    b.y = y;
    pm::set_window_pos(b.frame, pm::kBehindTop, x, y, b.width, b.height,
                       pm::kPosMove | pm::kPosSize | pm::kPosZOrder | pm::kPosActivate);
    pm::show_window(b.frame, true);
    pm::set_active_window(b.frame);
    // Activation makes BANNERPROC focus the client, so the button is given the focus after it.
    if (b.button != pm::kNoWindow) pm::set_focus(b.button);
    // A banner never painted before still has its button hidden. Painting all of it leads to
    // AfterPaint, which shows the button.
    if (!b.painted) pm::invalidate(b.frame, nullptr, true);
}

pm::Result BANNERPROC(pm::Hwnd window, pm::MsgId msg, pm::Param p1, pm::Param p2) {
    switch (msg) {
        case pm::Msg::Activate:
            if (pm::param_low(p1) != 0) pm::set_focus(window);
            return 0;
        case pm::Msg::Command:
            // The frame owns the button, yet its command is handled here, in the client's
            // procedure.
            if (pm::param_low(p1) == IDC_BANNERBUTTON) OnButton();
            return 0;
        case pm::Msg::Paint: OnPaint(window); return 0;
        case pm::Msg::Close: OnClose(); return 0;
        // PaintBanner fills no background of its own; the 1 asks for the client area to be erased
        // before it draws.
        case pm::Msg::EraseBackground: return 1;
        default: return pm::default_window_proc(window, msg, p1, p2);
    }
}
