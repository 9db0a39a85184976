// Text 1, the help text the help window shows: one line per row, each beginning with its code
// (T section title, S menu item, TAB description, K key and what it does, B blank line).
#include <cstddef>

#include "platform/window/resources.h"
#include "resources/resources.h"

namespace {

#define L_(text) "L" text "\r\n"
#define T_(text) "T" text "\r\n"
#define S_(text) "S" text "\r\n"
#define D_(text) "\t" text "\r\n"
#define K_(key, text) "K" key "\t" text "\r\n"
#define B_ "B\r\n"
#define EMPTY_ "\r\n"

const char kHelpText[] =
    L_("Pagrel shows a file for reading")
    L_("and finds words or phrases in it.")
    L_("Name the file on the command line")
    L_("or choose it with Open... in the")
    L_("File menu.  The option -js starts")
    L_("without the banner.  Enter:")
    EMPTY_
    D_("PAGREL              (or)")
    D_("PAGREL filename")
    B_
    T_("FILE MENU")
    S_("Open...")
    D_("Shows the drives, folders")
    D_("and files to choose from,")
    D_("or takes a typed name.")
    S_("Clear")
    D_("Closes the file and frees")
    D_("the memory it took.  The")
    D_("window is empty until")
    D_("Open... is chosen again,")
    D_("for the same file or for")
    D_("another one.  Only the")
    D_("first 64 KB of a file are")
    D_("ever read.")
    S_("FileInfo")
    D_("Shows the file's sizes,")
    D_("last update and attributes.")
    S_("About")
    D_("Shows the banner again,")
    D_("with a Continue button.")
    B_
    T_("OPTIONS MENU")
    S_("Font...")
    D_("Chooses one of four faces")
    D_("in six sizes, bold and")
    D_("italic.")
    S_("Tabs...")
    D_("Sets the interval of the")
    D_("tab stops.")
    S_("Line Numbers")
    D_("Puts a number in front of")
    D_("each line, or takes it")
    D_("away.  A check mark shows")
    D_("that numbers are on.")
    S_("ASCII Display")
    D_("Shows the file as text.")
    D_("Tabs are expanded; other")
    D_("control bytes show as")
    D_("spaces.  A check mark shows")
    D_("that text display is on.")
    D_("Turned off, the file is")
    D_("shown as a hex dump.")
    S_("7 Bit Display")
    D_("Clears the top bit of each")
    D_("byte before it is shown.")
    D_("Word processors often use")
    D_("that bit for their own")
    D_("marks, so their files read")
    D_("better this way.  A check")
    D_("mark shows that the mode")
    D_("is on; choosing the item")
    D_("again turns it off.")
    S_("Hex Display")
    D_("Shows 16 bytes a row: the")
    D_("offset, the bytes in hex")
    D_("and, on the right, the")
    D_("same bytes as characters.")
    D_("A check mark shows that")
    D_("hex display is on.  Turned")
    D_("off, the file is shown as")
    D_("text again.")
    S_("Save...")
    D_("Stores the settings in")
    D_("OS2.INI for the next run.")
    D_("The settings checked in the")
    D_("dialog are the ones saved.")
    B_
    T_("SEARCH MENU")
    S_("Find... (F7)")
    D_("Looks for a word or a")
    D_("phrase.  Type what to find")
    D_("and choose the direction,")
    D_("forward or backward, and")
    D_("whether upper and lower")
    D_("case must match.  A line")
    D_("break in the file matches")
    D_("a space or nothing.")
    D_("The match is shown in")
    D_("inverse colours, in the")
    D_("middle of the window, and")
    D_("is where Next starts from.")
    S_("Next (F8)")
    D_("Finds the next match in")
    D_("the same direction.")
    S_("Reverse (F9)")
    D_("Turns the direction round")
    D_("and finds the next match")
    D_("that way.")
    B_
    T_("EXIT MENU")
    S_("Exit Pagrel")
    D_("Ends Pagrel.")
    S_("Resume")
    D_("Closes the menu and goes")
    D_("on with the file.")
    B_
    T_("SPECIAL KEYS")
    K_("F1", "Opens this help")
    K_("F7", "Find...")
    K_("F8", "Find next")
    K_("F9", "Find reverse")
    B_
    K_("RightArrow", "Move right")
    K_("LeftArrow", "Move left")
    K_("UpArrow", "Move up one line")
    K_("DownArrow", "Move down one line")
    K_("PgUp", "Move up one screen")
    K_("PgDown", "Move down one screen")
    K_("CtrlPgUp", "Move left one screen")
    K_("CtrlPgDown", "Move right one screen")
    K_("Home", "Start of the line")
    K_("End", "End of the line")
    K_("Ctrl/Home", "Start of the file")
    K_("Ctrl/End", "End of the file")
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
