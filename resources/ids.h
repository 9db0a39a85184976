// Resource ids: command ids of the menu and accelerators, string ids, template ids, icon.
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
};

// Menu, accelerator table and icon of the main frame.
inline constexpr int32_t ID_MAINRESOURCE = 1;
inline constexpr int32_t ID_ICON = 1;
// The text resources of the user-defined type.
inline constexpr uint16_t RT_TEXT = 1024;
inline constexpr uint16_t ID_HELPTEXT = 1;
inline constexpr uint16_t ID_BANNERTEXT = 2;
