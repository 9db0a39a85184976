// Parsing and running scripts of the headless back end.
#include "platform/display/script.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/base/cp850.h"
#include "platform/display/headless.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"

namespace pm {

namespace {

// Scripts are small; a larger file is a mistake (or not a file at all).
constexpr off_t kLargestScript = 1 << 20;
// A wait of more than a day of the manual clock is a mistake too.
constexpr uint64_t kLongestWait = 86400000;

// Turns script text into a list of steps and plays them back as keys, clicks, waits and picture
// files. parse_script feeds each line to parse_script_line and stops at the first bad one;
// start_script_runner stores the result in the single ScriptRunner and installs run_next_step as
// the idle handler. From then on the message loop drives the script: when the queue runs dry, the
// handler takes steps until one brings input or moves the clock. A step therefore sees the effects
// of the steps before it.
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
// The plus sign belongs to the prefix, so a key name that merely starts with the same letters does
// not match.
constexpr Prefix kPrefixes[] = {{"Ctrl+", kKeyCtrl}, {"Shift+", kKeyShift}, {"Alt+", kKeyAlt}};

// Steps whose argument is a file name, the rest of the line.
struct PathStep {
    const char* word;
    ScriptStep::Kind kind;
};
constexpr PathStep kPathSteps[] = {{"snapshot", ScriptStep::Kind::Snapshot},
                                   {"dump", ScriptStep::Kind::Dump},
                                   {"drop", ScriptStep::Kind::Drop}};

bool same_text_any_case(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter: tolower is undefined for a negative char, which UTF-8 bytes are where
        // char is signed.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

bool starts_with_any_case(const std::string& s, size_t at, const char* prefix) {
    size_t n = std::strlen(prefix);
    // The length test comes first, so substr is never asked to start beyond the end.
    return s.size() >= at + n && same_text_any_case(s.substr(at, n), prefix);
}

// The key name after its prefixes.
bool parse_key(const std::string& name, ScriptStep* step, std::string* error) {
    size_t at = 0;
    // Repeats until a pass finds no prefix, so they may come in any order: Shift+Ctrl+a takes
    // Shift in the first pass and Ctrl in the second.
    for (bool more = true; more;) {
        more = false;
        for (const Prefix& p : kPrefixes) {
            size_t n = std::strlen(p.text);
            // Something must remain after the prefix. Ctrl++ has six characters against a prefix
            // of five, so it leaves "+" as the key.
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
        // Shift+Tab has a virtual key of its own; the Shift modifier stays set as well.
        if (k.vkey == VK_TAB && (step->modifiers & kKeyShift)) step->vkey = VK_BACKTAB;
        return true;
    }
    // Not a named key, so it must be one character. The count is taken after conversion, since an
    // accented letter is several bytes in UTF-8 but one in code page 850.
    std::string cp = utf8_to_cp850(rest);
    if (cp.size() != 1) {
        *error = "unknown key \"" + rest + "\"";
        return false;
    }
    uint8_t c = static_cast<uint8_t>(cp[0]);
    // Shift+a thus sends "A". Only a to z are raised; other characters go out as written.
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
        if (pos >= word.size()) return false;
        for (size_t j = pos; j < word.size(); ++j) {
            if (!std::isdigit(static_cast<unsigned char>(word[j]))) return false;
        }
        // Twelve characters at most, sign included, keeps stoll within range; callers apply their
        // own limits to the value.
        if (word.size() > 12) return false;
        values[i] = std::stoll(word);
    }
    std::string extra;
    // A further word is accepted only when it opens a comment: "10 20 # here" passes for two
    // numbers, "10 20 30" does not.
    if (in >> extra) return extra[0] == '#';
    return true;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// ---- running --------------------------------------------------------------------------------

struct ScriptRunner {
    std::vector<ScriptStep> steps;    // the script
    size_t next = 0;                  // the next step to take
    bool waiting = false;             // a wait step is moving the clock
    uint64_t wait_until = 0;          // the clock time it moves to
    std::string snapshot;             // PAGREL_SNAPSHOT, written after the steps ("" none)
    bool snapshot_written = false;    // done
};

ScriptRunner& runner() {
    // Static, so the address given to set_idle_handler stays valid while the program runs.
    static ScriptRunner the_runner;
    return the_runner;
}

// Takes one step that brings something to do; false once the script is done.
bool run_next_step(void* context) {
    ScriptRunner& r = *static_cast<ScriptRunner*>(context);
    if (r.waiting) {
        // A wait takes one clock step per call and returns, so the queue can run the timers that
        // came due. From 1000, "wait 500" with a timer at 1200 moves to 1200, then 1500; the next
        // call finds the target reached and goes on to the next step.
        if (step_clock_towards(r.wait_until)) return true;
        r.waiting = false;
    }
    while (r.next < r.steps.size()) {
        const ScriptStep& s = r.steps[r.next++];
        switch (s.kind) {
        case ScriptStep::Kind::Key: press_key(s.vkey, s.character, s.modifiers); return true;
        case ScriptStep::Kind::Type:
            // Queues nothing, so it must not report work; the loop moves on to the next step.
            if (s.text.empty()) break;
            type_text(s.text.c_str());
            return true;
        case ScriptStep::Kind::Click: click(s.point, 1, false); return true;
        case ScriptStep::Kind::DoubleClick: click(s.point, 1, true); return true;
        case ScriptStep::Kind::Wait:
            r.wait_until = now_ms() + s.ms;
            // False for a wait of 0, as the clock already stands at the target; the next step
            // follows in the same call.
            if (step_clock_towards(r.wait_until)) {
                r.waiting = true;
                return true;
            }
            break;
        // Snapshots and dumps bring no input, so the loop continues after them. They show the
        // state after earlier steps, because this handler runs once the queue is idle.
        case ScriptStep::Kind::Snapshot: write_png(screen_surface(), s.text.c_str()); break;
        case ScriptStep::Kind::Dump: write_dump(s.text.c_str()); break;
        case ScriptStep::Kind::Drop: drop_file(s.text.c_str()); return true;
        }
    }
    // The handler may be asked again after the script ends, so the flag keeps the final picture to
    // a single write.
    if (!r.snapshot.empty() && !r.snapshot_written) {
        r.snapshot_written = true;
        write_png(screen_surface(), r.snapshot.c_str());
    }
    return false;
}

}  // namespace

// Returns 1 with a step filled in, 0 for a blank or comment line, and -1 with the reason in error.
int parse_script_line(const std::string& raw, ScriptStep* step, std::string* error) {
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string t = trim(line);
    if (t.empty() || t[0] == '#') return 0;
    *step = ScriptStep{};
    // Works on the untrimmed line, because blanks count in typed text: only one separator after
    // the word is dropped, so "type" followed by two spaces and "hi" types a space first.
    size_t start = line.find_first_not_of(" \t");
    size_t space = line.find_first_of(" \t", start);
    std::string word = line.substr(start, space == std::string::npos ? std::string::npos : space - start);
    std::string args = space == std::string::npos ? "" : line.substr(space + 1);
    if (word == "key") {
        step->kind = ScriptStep::Kind::Key;
        std::string name = trim(args);
        if (name.empty()) {
            *error = "key needs a key name";
            return -1;
        }
        return parse_key(name, step, error) ? 1 : -1;
    }
    if (word == "type") {
        step->kind = ScriptStep::Kind::Type;
        step->text = utf8_to_cp850(args);
        return 1;
    }
    if (word == "click" || word == "dblclick") {
        step->kind = word == "click" ? ScriptStep::Kind::Click : ScriptStep::Kind::DoubleClick;
        long long v[2] = {};
        // Coordinates may be negative, which allows points left of or below the screen, but must
        // fit in 16 signed bits.
        if (!parse_numbers(args, v, 2, true) || v[0] < -32768 || v[0] > 32767 ||
            v[1] < -32768 || v[1] > 32767) {
            *error = word + " needs two whole numbers X Y";
            return -1;
        }
        step->point = Point{static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1])};
        return 1;
    }
    if (word == "wait") {
        step->kind = ScriptStep::Kind::Wait;
        long long v[1] = {};
        // Negative numbers are already refused by parse_numbers, so the cast cannot turn one into
        // a huge wait.
        if (!parse_numbers(args, v, 1, false) || static_cast<uint64_t>(v[0]) > kLongestWait) {
            *error = "wait needs a number of milliseconds, at most a day";
            return -1;
        }
        step->ms = static_cast<uint64_t>(v[0]);
        return 1;
    }
    for (const PathStep& p : kPathSteps) {
        if (word != p.word) continue;
        step->kind = p.kind;
        // The name runs to the end of the line, so it may hold blanks, and a # in it is part of
        // the name rather than a comment.
        step->text = trim(args);
        if (step->text.empty()) {
            *error = word + " needs a file name";
            return -1;
        }
        return 1;
    }
    *error = "unknown step \"" + word + "\"";
    return -1;
}

bool parse_script(const std::string& text, std::vector<ScriptStep>* steps, std::string* error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts blank and comment lines too, so that messages and step.line match the line in the
        // file.
        ++number;
        ScriptStep step;
        std::string why;
        int r = parse_script_line(line, &step, &why);
        if (r < 0) {
            *error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        if (r == 0) continue;
        step.line = number;
        // Steps are appended as they are read; after a failure the list still holds those before
        // the bad line.
        steps->push_back(step);
    }
    return true;
}

bool start_script_runner(const char* script_path, const char* snapshot_path) {
    ScriptRunner& r = runner();
    // Drops the steps, wait and snapshot state of an earlier start, even if this one then fails.
    r = ScriptRunner{};
    if (script_path && *script_path) {
        // Only a regular file of reasonable size is read: a FIFO would block the start and
        // /dev/zero would never end.
        struct stat st;
        // Checked by stat before opening, since merely opening a FIFO can block.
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
    // Without a script the step list stays empty, and the picture is written the first time the
    // handler is asked.
    if (snapshot_path) r.snapshot = snapshot_path;
    // Reached only when the script parsed in full, so a faulty script never starts to play. The
    // headless back end must already be in use, because set_idle_handler does nothing otherwise.
    set_idle_handler(run_next_step, &r);
    return true;
}

}  // namespace pm
