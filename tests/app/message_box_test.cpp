// The message box: which template a text gets, the cut at 255 characters, the icons, the
// placement over the main frame, and that the box is modal over its owner. The platform runs
// headless with the test fonts (dialog units: 2 pixels across, 2.5 up).
#include "app/message_box.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/display/headless.h"
#include "platform/window/internal.h"
#include "platform/window/resources.h"
#include "platform/window/window.h"
#include "resources/resources.h"

namespace {

using Step = std::function<void(pm::Hwnd box)>;

// A top-level window that counts its paint messages.
int g_paints = 0;
// The frame and the client both use this procedure, so g_paints adds up the paints of the two.
pm::Result CountingProc(pm::Hwnd w, pm::MsgId msg, pm::Param p1, pm::Param p2) {
    if (msg == pm::Msg::Paint) ++g_paints;
    return pm::default_window_proc(w, msg, p1, p2);
}

// Everything is copied out while the box is up, because its windows are gone once ShowMessage
// returns.
struct BoxSeen {
    int32_t templateId = 0;
    std::string text;                 // control 111
    const void* icon = nullptr;       // control 9's picture
    pm::Rect rect;                    // the box on the screen
    // Starts true, so a test that expects false cannot pass unless Look really ran.
    bool ownerEnabled = true;
    std::vector<std::string> lines;   // what control 111 drew, top line first
    std::vector<pm::DrawnRun> runs;   // the same with their places
    int32_t textWidth = 0;            // of control 111
};

// ShowMessage does not return until the box is closed, so whatever a test wants to do to the open
// box is queued here beforehand and run from the idle handler, one step per call.
std::deque<Step> g_steps;

// Finds the box by its window id, which is the id of its template. Gives kNoWindow when neither
// box is visible, which the tests use to see that it has closed.
pm::Hwnd OpenBox() {
    for (pm::Hwnd w : pm::children_of(pm::kDesktop)) {
        int32_t id = pm::window_id(w);
        if (pm::is_visible(w) && (id == IDD_MESSAGESHORT || id == IDD_MESSAGELONG)) return w;
    }
    return pm::kNoWindow;
}

// The step is copied and taken off the queue before it runs, so a step that makes the message loop
// run again cannot be started twice. False means the queue was empty.
bool RunStep(void*) {
    if (g_steps.empty()) return false;
    Step step = g_steps.front();
    g_steps.pop_front();
    step(OpenBox());
    return true;
}

// Each test gets a fresh window system with a main frame and a client inside it. The frame's place
// and size, 400 x 300 at (100, 50), are what the placement test counts from.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pm::window_system_start_for_tests());
        pm::register_class("MessageBoxTestWindow", CountingProc, 0);
        RegisterMessageDialogs();
        g_app = AppState{};
        g_app.mainFrame = pm::create_window(pm::kDesktop, "MessageBoxTestWindow", "",
                                            pm::kStyleVisible, 100, 50, 400, 300, pm::kNoWindow, 1);
        g_app.mainClient = pm::create_window(g_app.mainFrame, "MessageBoxTestWindow", "",
                                             pm::kStyleVisible, 0, 0, 400, 300, pm::kNoWindow, 2);
        // The client holds the focus before any box opens, so a test can check that it gets it
        // back.
        pm::set_focus(g_app.mainClient);
        // Lets the messages of the new windows run out before the step handler is installed and
        // the paint count is set to 0.
        pm::run_until_idle();
        pm::set_idle_handler(RunStep, nullptr);
        g_steps.clear();
        g_paints = 0;
    }
    void TearDown() override {
        // The handler goes first, so no idle call can reach the steps while the rest is taken
        // down.
        pm::set_idle_handler(nullptr, nullptr);
        // Steps left over mean the box closed too early or never opened, and their checks did not
        // run.
        EXPECT_TRUE(g_steps.empty()) << "the box closed before every step ran";
        g_steps.clear();
        g_app = AppState{};
        pm::window_system_end();
    }

    // Shows the message; the box is looked at and then closed with Enter.
    BoxSeen Show(const std::string& text, MessageKind kind, std::vector<Step> more = {}) {
        BoxSeen seen;
        // Look comes first, then the test's own steps, and Enter last. The step holds a reference
        // to seen, which works because it runs inside the ShowMessage call below.
        g_steps.push_back([&seen](pm::Hwnd box) { Look(box, &seen); });
        for (Step& s : more) g_steps.push_back(s);
        g_steps.push_back([](pm::Hwnd) { pm::press_key(pm::VK_NEWLINE, '\r'); });
        ShowMessage(g_app.mainClient, text.c_str(), kind);
        EXPECT_EQ(OpenBox(), pm::kNoWindow) << "the box is gone when ShowMessage returns";
        return seen;
    }

    // The ASSERT leaves only this function: without a box, seen keeps its defaults and the checks
    // of the test itself fail after it.
    static void Look(pm::Hwnd box, BoxSeen* seen) {
        ASSERT_NE(box, pm::kNoWindow);
        seen->templateId = pm::window_id(box);
        // Larger than the longest text used here (300 characters), so a cut at 255 comes from the
        // box and not from this buffer.
        char text[400];
        pm::query_dialog_item_text(box, IDC_MESSAGETEXT, text, sizeof text);
        seen->text = text;
        seen->icon = pm::param_ptr<const void>(
            pm::send_dialog_item_message(box, IDC_MESSAGEICON, pm::StaticMsg::QueryIcon));
        seen->rect = pm::window_rect(box);
        seen->ownerEnabled = pm::is_enabled(g_app.mainClient);
        std::vector<pm::DrawnRun> runs = pm::drawn_runs(pm::dialog_item(box, IDC_MESSAGETEXT));
        for (const pm::DrawnRun& r : runs) seen->lines.push_back(r.text);
        seen->runs = runs;
        seen->textWidth = pm::window_rect(pm::dialog_item(box, IDC_MESSAGETEXT)).width();
    }
};

// The limit lies between 36 and 37 characters: 36 still get the short box, 37 the long one. An
// empty text counts as short.
TEST_F(MessageBoxTest, ShortTextsGetTheShortBoxLongerOnesTheLongBox) {
    struct Case {
        std::string text;
        int32_t templateId;
    };
    const Case cases[] = {
        {"No more to find", IDD_MESSAGESHORT},
        {"Tab setting must be between 0 and 30", IDD_MESSAGESHORT},         // 36
        {"Cannot open C:\\DOCS\\PAGREL\\READ.ME\\XY", IDD_MESSAGELONG},      // 37
        {"", IDD_MESSAGESHORT},
        {std::string(300, 'x'), IDD_MESSAGELONG},
    };
    for (const Case& c : cases) {
        BoxSeen seen = Show(c.text, MK_WARNING);
        EXPECT_EQ(seen.templateId, c.templateId) << c.text.size() << " characters";
        // substr leaves texts of up to 255 characters whole, so one check serves the short cases
        // and the one of 300.
        EXPECT_EQ(seen.text, c.text.substr(0, 255));
    }
    // The escaped backslashes make the literals hard to count by eye, so the two lengths at the
    // limit are checked as well.
    EXPECT_EQ(std::string("Tab setting must be between 0 and 30").size(), 36u);
    EXPECT_EQ(std::string("Cannot open C:\\DOCS\\PAGREL\\READ.ME\\XY").size(), 37u);
}

TEST_F(MessageBoxTest, ATextOf300CharactersShowsItsFirst255) {
    std::string text;
    // The running alphabet shows which part was kept, as a row of equal letters could not. The
    // last character kept, at index 254, is 'u' (254 % 26 = 20).
    for (int i = 0; i < 300; ++i) text += static_cast<char>('a' + i % 26);
    BoxSeen seen = Show(text, MK_ERROR);
    EXPECT_EQ(seen.templateId, IDD_MESSAGELONG);
    ASSERT_EQ(seen.text.size(), 255u);
    EXPECT_EQ(seen.text, text.substr(0, 255));
}

TEST_F(MessageBoxTest, TheKindChoosesTheIconInEitherBox) {
    struct Case {
        MessageKind kind;
        int32_t icon;
    };
    const Case cases[] = {{MK_ERROR, pm::kSysIconError},
                          {MK_WARNING, pm::kSysIconWarning},
                          {MK_NOMEMORY, pm::kSysIconError}};
    for (const Case& c : cases) {
        // Five characters open the short box and sixty the long one, so each kind is tried in both
        // templates.
        for (const std::string& text : {std::string("Short"), std::string(60, 'w')}) {
            BoxSeen seen = Show(text, c.kind);
            EXPECT_EQ(seen.icon, pm::system_icon(c.icon)) << int(c.kind) << " " << text.size();
            // Without this, a missing picture on both sides would pass as equal.
            EXPECT_NE(seen.icon, nullptr);
        }
    }
}

TEST_F(MessageBoxTest, TheShortBoxCentresItsOneLine) {
    BoxSeen seen = Show("No more to find", MK_WARNING);
    ASSERT_EQ(seen.lines.size(), 1u);
    EXPECT_EQ(seen.lines[0], "No more to find");
    // 146 units from x 4 reach the frame's right edge; the dialog keeps them inside its border.
    EXPECT_EQ(seen.textWidth, 292 - pm::kDialogBorderWidth);
    // The free space is split in two, and an odd pixel may fall to the right: 189 free pixels
    // would give 94 on the left and 95 on the right.
    int32_t left = seen.runs[0].start.x;
    int32_t right = seen.textWidth - (left + seen.runs[0].width);
    EXPECT_GT(left, 0);
    EXPECT_LE(right - left, 1);
    EXPECT_GE(right - left, 0);
}

TEST_F(MessageBoxTest, TheTextShowsItsTildesAsTheyAreInEitherBox) {
    // The first two texts fit the short box; the path has 40 characters and gets the long one.
    // Comparing the whole list also shows that each text stays on one line.
    const std::string texts[] = {"Cannot find a~b", "x ~ y",
                                 "Cannot open C:\\PROGRA~1\\SOME~1\\NOTES.TXT"};
    for (const std::string& text : texts) {
        BoxSeen seen = Show(text, MK_ERROR);
        EXPECT_EQ(seen.lines, std::vector<std::string>{text});
    }
}

TEST_F(MessageBoxTest, TheLongBoxBreaksTheTextAndShowsFourLines) {
    std::string text;
    // 200 characters are enough for the long box and fewer than 255, so nothing is cut from the
    // text itself; what is missing was lost to the height of the control.
    for (int i = 0; i < 40; ++i) text += "word ";
    BoxSeen seen = Show(text, MK_ERROR);
    ASSERT_EQ(seen.lines.size(), 4u) << "195 x 32 units hold four lines; the rest is cut off";
    // Each line starts with a whole word, so the breaks fall at spaces and the space is not
    // carried over to the next line.
    for (const std::string& line : seen.lines) EXPECT_EQ(line.substr(0, 4), "word");
}

TEST_F(MessageBoxTest, TheBoxIsCentredOverTheMainFrame) {
    // The short box is 150 x 75 units: 300 x 187 pixels with the test fonts.
    BoxSeen seen = Show("Centred", MK_WARNING);
    EXPECT_EQ(seen.rect.width(), 300);
    // 75 units at 2.5 pixels are 187.5, and the half pixel is dropped.
    EXPECT_EQ(seen.rect.height(), 187);
    // The frame's centre is (300, 200), and half the box, 150 by 93, is taken off: the lower left
    // corner lands on (150, 107).
    EXPECT_EQ(seen.rect.left, 100 + 200 - 150);
    EXPECT_EQ(seen.rect.bottom, 50 + 150 - 93);
}

TEST_F(MessageBoxTest, CentreDialogPutsTheCentreOnTheFramesCentreEvenOffTheScreen) {
    pm::register_class("MessageBoxTestPlain", CountingProc, 0);
    struct Case {
        pm::Rect frame;
        int32_t x, y;
    };
    // The dialog is 151 x 75, with halves rounded down to 75 and 37. For the first frame x is 100
    // + 200 - 75 = 225 and y is 50 + 150 - 37 = 163. The next two show that the result is not
    // pulled back onto the screen, and the last has a frame of the dialog's own size.
    const Case cases[] = {
        {pm::Rect::from_size(100, 50, 400, 300), 225, 163},       // the worked example
        {pm::Rect::from_size(-350, -250, 400, 300), -225, -137},   // frame off the lower left
        {pm::Rect::from_size(900, 600, 400, 300), 1025, 713},      // past the upper right
        {pm::Rect::from_size(0, 0, 151, 75), 0, 0},
    };
    for (const Case& c : cases) {
        pm::set_window_pos(g_app.mainFrame, pm::kNoWindow, c.frame.left, c.frame.bottom,
                           c.frame.width(), c.frame.height(), pm::kPosMove | pm::kPosSize);
        // Created at (7, 9), which is no expected result, so a dialog that was not moved fails in
        // every case.
        pm::Hwnd dialog = pm::create_window(pm::kDesktop, "MessageBoxTestPlain", "", 0, 7, 9, 151,
                                            75, pm::kNoWindow, 0);
        CentreDialog(dialog);
        pm::Rect r = pm::window_rect(dialog);
        EXPECT_EQ(r.left, c.x) << c.frame.left;
        EXPECT_EQ(r.bottom, c.y) << c.frame.left;
        EXPECT_EQ(r.width(), 151) << "the size stays";
        EXPECT_EQ(r.height(), 75);
        pm::destroy_window(dialog);
    }
}

TEST_F(MessageBoxTest, TheOwnerIsDisabledWhileTheBoxIsUpAndActiveAgainAfterwards) {
    // The box is given the client as its owner, yet the main frame has to be disabled too.
    BoxSeen seen = Show("Cannot find it", MK_WARNING, {[](pm::Hwnd box) {
                            EXPECT_FALSE(pm::is_enabled(g_app.mainFrame));
                            EXPECT_EQ(pm::active_window(), box);
                            EXPECT_EQ(pm::focus_window(), pm::dialog_item(box, pm::kDialogOk));
                        }});
    EXPECT_FALSE(seen.ownerEnabled);
    EXPECT_TRUE(pm::is_enabled(g_app.mainClient));
    EXPECT_TRUE(pm::is_enabled(g_app.mainFrame));
    // The focus goes back to the window that had it before the box, set in SetUp.
    EXPECT_EQ(pm::focus_window(), g_app.mainClient);
}

TEST_F(MessageBoxTest, OkEnterAndEscEachCloseTheBox) {
    const std::vector<std::pair<const char*, Step>> closers = {
        {"Enter", [](pm::Hwnd) { pm::press_key(pm::VK_NEWLINE, '\r'); }},
        {"Esc", [](pm::Hwnd) { pm::press_key(pm::VK_ESC, 27); }},
        {"Space on OK", [](pm::Hwnd) { pm::press_key(pm::VK_SPACE, ' '); }},
        {"a click on OK",
         [](pm::Hwnd box) {
             // The point is 5 pixels in from the button's corner, turned into desktop coordinates
             // for the click.
             pm::click(
                 pm::map_point(pm::dialog_item(box, pm::kDialogOk), pm::kDesktop, pm::Point{5, 5}));
         }},
    };
    for (const auto& [name, closer] : closers) {
        bool stillOpen = false;
        g_steps.push_back([](pm::Hwnd) { pm::press_key(0, 'x'); });   // other keys leave it open
        // Runs after the 'x' and before the closer. It starts out false, so the check below also
        // fails if this step never ran.
        g_steps.push_back([&stillOpen](pm::Hwnd box) { stillOpen = box != pm::kNoWindow; });
        g_steps.push_back(closer);
        // Called directly and not through Show, which would add an Enter of its own and hide a
        // closer that does nothing.
        ShowMessage(g_app.mainClient, "No more to find", MK_WARNING);
        EXPECT_TRUE(stillOpen) << name;
        EXPECT_EQ(OpenBox(), pm::kNoWindow) << name;
        // An empty queue shows that the closer was reached, so it was not an earlier key that
        // closed the box.
        EXPECT_TRUE(g_steps.empty()) << name;
    }
}

// Uses two steps because invalidate only marks the client: the paint message arrives when the
// box's own message loop runs on before the next idle call.
TEST_F(MessageBoxTest, AnotherWindowIsRepaintedWhileTheBoxIsUp) {
    Show("No more to find", MK_WARNING,
         {[](pm::Hwnd) {
              // Drops paints counted while the box was opening, so the 1 expected in the next step
              // belongs to this invalidate.
              g_paints = 0;
              pm::invalidate(g_app.mainClient, nullptr, false);
          },
          [](pm::Hwnd box) {
              EXPECT_EQ(g_paints, 1);
              EXPECT_NE(box, pm::kNoWindow);
          }});
}

}  // namespace
