// The headless script parser on any text. Every step it gives must lie within its ranges (a key
// that names a key, points on the 16-bit plane, waits of at most a day, file names without
// surrounding blanks, line numbers of real lines in order); the whole script must parse as its
// lines do one by one; and the plain forms of wait, click and key lines must give the step a
// reader of the form expects.
//
// Input: the script's text.
#include <cctype>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "platform/automation/script.h"
#include "platform/window/messages.h"

namespace {

using pm::ScriptStep;

// Milliseconds: 24 * 60 * 60 * 1000. The limit is inclusive, both for the range of a step and for
// the plain wait form.
constexpr uint64_t kDay = 86400000;

// The keys a script may name, as the reader of a script expects them.
struct Named {
    // Kept in lower case, because the word from the script is lowered before it is compared with
    // this.
    const char* name;
    uint16_t vkey;
};
constexpr Named kNamed[] = {
    {"f1", pm::VK_F1},     {"f5", pm::VK_F5},          {"f12", pm::VK_F12},
    {"up", pm::VK_UP},     {"down", pm::VK_DOWN},      {"left", pm::VK_LEFT},
    {"right", pm::VK_RIGHT}, {"pgup", pm::VK_PAGEUP}, {"pgdn", pm::VK_PAGEDOWN},
    {"home", pm::VK_HOME}, {"end", pm::VK_END},        {"enter", pm::VK_ENTER},
    {"esc", pm::VK_ESC},   {"tab", pm::VK_TAB},        {"backspace", pm::VK_BACKSPACE},
    {"delete", pm::VK_DELETE}, {"space", pm::VK_SPACE},
};

// A line feed ends a line rather than separating two, so "a\n" is one line, "a\n\nb" is three with
// an empty one in the middle, and an empty text has none. A carriage return stays in its line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t nl = text.find('\n', at);
        if (nl == std::string::npos) nl = text.size();
        lines.push_back(text.substr(at, nl - at));
        // After a last line without a line feed this is one past the end, which still stops the
        // loop.
        at = nl + 1;
    }
    return lines;
}

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

// An empty string is refused, so a word that passes has at least one digit for std::stoull or
// std::stol, which throw when there is none.
bool AllDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string Lower(std::string s) {
    // The cast to unsigned char matters: std::tolower is undefined for the negative values that
    // bytes from 0x80 up have where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Called only for a line that gave a step; after any other result the step's fields mean nothing
// here.
void CheckRanges(const ScriptStep& s) {
    constexpr uint16_t kModifiers = pm::kKeyShift | pm::kKeyCtrl | pm::kKeyAlt;
    switch (s.kind) {
    case ScriptStep::Kind::Key:
        FUZZ_CHECK((s.modifiers & ~kModifiers) == 0, "a key's modifiers are Shift, Ctrl and Alt");
        FUZZ_CHECK(s.vkey != 0 || s.character != 0, "a key step names a key or a character");
        FUZZ_CHECK(s.vkey <= pm::VK_F12, "a key step's virtual key is a real one");
        break;
    case ScriptStep::Kind::Type:
        FUZZ_CHECK(s.text.find('\n') == std::string::npos, "typed text stays on its line");
        break;
    case ScriptStep::Kind::Click:
    case ScriptStep::Kind::DoubleClick:
        FUZZ_CHECK(s.point.x >= -32768 && s.point.x <= 32767 && s.point.y >= -32768 &&
                       s.point.y <= 32767,
                   "a click lies on the 16-bit plane");
        break;
    case ScriptStep::Kind::Wait: FUZZ_CHECK(s.ms <= kDay, "a wait lasts at most a day"); break;
    case ScriptStep::Kind::ClickControl:
        FUZZ_CHECK(!s.text.empty() && s.text.find('\n') == std::string::npos,
                   "a control is looked for in a window named on its line");
        break;
    case ScriptStep::Kind::Snapshot:
    case ScriptStep::Kind::Dump:
    case ScriptStep::Kind::Drop:
        // The test for empty comes first because front() and back() are undefined on an empty
        // string.
        FUZZ_CHECK(!s.text.empty() && !Blank(s.text.front()) && !Blank(s.text.back()) &&
                       s.text.find('\n') == std::string::npos,
                   "a file name is not empty and has no blanks around it");
        break;
    }
}

// The plain forms: "wait MS", "click X Y" and "key NAME" with one space between the words.
void CheckPlainForm(const std::string& line, int result, const ScriptStep& s) {
    std::vector<std::string> words;
    // The <= lets the end of the line yield a last, empty word: "wait 5 " splits into "wait", "5"
    // and "", and "wait  5" into "wait", "" and "5". Both have three words, so neither counts as
    // the plain form and nothing is expected of them here.
    for (size_t at = 0; at <= line.size();) {
        size_t space = line.find(' ', at);
        if (space == std::string::npos) space = line.size();
        words.push_back(line.substr(at, space - at));
        at = space + 1;
    }
    // Eight digits are enough for 86400000 and keep std::stoull from overflowing on a long run of
    // digits. Longer numbers, even zero-padded small ones, are left unjudged.
    if (words.size() == 2 && words[0] == "wait" && AllDigits(words[1]) && words[1].size() <= 8 &&
        std::stoull(words[1]) <= kDay) {
        FUZZ_CHECK(result == 1 && s.kind == ScriptStep::Kind::Wait && s.ms == std::stoull(words[1]),
                   "wait MS waits MS milliseconds");
    }
    if (words.size() == 3 && (words[0] == "click" || words[0] == "dblclick")) {
        // False means that the word is no plain coordinate, not that the parser must refuse it. At
        // most five digits are converted, which fits a long of any size; then the 16-bit range
        // decides, so -32768 passes and 32768 does not. A lone "-" fails for want of digits.
        auto coordinate = [](const std::string& w, long* v) {
            const bool negative = !w.empty() && w[0] == '-';
            const std::string digits = negative ? w.substr(1) : w;
            if (!AllDigits(digits) || digits.size() > 5) return false;
            *v = (negative ? -1 : 1) * std::stol(digits);
            return *v >= -32768 && *v <= 32767;
        };
        long x, y;
        if (coordinate(words[1], &x) && coordinate(words[2], &y)) {
            FUZZ_CHECK(result == 1 && s.point.x == x && s.point.y == y, "click X Y clicks at X, Y");
            FUZZ_CHECK(s.kind == (words[0] == "click" ? ScriptStep::Kind::Click
                                                      : ScriptStep::Kind::DoubleClick),
                       "click clicks once and dblclick twice");
        }
    }
    if (words.size() == 2 && words[0] == "key") {
        for (const Named& k : kNamed) {
            // Lowering the word makes "F5" and "f5" expect the same key.
            if (Lower(words[1]) != k.name) continue;
            FUZZ_CHECK(result == 1 && s.kind == ScriptStep::Kind::Key && s.vkey == k.vkey &&
                           s.modifiers == 0,
                       "key NAME presses that key");
        }
        // Printable ASCII without the space. Every name in the table has at least two characters,
        // so a word never meets both expectations.
        if (words[1].size() == 1 && words[1][0] > ' ' && words[1][0] < 0x7F)
            FUZZ_CHECK(result == 1 && s.vkey == 0 && s.character == static_cast<uint8_t>(words[1][0]),
                       "key C presses the character C");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    std::vector<ScriptStep> steps;
    std::string error;
    const bool parsed = pm::parse_script(text, &steps, &error);

    // Line by line, as the whole parse must see them.
    std::vector<ScriptStep> expected;
    // The first bad line, counted from 1; 0 while there is none. Setting it also ends the loop, so
    // later lines are not looked at.
    int bad = 0;
    const std::vector<std::string> lines = Lines(text);
    for (size_t i = 0; i < lines.size() && bad == 0; ++i) {
        ScriptStep step;
        std::string why;
        const int result = pm::parse_script_line(lines[i], &step, &why);
        FUZZ_CHECK(result >= -1 && result <= 1, "a line is a step, nothing, or bad");
        if (result < 0) {
            FUZZ_CHECK(!why.empty(), "a bad line has a reason");
            bad = static_cast<int>(i) + 1;
        }
        if (result == 1) {
            CheckRanges(step);
            step.line = static_cast<int>(i) + 1;
            expected.push_back(step);
        }
        // Runs whatever the result, so a plain form that the parser refuses or ignores fails here.
        CheckPlainForm(lines[i], result, step);
    }
    FUZZ_CHECK(parsed == (bad == 0), "a script parses when every line does");
    if (!parsed) {
        const std::string where = "line " + std::to_string(bad) + ": ";
        FUZZ_CHECK(error.compare(0, where.size(), where) == 0, "the error names the first bad line");
        return 0;
    }
    // Must come before the loop, which uses one index for both lists.
    FUZZ_CHECK(steps.size() == expected.size(), "the script has the steps of its lines");
    for (size_t i = 0; i < steps.size(); ++i) {
        const ScriptStep& s = steps[i];
        const ScriptStep& e = expected[i];
        FUZZ_CHECK(s.line == e.line && s.kind == e.kind && s.vkey == e.vkey &&
                       s.character == e.character && s.modifiers == e.modifiers &&
                       s.text == e.text && s.point.x == e.point.x && s.point.y == e.point.y &&
                       s.ms == e.ms,
                   "each step is its line's step");
        FUZZ_CHECK(s.line >= 1 && s.line <= static_cast<int>(lines.size()), "a step's line is real");
        // Strictly greater, since a line gives at most one step.
        if (i > 0) FUZZ_CHECK(s.line > steps[i - 1].line, "steps keep the order of their lines");
    }
    return 0;
}
