// Text 1, the help text the help window shows: one line per row, each beginning with its code
// (T section title, S menu item, TAB description, K key and what it does, B blank line).
#include <cstddef>

#include "platform/window/resources.h"
#include "resources/resources.h"

namespace {

// These macros rely on the compiler joining adjacent literals, so an argument must be a string
// literal, not a variable. L_ gives a row of running text.
#define L_(text) "L" text "\r\n"
// T_("FILE MENU") becomes twelve bytes: the code T, the nine of the title, CR and LF. No space
// parts code and text.
#define T_(text) "T" text "\r\n"
// The item names are typed again by hand, so renaming an item in the menu does not change its row
// here.
#define S_(text) "S" text "\r\n"
// The tab is itself the row's code, so no letter D reaches the data: D_("file.") gives a tab, the
// five characters, CR and LF.
#define D_(text) "\t" text "\r\n"
// The tab ends the key's name, so the name must not hold one: K_("F1", "Provides Help") gives KF1,
// a tab, the description, CR and LF.
#define K_(key, text) "K" key "\t" text "\r\n"
// Takes no argument: the row is its code and the line end, three bytes.
#define B_ "B\r\n"
// A row with neither code nor text, so its first byte is already the CR.
#define EMPTY_ "\r\n"

// No commas stand between the rows: they join into one literal with a single NUL at its end. This
// must stay an array, because RegisterHelpText takes the length with sizeof, which for a pointer
// would give the pointer's size. Lines are broken by hand, and blanks before a line end are part
// of the text. The sections follow the order of the menus, and F7 to F9 are named both there and
// under the special keys, so a change to the menu or accelerators needs one here too.
const char kHelpText[] =
    L_("Pagrel provides the capability to")
    L_("browse through a file and to search")
    L_("for patterns or strings of")
    L_("characters.  You can start Pagrel")
    L_("from the Start Programs menu or")
    L_("from the OS/2 command line.  Enter:")
    EMPTY_
    D_("PAGREL                (or)")
    D_("PAGREL filename  ")
    B_
    T_("FILE MENU")
    S_("Open...")
    D_("Displays a dialog box for")
    D_("entering the name of a file")
    D_("to be viewed.  ")
    S_("Clear")
    D_("Clears the screen and")
    D_("releases memory used to")
    D_("process the current file.")
    D_("Another Open command is")
    D_("then required to select")
    D_("another file or to")
    D_("redisplay the previous")
    D_("file.")
    S_("FileInfo")
    D_("Displays file statistics")
    D_("and attributes.")
    S_("About")
    D_("Displays information")
    D_("about Pagrel.")
    B_
    T_("OPTIONS MENU")
    S_("Font...")
    D_("Displays a dialog box for")
    D_("selecting a different")
    D_("typeface or size.")
    S_("Tabs...")
    D_("Sets tab stop interval")
    D_("for display.  ")
    S_("Line Numbers")
    D_("Turns line numbering on")
    D_("or off.  A check mark")
    D_("is displayed when line")
    D_("numbering is in effect.")
    S_("ASCII Display")
    D_("Turns ASCII display mode")
    D_("on or off.  A check mark")
    D_("is displayed when ASCII ")
    D_("mode is on.  When it is ")
    D_("off, the file is displayed ")
    D_("in hexadecimal dump ")
    D_("format.")
    S_("7 Bit Display")
    D_("Turns ASCII 7 bit")
    D_("mode on or off. This")
    D_("should be used with files")
    D_("created by word")
    D_("processing programs that")
    D_("use the bit to indicate")
    D_("special formatting.  A")
    D_("check mark isdisplayed ")
    D_("when this mode is on.")
    S_("Hex Display")
    D_("Turns hexadecimal dump")
    D_("format on or off.  The")
    D_("file is displayed in Hex")
    D_("characters with an ASCII")
    D_("translation in the right")
    D_("hand column.  A check")
    D_("mark is displayed when ")
    D_("this mode is on.")
    S_("Save...")
    D_("Saves current options")
    D_("in OS2.INI.  All options")
    D_("with \"Xs\" in the")
    D_("checkboxes are saved.")
    B_
    T_("SEARCH MENU")
    S_("Find... (F7)")
    D_("Finds a word or")
    D_("phrase.  Lets you enter ")
    D_("a search term and search")
    D_("options (direction and")
    D_("case).  Search may be")
    D_("forward or backward in")
    D_("the file.  You can")
    D_("require exact matches of")
    D_("upper and lower case")
    D_("letters, or have the")
    D_("search ignore case")
    D_("differences.")
    S_("Next (F8)")
    D_("Finds next occurrence of")
    D_("the search term.")
    S_("Reverse (F9)")
    D_("Reverses search direction")
    D_("and finds the next")
    D_("occurrence of the term.")
    B_
    T_("EXIT MENU")
    S_("Exit Pagrel")
    D_("Quit Pagrel.")
    S_("Resume")
    D_("Do not quit. Resume")
    D_("processing.")
    B_
    T_("SPECIAL KEYS")
    K_("F1", "Provides Help")
    K_("F7", "Find...")
    K_("F8", "Find Next")
    K_("F9", "Reverse Find")
    B_
    K_("RightArrow", "Move right")
    K_("LeftArrow", "Move left")
    K_("UpArrow", "Move up one line")
    K_("DownArrow", "Move down one line")
    K_("PgUp", "Move up one screen")
    K_("PgDown", "Move down one screen")
    K_("CtrlPgUp", "Move left one screen")
    K_("CtrlPgDown", "Move right one screen")
    K_("Home", "Beginning of line")
    K_("End", "End of line")
    K_("Ctrl/Home", "Beginning of file")
    K_("Ctrl/End", "End of file")
    EMPTY_;

#undef L_
#undef T_
#undef S_
#undef D_
#undef K_
#undef B_
#undef EMPTY_

}  // namespace

// The text's bytes without the NUL the literal ends with: the resource's size gives its end.
void RegisterHelpText() { pm::register_user_resource(RT_TEXT, ID_HELPTEXT, kHelpText, sizeof kHelpText - 1); }
