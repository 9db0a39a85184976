// Parsing and running scripts of the headless back end.
#include "platform/automation/script.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/automation/dump.h"
#include "platform/automation/input.h"
#include "platform/automation/png.h"
#include "platform/automation/script_state.h"
#include "platform/base/cp850.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"

namespace pm {

namespace {

// Scripts are small; a larger file is a mistake (or not a file at all).
constexpr off_t kLargestScript = 1 << 20;
// A wait of more than a day of the manual clock is a mistake too.
constexpr uint64_t kLongestWait = 86400000;

// A key that scripts call by name, in any letter case. A character of 0 means the key sends its
// virtual key alone.
struct NamedKey {
    const char* name;
    uint16_t vkey;
    uint8_t character;
};

// As the SDL back end reports these keys: Enter, Tab, Backspace and Esc carry the virtual key
// only; Space carries its character too.
constexpr NamedKey kNamedKeys[] = {
    {"F1", VK_F1, 0},   {"F2", VK_F2, 0},   {"F3", VK_F3, 0},     {"F4", VK_F4, 0},
    {"F5", VK_F5, 0},   {"F6", VK_F6, 0},   {"F7", VK_F7, 0},     {"F8", VK_F8, 0},
    {"F9", VK_F9, 0},   {"F10", VK_F10, 0}, {"F11", VK_F11, 0},   {"F12", VK_F12, 0},
    {"Up", VK_UP, 0},   {"Down", VK_DOWN, 0}, {"Left", VK_LEFT, 0}, {"Right", VK_RIGHT, 0},
    {"PgUp", VK_PAGEUP, 0}, {"PgDn", VK_PAGEDOWN, 0}, {"Home", VK_HOME, 0}, {"End", VK_END, 0},
    {"Enter", VK_ENTER, 0}, {"Esc", VK_ESC, 0}, {"Tab", VK_TAB, 0},
    {"Backspace", VK_BACKSPACE, 0}, {"Delete", VK_DELETE, 0}, {"Space", VK_SPACE, ' '},
};

struct Prefix {
    const char* text;
    uint16_t modifier;
};
// Each text includes its plus sign, so a key name that merely begins with the same letters is not
// taken for a prefix.
constexpr Prefix kPrefixes[] = {{"Ctrl+", kKeyCtrl}, {"Shift+", kKeyShift}, {"Alt+", kKeyAlt}};

bool same_text_any_case(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, and UTF-8 bytes above 127
        // can be negative as plain char, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

bool starts_with_any_case(const std::string& s, size_t at, const char* prefix) {
    size_t n = std::strlen(prefix);
    // The length is checked first, which also keeps substr's start inside the string.
    return s.size() >= at + n && same_text_any_case(s.substr(at, n), prefix);
}

// The key name after its prefixes.
bool parse_key(const std::string& name, ScriptStep* step, std::string* error) {
    size_t at = 0;
    // The table is gone through again after each pass that found a prefix, so prefixes may stand
    // in any order. "Alt+Ctrl+F4" takes Alt in the first pass (at = 4), Ctrl in the second (at =
    // 9), nothing in the third, and leaves "F4".
    for (bool more = true; more;) {
        more = false;
        for (const Prefix& p : kPrefixes) {
            size_t n = std::strlen(p.text);
            // At least one character must remain after the prefix: "Ctrl++" is Ctrl with the plus
            // key, while "Ctrl+" alone stays whole and ends as an unknown key.
            if (starts_with_any_case(name, at, p.text) && name.size() > at + n) {
                step->modifiers |= p.modifier;
                at += n;
                more = true;
            }
        }
    }
    std::string rest = name.substr(at);
    for (const NamedKey& k : kNamedKeys) {
        if (!same_text_any_case(rest, k.name)) continue;
        step->vkey = k.vkey;
        step->character = k.character;
        // Shift+Tab has a virtual key of its own; the Shift modifier stays set beside it.
        if (k.vkey == VK_TAB && (step->modifiers & kKeyShift)) step->vkey = VK_BACKTAB;
        return true;
    }
    // What is not a named key must be exactly one character of code page 850. It is counted after
    // the conversion, because an accented letter takes several bytes in UTF-8.
    std::string cp = utf8_to_cp850(rest);
    // A NUL is "no character": the step would press nothing.
    if (cp.size() != 1 || cp[0] == 0) {
        *error = "unknown key \"" + rest + "\"";
        return false;
    }
    uint8_t c = static_cast<uint8_t>(cp[0]);
    // Only a to z are raised. "Shift+a" sends 'A', but "Shift+1" sends '1' with the Shift
    // modifier, since the shifted sign depends on the keyboard layout.
    if ((step->modifiers & kKeyShift) && c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
    step->character = c;
    return true;
}

// Whole numbers only, with an optional comment after them.
bool parse_numbers(const std::string& args, long long* values, int count, bool allow_negative) {
    std::istringstream in(args);
    for (int i = 0; i < count; ++i) {
        std::string word;
        if (!(in >> word)) return false;
        size_t pos = 0;
        if (allow_negative && word[0] == '-') pos = 1;
        // Refuses a minus sign with no digits after it.
        if (pos >= word.size()) return false;
        for (size_t j = pos; j < word.size(); ++j) {
            if (!std::isdigit(static_cast<unsigned char>(word[j]))) return false;
        }
        // Twelve characters, sign included, always fit a long long; std::stoll throws on a number
        // out of range.
        if (word.size() > 12) return false;
        values[i] = std::stoll(word);
    }
    std::string extra;
    // A further word is accepted only as the start of a comment: for two numbers "10 20 # here"
    // passes and "10 20 30" fails.
    if (in >> extra) return extra[0] == '#';
    return true;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// ---- the steps ----------------------------------------------------------------------------

bool parse_key_step(const std::string& word, const std::string& args, ScriptStep* step,
                    std::string* error) {
    std::string name = trim(args);
    if (name.empty()) {
        *error = word + " needs a key name";
        return false;
    }
    return parse_key(name, step, error);
}

bool parse_type_step(const std::string&, const std::string& args, ScriptStep* step,
                     std::string*) {
    // The text is taken untrimmed, so blanks at either end are typed, and a # is typed too instead
    // of starting a comment.
    step->text = utf8_to_cp850(args);
    return true;
}

bool parse_point_step(const std::string& word, const std::string& args, ScriptStep* step,
                      std::string* error) {
    long long v[2] = {};
    // Both coordinates must fit 16 signed bits. Negative ones are allowed, so a click may lie
    // outside the screen.
    if (!parse_numbers(args, v, 2, true) || v[0] < -32768 || v[0] > 32767 || v[1] < -32768 ||
        v[1] > 32767) {
        *error = word + " needs two whole numbers X Y";
        return false;
    }
    step->point = Point{static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1])};
    return true;
}

// The window's class or text is everything before the last word, the control's id that word.
bool parse_control_step(const std::string& word, const std::string& args, ScriptStep* step,
                        std::string* error) {
    std::string all = trim(args);
    // Cutting at the last blank lets the name hold blanks itself: "Open File 12" gives the text
    // "Open File" and the id 12.
    size_t cut = all.find_last_of(" \t");
    long long id[1] = {};
    if (cut == std::string::npos || !parse_numbers(all.substr(cut + 1), id, 1, false) ||
        id[0] > 0xFFFF || trim(all.substr(0, cut)).empty()) {
        *error = word + " needs a window's class or text and a control id";
        return false;
    }
    step->text = utf8_to_cp850(trim(all.substr(0, cut)));
    step->id = static_cast<int32_t>(id[0]);
    return true;
}

bool parse_wait_step(const std::string& word, const std::string& args, ScriptStep* step,
                     std::string* error) {
    long long v[1] = {};
    // A minus sign has already been refused, so the cast cannot turn a negative number into a huge
    // one. 86400000 itself is still accepted.
    if (!parse_numbers(args, v, 1, false) || static_cast<uint64_t>(v[0]) > kLongestWait) {
        *error = word + " needs a number of milliseconds, at most a day";
        return false;
    }
    step->ms = static_cast<uint64_t>(v[0]);
    return true;
}

bool parse_path_step(const std::string& word, const std::string& args, ScriptStep* step,
                     std::string* error) {
    // The path stays in UTF-8 as the host expects it, unlike window names, which are compared in
    // code page 850. It may contain blanks.
    step->text = trim(args);
    if (step->text.empty()) {
        *error = word + " needs a file name";
        return false;
    }
    return true;
}

// ---- running --------------------------------------------------------------------------------

// A step's run returns true when it brought something to do (input queued, the clock moved).
bool run_key(ScriptRunner&, const ScriptStep& s) {
    press_key(s.vkey, s.character, s.modifiers);
    return true;
}

bool run_type(ScriptRunner&, const ScriptStep& s) {
    // Empty text presses no key, so the runner goes straight on to the next step.
    if (s.text.empty()) return false;
    type_text(s.text.c_str());
    return true;
}

bool run_click(ScriptRunner&, const ScriptStep& s) {
    click(s.point, 1, false);
    return true;
}

bool run_double_click(ScriptRunner&, const ScriptStep& s) {
    click(s.point, 1, true);
    return true;
}

// A control no window shows is reported, and the script goes on without the click.
bool run_click_control(ScriptRunner&, const ScriptStep& s) {
    // The control is looked up when the step runs, not when it is parsed, so an earlier step may
    // have opened its window.
    Hwnd control = find_shown_control(s.text.c_str(), s.id);
    if (control == kNoWindow) {
        std::fprintf(stderr, "pagrel: script line %d: no window \"%s\" shows a control %d\n",
                     s.line, cp850_to_utf8(s.text).c_str(), s.id);
        return false;
    }
    Rect r = screen_rect(control);
    // Clicks the middle of the control, with halves rounded down: left 100 and width 75 give x =
    // 137.
    click(Point{r.left + r.width() / 2, r.bottom + r.height() / 2}, 1, false);
    return true;
}

bool run_wait(ScriptRunner& r, const ScriptStep& s) {
    // Fixes the end of the wait once and makes the first clock step; run_next_step makes the
    // others. A wait of 0 finds the clock at its target already, returns false and leaves the
    // runner not waiting.
    r.wait_until = now_ms() + s.ms;
    r.waiting = step_clock_towards(r.wait_until);
    return r.waiting;
}

bool run_snapshot(ScriptRunner&, const ScriptStep& s) {
    write_png_file(screen_surface(), s.text.c_str());
    // A picture queues no input, so the next step follows in the same call. A failed write is
    // reported by write_png_file and does not stop the script.
    return false;
}

bool run_dump(ScriptRunner&, const ScriptStep& s) {
    write_window_tree(s.text.c_str());
    return false;
}

bool run_drop(ScriptRunner&, const ScriptStep& s) {
    drop_file(s.text.c_str());
    return true;
}

// Every step: its word, how its arguments are read and how it runs.
struct StepKind {
    const char* word;
    ScriptStep::Kind kind;
    bool (*parse)(const std::string& word, const std::string& args, ScriptStep* step,
                  std::string* error);
    bool (*run)(ScriptRunner& runner, const ScriptStep& step);
};
// Words are matched exactly, letter case included. Every kind that a step can carry needs a row
// here, because run_next_step uses the result of step_kind without testing it for null.
constexpr StepKind kStepKinds[] = {
    {"key", ScriptStep::Kind::Key, parse_key_step, run_key},
    {"type", ScriptStep::Kind::Type, parse_type_step, run_type},
    {"click", ScriptStep::Kind::Click, parse_point_step, run_click},
    {"dblclick", ScriptStep::Kind::DoubleClick, parse_point_step, run_double_click},
    {"click-id", ScriptStep::Kind::ClickControl, parse_control_step, run_click_control},
    {"wait", ScriptStep::Kind::Wait, parse_wait_step, run_wait},
    {"snapshot", ScriptStep::Kind::Snapshot, parse_path_step, run_snapshot},
    {"dump", ScriptStep::Kind::Dump, parse_path_step, run_dump},
    {"drop", ScriptStep::Kind::Drop, parse_path_step, run_drop},
};

const StepKind* step_kind(ScriptStep::Kind kind) {
    for (const StepKind& k : kStepKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

// Takes one step that brings something to do; false once the script is done.
bool run_next_step(void* context) {
    // The context is the runner that start_script_runner registered with the handler.
    ScriptRunner& r = *static_cast<ScriptRunner*>(context);
    // An unfinished wait comes before any new step, one clock step per call. A wait of 500 begun
    // at 1000, with a timer due every 200 from 1200, stops at 1200, 1400 and 1500; the call after
    // that goes on to the next step.
    if (r.waiting) {
        if (step_clock_towards(r.wait_until)) return true;
        r.waiting = false;
    }
    while (r.next < r.steps.size()) {
        // The index moves on before the step runs, so each step is taken once whatever its
        // outcome.
        const ScriptStep& s = r.steps[r.next++];
        // Returning after a step that queued input or moved the clock lets that work be handled
        // before the following step is taken.
        if (step_kind(s.kind)->run(r, s)) return true;
    }
    // The closing snapshot waits until all steps are done. Its flag is set before the write, so
    // later calls neither repeat it nor retry a failed one.
    if (!r.snapshot.empty() && !r.snapshot_written) {
        r.snapshot_written = true;
        write_png_file(screen_surface(), r.snapshot.c_str());
    }
    return false;
}

}  // namespace

// Returns 1 for a step, 0 for a blank line or a comment, and -1 with the reason in error.
int parse_script_line(const std::string& raw, ScriptStep* step, std::string* error) {
    std::string line = raw;
    // A script with CR LF line ends keeps its CR after std::getline; a type step would otherwise
    // type it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string t = trim(line);
    if (t.empty() || t[0] == '#') return 0;
    *step = ScriptStep{};
    size_t start = line.find_first_not_of(" \t");
    // Only the one blank after the word is dropped. Further blanks belong to the arguments, where
    // a type step needs them.
    size_t space = line.find_first_of(" \t", start);
    std::string word = line.substr(start, space == std::string::npos ? std::string::npos : space - start);
    std::string args = space == std::string::npos ? "" : line.substr(space + 1);
    for (const StepKind& k : kStepKinds) {
        if (word != k.word) continue;
        step->kind = k.kind;
        return k.parse(word, args, step, error) ? 1 : -1;
    }
    *error = "unknown step \"" + word + "\"";
    return -1;
}

bool parse_script(const std::string& text, std::vector<ScriptStep>* steps, std::string* error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so reported numbers match the lines of the file.
        ++number;
        ScriptStep step;
        std::string why;
        int r = parse_script_line(line, &step, &why);
        if (r < 0) {
            *error = "line " + std::to_string(number) + ": " + why;
            // The first bad line ends the parsing; steps from earlier lines stay in the vector.
            return false;
        }
        if (r == 0) continue;
        // Kept for messages while the script runs, as in run_click_control.
        step.line = number;
        steps->push_back(step);
    }
    return true;
}

bool start_script_runner(const char* script_path, const char* snapshot_path) {
    ScriptRunner& r = script_runner_state();
    // Starts from a fresh runner, so no steps, wait or snapshot of an earlier start remain.
    r = ScriptRunner{};
    // Without a script path the step list stays empty, and the runner only writes the snapshot, if
    // one is asked for.
    if (script_path && *script_path) {
        // Only a regular file of reasonable size is read: a FIFO would block the start and
        // /dev/zero would never end.
        struct stat st;
        // stat follows symbolic links, so a link to a regular file is accepted. A file of exactly
        // 1,048,576 bytes still passes.
        if (stat(script_path, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kLargestScript) {
            std::fprintf(stderr, "pagrel: cannot read the script %s (a regular file of at most 1 MB)\n",
                         script_path);
            return false;
        }
        std::ifstream file(script_path, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "pagrel: cannot read the script %s\n", script_path);
            return false;
        }
        std::ostringstream text;
        text << file.rdbuf();
        std::string error;
        if (!parse_script(text.str(), &r.steps, &error)) {
            std::fprintf(stderr, "pagrel: script %s, %s\n", script_path, error.c_str());
            return false;
        }
    }
    if (snapshot_path) r.snapshot = snapshot_path;
    // Registered last, so a script that cannot be read or parsed never gets its handler set. The
    // handler keeps the runner's address, so the runner must outlive it.
    set_idle_handler(run_next_step, &r);
    return true;
}

}  // namespace pm
