// Scripts for the headless back end (PAGREL_SCRIPT=FILE): one step a line.
//   key NAME        a key pressed and released. NAME is F1-F12, Up, Down, Left, Right, PgUp,
//                   PgDn, Home, End, Enter, Esc, Tab, Backspace, Delete, Space (any case) or one
//                   character, after any of the prefixes Ctrl+, Shift+, Alt+ ("key Alt+f",
//                   "key Ctrl+End", "key +").
//   type TEXT       the rest of the line (after one space) typed as characters
//   click X Y       a left click at a screen point (origin lower left)
//   dblclick X Y    a left double click
//   wait MS         the clock moves on MS milliseconds, due timers firing in order on the way
//   snapshot PATH   the screen as a PNG file
//   dump PATH       the window tree as JSON (dump.h)
//   drop PATH       the host file PATH dropped on the program's window, as from a file manager
// A line whose first non-blank character is '#' is a comment, and so is a blank line; on the
// lines of click, dblclick and wait a '#' after the numbers starts a comment too (elsewhere it
// may be the character meant). The file is UTF-8; typed text and characters become code page
// 850. Before every step the queue runs until it is idle. After the last step (and after
// PAGREL_SNAPSHOT=PNG, the picture of the screen once the queue is first idle) the main frame
// gets the Close of its system menu.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/types.h"

namespace pm {

struct ScriptStep {
    enum class Kind : uint8_t { Key, Type, Click, DoubleClick, Wait, Snapshot, Dump, Drop };
    Kind kind = Kind::Key;
    uint16_t vkey = 0;          // Key: the VKey, 0 for a character
    uint8_t character = 0;      // Key: code page 850 character, 0 for none
    uint16_t modifiers = 0;     // Key: kKeyShift | kKeyCtrl | kKeyAlt
    std::string text;           // Type: code page 850; Snapshot, Dump, Drop: the path (UTF-8)
    Point point;                // Click, DoubleClick
    uint64_t ms = 0;            // Wait
    int line = 0;               // line number in the file, from 1
};

// Parses one line. Returns 1 with a step, 0 for a blank or comment line, -1 for a bad line (with
// the reason in *error).
int parse_script_line(const std::string& line, ScriptStep* step, std::string* error);
// Parses a whole script; on a bad line false, with "line N: reason" in *error.
bool parse_script(const std::string& text, std::vector<ScriptStep>* steps, std::string* error);

// Reads the script file (null: none) and arranges for its steps, and then the snapshot (null:
// none), to run whenever the queue is idle. On a bad script says so in one line on stderr and
// returns false; the caller ends the run with exit status 2.
bool start_script_runner(const char* script_path, const char* snapshot_path);

}  // namespace pm
