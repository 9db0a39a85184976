// Resource ids: command ids of the menu and accelerators, string ids, dialog templates and their
// controls, icon and texts. Every id a template, a menu, the string table or a procedure names
// lives here, so the resources and the features that use them share one list.
#pragma once
#include <cstdint>

// Commands and menu items.
enum : uint16_t {
    IDM_FILE = 1,
    IDM_OPTIONS = 3,
    IDM_SEARCH = 4,
    IDM_HELP = 5,
    IDM_EXITMENU = 6,
    IDM_FONT = 7,
    IDM_OPEN = 10,
    IDM_CLEAR = 12,
    IDM_FILEINFO = 13,
    IDM_ABOUT = 14,
    IDM_TABS = 30,
    IDM_LINENUMBERS = 31,
    IDM_ASCII = 32,
    IDM_7BIT = 33,
    IDM_HEX = 34,
    IDM_SAVE = 36,
    IDM_FIND = 40,
    IDM_NEXT = 41,
    IDM_REVERSE = 42,
    IDM_EXIT = 50,
    IDM_RESUME = 51,
};

// The string table.
enum : uint16_t {
    IDS_APPNAME = 19,          // "Pagrel"
    IDS_OPTIONSKEY = 20,       // "Options"
    IDS_HELPCLASS = 21,        // "Pagrel Help"
    IDS_UNTITLED = 22,         // " (untitled)"
    IDS_NOMORE = 23,           // "No more to find"
    IDS_BANNERCLASS = 24,      // "Introducing Pagrel"
    IDS_CONTINUE = 25,
    IDS_PAUSE = 27,
    IDS_NORMAL = 32,
    IDS_READONLY = 33,
    IDS_SYSTEM = 34,
    IDS_HIDDEN = 35,
    IDS_NOTARCHIVED = 36,
    IDS_LINENUMBERING = 40,
    IDS_TABSPACING = 41,
    IDS_ASCIIDISPLAY = 42,
    IDS_SEVENBIT = 43,
    IDS_HEXDISPLAY = 44,
    IDS_ON = 45,
    IDS_OFF = 46,
    IDS_CANNOTOPEN = 100,
    IDS_NOMEMORY = 101,
    IDS_CANNOTFIND = 102,
    IDS_NODRIVE = 103,
    IDS_BADTAB = 105,
    IDS_NOFONT = 107,
    IDS_NODIRECTORY = 108,
    IDS_CANNOTSAVE = 120,      // "Cannot save settings in " + the profile + one of the reasons
    IDS_SAVENOACCESS = 121,
    IDS_SAVEDISKFULL = 122,
    IDS_SAVENOTAFILE = 123,
    IDS_SAVENODIRECTORY = 124,
    IDS_SAVEINUSE = 125,
    IDS_SAVETOOLARGE = 126,
    IDS_SAVEFAILED = 127,
};

// Menu, accelerator table and icon of the main frame.
inline constexpr int32_t ID_MAINRESOURCE = 1;
inline constexpr int32_t ID_ICON = 1;
// The text resources of the user-defined type.
inline constexpr uint16_t RT_TEXT = 1024;
inline constexpr uint16_t ID_HELPTEXT = 1;
inline constexpr uint16_t ID_BANNERTEXT = 2;

// The banner's one button ("Pause", then "Continue").
inline constexpr int32_t IDC_BANNERBUTTON = 20;

// Dialog templates and their controls. A control id is unique within its dialog only.

// The message box: one centred line, or text broken into lines.
inline constexpr int32_t IDD_MESSAGESHORT = 8;
inline constexpr int32_t IDD_MESSAGELONG = 10;
inline constexpr int32_t IDC_MESSAGEICON = 9;
inline constexpr int32_t IDC_MESSAGETEXT = 111;

// Open File.
inline constexpr int32_t IDD_OPEN = 3;
inline constexpr int32_t IDC_OPENNAME = 100;        // entry field: the pattern or a file name
inline constexpr int32_t IDC_OPENDIRS = 101;        // list of directories
inline constexpr int32_t IDC_OPENFILES = 102;       // list of matching files
inline constexpr int32_t IDC_OPENCURDIR = 103;      // the current directory's full path
inline constexpr int32_t IDC_OPENDRIVES = 112;      // list of drives

// File Statistics.
inline constexpr int32_t IDD_FILEINFO = 102;
inline constexpr int32_t IDC_FILEALLOCATED = 111;
inline constexpr int32_t IDC_FILESIZE = 112;
inline constexpr int32_t IDC_FILEUPDATED = 114;
inline constexpr int32_t IDC_FILEATTRIBUTES = 116;

// Font Options.
inline constexpr int32_t IDD_FONT = 118;
inline constexpr int32_t IDC_FONTFACES = 113;       // list of the four face names
inline constexpr int32_t IDC_FONTSIZES = 114;       // list of the chosen face's sizes
inline constexpr int32_t IDC_FONTBOLD = 115;
inline constexpr int32_t IDC_FONTITALIC = 116;

// Tab Interval.
inline constexpr int32_t IDD_TABS = 4;
inline constexpr int32_t IDC_TABVALUE = 104;        // entry field of the tab interval

// Save Current Settings.
inline constexpr int32_t IDD_SAVESETTINGS = 119;
inline constexpr int32_t IDC_SAVEFONT = 118;        // check boxes of the four groups
inline constexpr int32_t IDC_SAVETABS = 104;
inline constexpr int32_t IDC_SAVELINENUMBERS = 120;
inline constexpr int32_t IDC_SAVEDISPLAY = 121;
inline constexpr int32_t IDC_SAVEFONTTEXT = 111;    // the texts beside them
inline constexpr int32_t IDC_SAVETABSTEXT = 112;
inline constexpr int32_t IDC_SAVELINENUMBERSTEXT = 113;
inline constexpr int32_t IDC_SAVEDISPLAYTEXT = 114;

// Find.
inline constexpr int32_t IDD_FIND = 6;
inline constexpr int32_t IDC_FINDTEXT = 106;
inline constexpr int32_t IDC_FORWARD = 107;
inline constexpr int32_t IDC_BACKWARD = 108;
inline constexpr int32_t IDC_MATCHCASE = 109;
inline constexpr int32_t IDC_IGNORECASE = 110;
