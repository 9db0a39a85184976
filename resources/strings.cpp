// The string table.
#include "platform/window/resources.h"
#include "resources/resources.h"

namespace {

// Pairs the string ids with their wording and registers them as one array. Many entries are
// fragments to be joined with others, so their leading and trailing blanks are part of the text:
// "Cannot save settings in " is followed by the profile and then a reason such as " (disk full)".
const pm::StringEntry kStrings[] = {
    {IDS_APPNAME, "Pagrel"},
    {IDS_OPTIONSKEY, "Options"},
    {IDS_HELPCLASS, "Pagrel Help"},
    {IDS_UNTITLED, " (untitled)"},
    {IDS_NOMORE, "No more to find"},
    {IDS_BANNERCLASS, "Introducing Pagrel"},
    {IDS_CONTINUE, "Continue"},
    {IDS_PAUSE, "Pause"},
    {IDS_NORMAL, "Normal "},
    {IDS_READONLY, "Read Only+"},
    {IDS_SYSTEM, "System+"},
    {IDS_HIDDEN, "Hidden+"},
    {IDS_NOTARCHIVED, "Not Archived+"},
    {IDS_LINENUMBERING, "Line Numbering"},
    {IDS_TABSPACING, "Tab Spacing"},
    {IDS_ASCIIDISPLAY, "ASCII display"},
    {IDS_SEVENBIT, " (7bit)"},
    {IDS_HEXDISPLAY, "Hex Display"},
    {IDS_ON, " (on)"},
    {IDS_OFF, " (off)"},
    {IDS_CANNOTOPEN, "Cannot open "},
    {IDS_NOMEMORY, "Cannot allocate memory for "},
    {IDS_CANNOTFIND, "Cannot find "},
    {IDS_NODRIVE, "Cannot access drive "},
    {IDS_BADTAB, "Tab setting must be between 0 and 30"},
    {IDS_NOFONT, "Cannot access requested font"},
    {IDS_NODIRECTORY, "Cannot access directory "},
    {IDS_CANNOTSAVE, "Cannot save settings in "},
    {IDS_SAVENOACCESS, " (access denied)"},
    {IDS_SAVEDISKFULL, " (disk full)"},
    {IDS_SAVENOTAFILE, " (not a file)"},
    {IDS_SAVENODIRECTORY, " (no such directory)"},
    {IDS_SAVEINUSE, " (in use by another program)"},
    {IDS_SAVETOOLARGE, " (larger than 1 MB)"},
    {IDS_SAVEFAILED, " (write error)"},
};

}  // namespace

// The count is worked out from the array's size, so a new entry needs no change here, only its id
// in ids.h.
void RegisterStringTable() { pm::register_strings(kStrings, sizeof kStrings / sizeof kStrings[0]); }
