// Host input translation of the SDL back end, from hand-made SDL events (no display needed).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/text.h"
#include "platform/display/sdl_input.h"
#include "platform/display/sdl_setup.h"
#include "platform/window/messages.h"

namespace {

using pm::InputEvent;
using Kind = pm::InputEvent::Kind;

// Builds the event SDL would send for one key. Zero-initialising leaves the window id and
// timestamp at 0, so a test about timing must set the timestamp itself. `mod` is the modifier
// state that comes with the key, in SDL's KMOD bits, and is not derived from `sym`.
SDL_Event key_event(bool down, SDL_Keycode sym, SDL_Scancode scancode, uint16_t mod = 0,
                    bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    // SDL_Event is a union whose members all begin with the type, so this writes the same storage
    // as `e.type`.
    e.key.type = e.type;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    return e;
}

// A text event carries its UTF-8 in a fixed array of 32 bytes inside the event, terminator
// included, so the test strings stay within 31 bytes. The same event serves two ways: handed to
// `feed` beside a key-down, or fed alone.
SDL_Event text_event(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    pm::copy_text(e.text.text, utf8);
    return e;
}

// Positions are in the host's sense, with y counted downwards from the top row. `clicks` is SDL's
// running count of quick presses, 1 for a single click and 2 for the second press of a double
// click.
SDL_Event button_event(bool down, uint8_t button, int x, int y, uint8_t clicks = 1) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.type = e.type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = clicks;
    return e;
}

// Takes events in queue order until `take_input` reports that none is left. The queue is empty
// afterwards, so what the next call returns comes only from what was translated in between.
std::vector<InputEvent> drain(pm::SdlInput& input) {
    std::vector<InputEvent> out;
    InputEvent e;
    while (pm::take_input(input, &e)) out.push_back(e);
    return out;
}

// Keeps one SdlInput across several `feed` calls, so a test can check what one event leaves behind
// for the next: the character of a held key, the buttons down, the last pointer position.
struct Translated {
    pm::SdlInput input;
    // The height is needed to turn y over: with 100 rows, host row y becomes 99 - y.
    Translated() { input.screen_height = 100; }
    // `text` is the text event that belongs to a key-down, or null when the key gave none. The
    // action that `translate_sdl_event` returns is dropped here, so tests that care about it call
    // the translator directly.
    std::vector<InputEvent> feed(const SDL_Event& e, const SDL_Event* text = nullptr) {
        pm::translate_sdl_event(input, e, text);
        return drain(input);
    }
};

// A virtual key of 0 means that the key has none and counts only through its character. `has_text`
// says whether text came with the key; Space keeps its virtual key even then, while keypad 3 with
// Num Lock loses it.
TEST(SdlInput, VirtualKeysOfTheHostKeys) {
    struct Case {
        SDL_Keycode sym;
        uint16_t mod;
        bool has_text;
        uint16_t vkey;
    } cases[] = {
        {SDLK_F1, 0, false, pm::VK_F1},          {SDLK_F12, 0, false, pm::VK_F12},
        {SDLK_PAGEUP, 0, false, pm::VK_PAGEUP},  {SDLK_PAGEDOWN, 0, false, pm::VK_PAGEDOWN},
        {SDLK_HOME, 0, false, pm::VK_HOME},      {SDLK_END, KMOD_LCTRL, false, pm::VK_END},
        {SDLK_UP, 0, false, pm::VK_UP},          {SDLK_DOWN, 0, false, pm::VK_DOWN},
        {SDLK_LEFT, 0, false, pm::VK_LEFT},      {SDLK_RIGHT, 0, false, pm::VK_RIGHT},
        {SDLK_RETURN, 0, false, pm::VK_ENTER},   {SDLK_KP_ENTER, 0, false, pm::VK_ENTER},
        {SDLK_ESCAPE, 0, false, pm::VK_ESC},     {SDLK_TAB, 0, false, pm::VK_TAB},
        {SDLK_TAB, KMOD_LSHIFT, false, pm::VK_BACKTAB},
        {SDLK_BACKSPACE, 0, false, pm::VK_BACKSPACE}, {SDLK_DELETE, 0, false, pm::VK_DELETE},
        {SDLK_INSERT, 0, false, pm::VK_INSERT},  {SDLK_SPACE, 0, true, pm::VK_SPACE},
        {SDLK_LSHIFT, KMOD_LSHIFT, false, pm::VK_SHIFT}, {SDLK_RCTRL, 0, false, pm::VK_CTRL},
        {SDLK_LALT, 0, false, pm::VK_ALT},       {SDLK_PAUSE, KMOD_RCTRL, false, pm::VK_BREAK},
        // The keypad is the cursor block only while Num Lock gives no digits.
        {SDLK_KP_3, 0, false, pm::VK_PAGEDOWN},  {SDLK_KP_3, KMOD_NUM, true, 0},
        {SDLK_a, 0, true, 0},                    {SDLK_5, 0, true, 0},
    };
    for (const Case& c : cases) {
        // The key code is printed because the table rows have no name by which a failing one could
        // be found.
        EXPECT_EQ(pm::sdl_vkey(c.sym, c.mod, c.has_text), c.vkey) << "key code " << c.sym;
    }
}

TEST(SdlInput, KeyDownWithTextIsOneEventAndItsUpCarriesTheSameCharacter) {
    Translated t;
    SDL_Event text = text_event("a");
    // Key and text go in together and must come out as one event; two events would enter the
    // letter twice.
    auto down = t.feed(key_event(true, SDLK_a, SDL_SCANCODE_A), &text);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].kind, Kind::Key);
    EXPECT_EQ(down[0].character, 'a');
    EXPECT_EQ(down[0].vkey, 0);
    EXPECT_FALSE(down[0].key_up);

    // Space is the case where both fields are filled: a virtual key and a character in the same
    // event.
    SDL_Event space = text_event(" ");
    auto sp = t.feed(key_event(true, SDLK_SPACE, SDL_SCANCODE_SPACE), &space);
    ASSERT_EQ(sp.size(), 1u);
    EXPECT_EQ(sp[0].vkey, pm::VK_SPACE);
    EXPECT_EQ(sp[0].character, ' ');

    // No text comes with a release, yet the event must name the character that the press gave.
    auto up = t.feed(key_event(false, SDLK_a, SDL_SCANCODE_A));
    ASSERT_EQ(up.size(), 1u);
    EXPECT_TRUE(up[0].key_up);
    EXPECT_EQ(up[0].character, 'a');
}

TEST(SdlInput, TextBecomesCodePage850AndWhatItLacksIsDropped) {
    Translated t;
    // U+00E4 is 0x84 in code page 850; the euro sign has no place there.
    SDL_Event umlaut = text_event("\xC3\xA4");
    // The key itself is the apostrophe, so 0x84 can only have come from the text: the character
    // follows the keyboard layout's result, not the key code.
    auto a = t.feed(key_event(true, SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE), &umlaut);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].character, 0x84);

    SDL_Event euro = text_event("\xE2\x82\xAC");
    // A press whose only character is dropped yields no event at all, not one with character 0.
    // Its release must stay silent too, or a key-up would arrive for a press nobody saw.
    EXPECT_TRUE(t.feed(key_event(true, SDLK_e, SDL_SCANCODE_E, KMOD_MODE), &euro).empty());
    EXPECT_TRUE(t.feed(key_event(false, SDLK_e, SDL_SCANCODE_E)).empty());

    // Several characters at once (an input method): the first rides on the key, the others
    // follow as characters of their own, in order; the lacking one in between is dropped.
    SDL_Event several = text_event("x\xE2\x82\xACy\xC3\xA9");
    // Four characters go in and three events come out: x with the key, the euro sign dropped, then
    // y and U+00E9.
    auto s = t.feed(key_event(true, SDLK_x, SDL_SCANCODE_X), &several);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].character, 'x');
    EXPECT_EQ(s[1].character, 'y');
    EXPECT_EQ(s[1].vkey, 0);
    EXPECT_EQ(s[2].character, 0x82);   // U+00E9

    // Text without a key-down, and malformed UTF-8 in it.
    auto alone = t.feed(text_event("\xFF" "b\xC3"));
    // 0xFF can never start a UTF-8 sequence, and 0xC3 is a lead byte cut off by the end of the
    // string. Both are skipped without taking the b between them along.
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0].character, 'b');
}

TEST(SdlInput, CtrlAndAltLettersTakeTheirCharacterFromTheKey) {
    Translated t;
    // No text is passed, as with a real Ctrl combination, so the character has to be made from the
    // key code.
    auto b = t.feed(key_event(true, SDLK_b, SDL_SCANCODE_B, KMOD_LCTRL));
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].character, 'b');
    EXPECT_EQ(b[0].modifiers, pm::kKeyCtrl);
    // Shift is applied to the letter as well as reported: b becomes B, and the Shift flag is still
    // set.
    auto shifted = t.feed(key_event(true, SDLK_b, SDL_SCANCODE_B, KMOD_LCTRL | KMOD_LSHIFT));
    ASSERT_EQ(shifted.size(), 1u);
    EXPECT_EQ(shifted[0].character, 'B');
    EXPECT_EQ(shifted[0].modifiers, pm::kKeyCtrl | pm::kKeyShift);
    auto digit = t.feed(key_event(true, SDLK_7, SDL_SCANCODE_7, KMOD_LALT));
    ASSERT_EQ(digit.size(), 1u);
    EXPECT_EQ(digit[0].character, '7');
    // The flags do not tell left from right: the left Alt given here comes out as the plain Alt
    // flag, just as left and right Ctrl give the same Ctrl flag.
    EXPECT_EQ(digit[0].modifiers, pm::kKeyAlt);
    // Ctrl+End stays a plain virtual key with the Ctrl flag.
    auto end = t.feed(key_event(true, SDLK_END, SDL_SCANCODE_END, KMOD_RCTRL));
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0].vkey, pm::VK_END);
    EXPECT_EQ(end[0].character, 0);
    EXPECT_EQ(end[0].modifiers, pm::kKeyCtrl);
    // Without Ctrl or Alt and without text (a dead key) nothing comes.
    EXPECT_TRUE(t.feed(key_event(true, SDLK_c, SDL_SCANCODE_C)).empty());
}

TEST(SdlInput, AutoRepeatIsMarked) {
    Translated t;
    auto first = t.feed(key_event(true, SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN));
    // The last argument sets SDL's own repeat field, which is all that distinguishes this event
    // from the first press.
    auto again = t.feed(key_event(true, SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 0, true));
    auto up = t.feed(key_event(false, SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(again.size(), 1u);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_FALSE(first[0].repeat);
    EXPECT_TRUE(again[0].repeat);
    EXPECT_TRUE(up[0].key_up);
    // The release after a repeated press does not inherit the repeat mark.
    EXPECT_FALSE(up[0].repeat);
    EXPECT_EQ(up[0].vkey, pm::VK_PAGEDOWN);
}

// When a window gains the keyboard, SDL tells of a held Alt as pressed at that moment: that is a
// key held, not a press, so the frame takes no Alt tap from it (which would close the pull-down
// Alt+letter just opened, the pull-down having had the keyboard for a moment). An Alt pressed
// later is a press again.
TEST(SdlInput, AModifierHeldWhenTheKeyboardComesIsNotAPress) {
    Translated t;
    SDL_Event gained{};
    gained.type = SDL_WINDOWEVENT;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    gained.window.timestamp = 5000;
    // The focus event has to go in before the key, since the key's timestamp is judged against it.
    // What it yields is of no interest here.
    t.feed(gained);
    SDL_Event held = key_event(true, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT);
    // Same timestamp as the focus event, which is what marks the key as already held.
    held.key.timestamp = 5000;
    SDL_Event later = key_event(true, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT);
    // 400 ms after the focus event, so this one counts as a fresh press.
    later.key.timestamp = 5400;
    auto at_focus = t.feed(held);
    t.feed(key_event(false, SDLK_LALT, SDL_SCANCODE_LALT));
    auto pressed = t.feed(later);
    ASSERT_EQ(at_focus.size(), 1u);
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(at_focus[0].vkey, pm::VK_ALT);
    // `key_event` left SDL's repeat field at 0, so the mark here comes from the focus rule alone.
    EXPECT_TRUE(at_focus[0].repeat);
    EXPECT_FALSE(pressed[0].repeat);
}

// On a machine short of processor time SDL's tale of the held keys may come tens of
// milliseconds after it took the keyboard; it is still the tale, not a press, while nothing else
// has come between. A key or a click in between ends it, as does a quarter second.
TEST(SdlInput, AHeldModifierToldLateIsStillHeld) {
    struct Case {
        const char* what;
        uint32_t at;       // the Alt press's time; the keyboard came at 5000
        bool between;      // a click came between the keyboard and the Alt
        bool held;         // the Alt press is taken as held
    } cases[] = {
        {"at once", 5000, false, true},
        {"a starved 40 ms later", 5040, false, true},
        {"after a click", 5040, true, false},
        {"a second later", 6000, false, false},
    };
    for (const Case& c : cases) {
        Translated t;
        SDL_Event gained{};
        gained.type = SDL_WINDOWEVENT;
        gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        gained.window.timestamp = 5000;
        t.feed(gained);
        if (c.between) {
            t.feed(button_event(true, SDL_BUTTON_LEFT, 10, 0));
            t.feed(button_event(false, SDL_BUTTON_LEFT, 10, 0));
        }
        SDL_Event alt = key_event(true, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT);
        alt.key.timestamp = c.at;
        auto told = t.feed(alt);
        ASSERT_EQ(told.size(), 1u) << c.what;
        EXPECT_EQ(told[0].repeat, c.held) << c.what;
    }
}

TEST(SdlInput, MouseButtonsClicksAndWheel) {
    Translated t;   // a screen 100 rows high
    auto down = t.feed(button_event(true, SDL_BUTTON_LEFT, 10, 0));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].kind, Kind::MouseDown);
    EXPECT_EQ(down[0].button, 1);
    EXPECT_EQ(down[0].position.x, 10);
    EXPECT_EQ(down[0].position.y, 99);   // the host's top row is the screen's highest
    // The mask uses the button number as the bit number, so button 1 gives the value 2, not 1.
    EXPECT_EQ(t.input.buttons_down, 1u << 1);
    auto up = t.feed(button_event(false, SDL_BUTTON_LEFT, 10, 0));
    EXPECT_EQ(up[0].kind, Kind::MouseUp);
    EXPECT_EQ(t.input.buttons_down, 0u);

    // Only a click count of exactly 2 makes a double click; the third quick press is an ordinary
    // press again.
    EXPECT_EQ(t.feed(button_event(true, SDL_BUTTON_LEFT, 10, 0, 2))[0].kind,
              Kind::MouseDoubleClick);
    EXPECT_EQ(t.feed(button_event(true, SDL_BUTTON_LEFT, 10, 0, 3))[0].kind, Kind::MouseDown);
    // SDL numbers the middle button 2 and the right one 3. The translated numbers are the other
    // way round, so SDL's number cannot be passed through.
    EXPECT_EQ(t.feed(button_event(true, SDL_BUTTON_RIGHT, 1, 1))[0].button, 2);
    EXPECT_EQ(t.feed(button_event(true, SDL_BUTTON_MIDDLE, 1, 1))[0].button, 3);
    EXPECT_TRUE(t.feed(button_event(true, SDL_BUTTON_X1, 1, 1)).empty());

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 40;
    motion.motion.y = 60;
    auto moved = t.feed(motion);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].kind, Kind::MouseMove);
    // 99 - 60 = 39.
    EXPECT_EQ(moved[0].position.y, 39);

    // No pointer position is set in the wheel event, so the expected one must come from the motion
    // fed just before; that order matters.
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    auto notch = t.feed(wheel);
    ASSERT_EQ(notch.size(), 1u);
    EXPECT_EQ(notch[0].kind, Kind::Wheel);
    EXPECT_EQ(notch[0].wheel_lines, 1);
    EXPECT_EQ(notch[0].position.x, 40);   // where the pointer last was
    EXPECT_EQ(notch[0].position.y, 39);
    wheel.wheel.y = 2;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    // A flipped direction reverses the sign: 2 becomes -2.
    EXPECT_EQ(t.feed(wheel)[0].wheel_lines, -2);
    // Sideways movement alone makes no event, rather than one with 0 lines.
    wheel.wheel.y = 0;
    wheel.wheel.x = 1;
    EXPECT_TRUE(t.feed(wheel).empty());
}

TEST(SdlInput, QuitIsACloseAndWindowEventsAreTheBackEnds) {
    Translated t;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    auto c = t.feed(quit);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].kind, Kind::CloseRequest);
    // SDL_QUIT is about the whole program, so the request names no window.
    EXPECT_EQ(c[0].window, pm::kNoWindow);

    for (auto which : {SDL_WINDOWEVENT_CLOSE, SDL_WINDOWEVENT_EXPOSED}) {
        SDL_Event window{};
        window.type = SDL_WINDOWEVENT;
        window.window.event = static_cast<uint8_t>(which);
        // Window events are handed back to the caller through the returned action, and the queue
        // stays empty.
        EXPECT_EQ(pm::translate_sdl_event(t.input, window, nullptr), pm::SdlAction::Window);
        EXPECT_TRUE(drain(t.input).empty());
    }
}

// A back end that shows windows turns each window's pixels into screen points itself.
pm::Point offset_by_window(void* context, uint32_t window_id, int32_t x, int32_t y, bool button) {
    (void)context;
    // Each argument leaves its own trace in the result: the window id in the hundreds, the button
    // flag as 10000, y subtracted from 1000. A wrong or swapped argument therefore shows in the
    // expected numbers.
    return pm::Point{x + static_cast<int32_t>(window_id) * 100 + (button ? 10000 : 0), 1000 - y};
}

TEST(SdlInput, PointsOfEachHostWindowBecomeScreenPoints) {
    Translated t;
    // With this function set, it replaces the flip by screen height; the height of 100 has no part
    // in the points below.
    t.input.to_screen = offset_by_window;
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.windowID = 3;
    down.button.x = 5;
    down.button.y = 7;
    down.button.clicks = 1;
    auto d = t.feed(down);
    ASSERT_EQ(d.size(), 1u);
    // 5 + 3 * 100 + 10000.
    EXPECT_EQ(d[0].position.x, 10305);   // told it is a button
    EXPECT_EQ(d[0].position.y, 993);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = 2;
    move.motion.x = 1;
    move.motion.y = 2;
    auto m = t.feed(move);
    ASSERT_EQ(m.size(), 1u);
    // 1 + 2 * 100, without the 10000 because a motion is not a button event.
    EXPECT_EQ(m[0].position.x, 201);
    EXPECT_EQ(m[0].position.y, 998);
}

// Stores the pointer without copying. The cast is there because SDL's field is not const; the
// tests pass string literals or null, so whoever receives the event must neither write to the name
// nor free it.
SDL_Event drop_event(uint32_t type, const char* file) {
    SDL_Event e{};
    e.type = type;
    e.drop.type = type;
    e.drop.file = const_cast<char*>(file);
    return e;
}

// What the host sends for one drop of files, and the Drop events that come of it.
TEST(SdlInput, OfTheFilesOfOneDropTheFirstOpens) {
    // `host` is the sequence of SDL events with their file or text, and `dropped` the paths that
    // should come out, in order. Where begin is lacking, the completion alone has to end one drop,
    // so that /c counts as the first file of the next.
    struct Case {
        const char* what;
        std::vector<std::pair<uint32_t, const char*>> host;
        std::vector<std::string> dropped;
    } cases[] = {
        {"one file",
         {{SDL_DROPBEGIN, nullptr}, {SDL_DROPFILE, "/tmp/a b.txt"}, {SDL_DROPCOMPLETE, nullptr}},
         {"/tmp/a b.txt"}},
        {"three files",
         {{SDL_DROPBEGIN, nullptr}, {SDL_DROPFILE, "/tmp/first"}, {SDL_DROPFILE, "/tmp/second"},
          {SDL_DROPFILE, "/tmp/third"}, {SDL_DROPCOMPLETE, nullptr}},
         {"/tmp/first"}},
        {"two drops, one after the other",
         {{SDL_DROPBEGIN, nullptr}, {SDL_DROPFILE, "/a"}, {SDL_DROPFILE, "/b"},
          {SDL_DROPCOMPLETE, nullptr}, {SDL_DROPBEGIN, nullptr}, {SDL_DROPFILE, "/c"},
          {SDL_DROPCOMPLETE, nullptr}},
         {"/a", "/c"}},
        {"a host that sends no begin",
         {{SDL_DROPFILE, "/a"}, {SDL_DROPFILE, "/b"}, {SDL_DROPCOMPLETE, nullptr},
          {SDL_DROPFILE, "/c"}, {SDL_DROPCOMPLETE, nullptr}},
         {"/a", "/c"}},
        {"text is not a file",
         {{SDL_DROPBEGIN, nullptr}, {SDL_DROPTEXT, "some words"}, {SDL_DROPFILE, "/after"},
          {SDL_DROPCOMPLETE, nullptr}},
         {"/after"}},
        {"an empty name is no file",
         {{SDL_DROPBEGIN, nullptr}, {SDL_DROPFILE, ""}, {SDL_DROPFILE, nullptr},
          {SDL_DROPFILE, "/x"}, {SDL_DROPCOMPLETE, nullptr}},
         {"/x"}},
        {"UTF-8 stays as the host gave it",
         {{SDL_DROPFILE, "/tmp/\xC3\xA4rger.txt"}, {SDL_DROPCOMPLETE, nullptr}},
         {"/tmp/\xC3\xA4rger.txt"}},
    };
    for (const Case& c : cases) {
        // A fresh translator for each row, so that an unfinished drop cannot carry over into the
        // next case.
        Translated t;
        std::vector<std::string> dropped;
        for (const auto& [type, file] : c.host) {
            // Drop events are settled inside the translator: the action is None whether the file
            // is taken or passed over.
            EXPECT_EQ(pm::translate_sdl_event(t.input, drop_event(type, file), nullptr),
                      pm::SdlAction::None);
            for (const InputEvent& e : drain(t.input)) {
                EXPECT_EQ(e.kind, Kind::Drop) << c.what;
                dropped.push_back(e.path);
            }
        }
        EXPECT_EQ(dropped, c.dropped) << c.what;
    }
}

TEST(SdlInput, AFloodOfInputNeverOverrunsTheQueue) {
    Translated t;
    // 31 characters, which with the terminator fill SDL's text array exactly.
    SDL_Event text = text_event("abcdefghijklmnopqrstuvwxyz01234");
    // 310 characters go in with nothing taken out between the rounds, so the queue has to be full
    // well before the end.
    for (int i = 0; i < 10; ++i) pm::translate_sdl_event(t.input, text, nullptr);
    // Exact equality checks both sides: the surplus is dropped, and the whole capacity can be
    // used. It holds only while kSdlQueueSize is at most 310; a larger queue needs more rounds
    // above.
    EXPECT_EQ(drain(t.input).size(), static_cast<size_t>(pm::kSdlQueueSize));
}

TEST(SdlScale, LargestWholeNumberInsideNinetyPercent) {
    // The scale must fit in both directions, so the tighter one decides. For 200 x 150 on 1280 x
    // 1024, the limit is 1152 x 921.6: five times fits across and six times down, which gives 5.
    struct Case {
        int32_t w, h, usable_w, usable_h, scale;
    } cases[] = {
        {1024, 768, 1280, 1024, 1},   // does not fit twice
        {1024, 768, 3840, 2160, 2},   // 3072 x 1536 fits into 3456 x 1944; three times does not
        {1024, 768, 2276, 2000, 2},   // 2048 <= 2048.4
        {1024, 768, 2275, 2000, 1},   // 2048 > 2047.5
        {1024, 768, 800, 600, 1},     // at least 1, even when the display is smaller
        {200, 150, 1280, 1024, 5},
        {1, 1, 100000, 100000, 16},   // capped
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pm::choose_scale(c.w, c.h, c.usable_w, c.usable_h), c.scale)
            << c.w << "x" << c.h << " on " << c.usable_w << "x" << c.usable_h;
    }
}

TEST(SdlUtf8, DecodesAndSkipsMalformedBytes) {
    uint32_t codes[8];
    // The string holds characters of one, two, three and four bytes, then a lone continuation byte
    // 0x80, then Z. The lone byte yields no code and no replacement character, so five codes come
    // out and Z is still read properly.
    int n = pm::decode_utf8("A\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80\x80Z", codes, 8);
    ASSERT_EQ(n, 5);
    EXPECT_EQ(codes[0], 0x41u);
    EXPECT_EQ(codes[1], 0xE4u);
    EXPECT_EQ(codes[2], 0x20ACu);
    EXPECT_EQ(codes[3], 0x1F600u);
    EXPECT_EQ(codes[4], 0x5Au);
    // The last argument limits the number of codes, not bytes. Decoding stops when the array is
    // full, and the result is the number written, not the three the text contains.
    EXPECT_EQ(pm::decode_utf8("abc", codes, 2), 2);
}

}  // namespace
