// The program's resources, found by id: strings, menus, accelerator tables, dialog templates,
// icons and user-defined resources. The program registers them as data at start-up.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/base/types.h"
#include "platform/display/input.h"
#include "platform/gpi/gpi.h"

namespace pm {

// ---- strings --------------------------------------------------------------------------------
struct StringEntry {
    uint16_t id;
    const char* text;      // code page 850
};
void register_strings(const StringEntry* entries, size_t count);
// Copies the string into out, cut to fit; returns its length (0 and an empty text when absent).
size_t load_string(uint16_t id, char* out, size_t size);

// ---- menus ----------------------------------------------------------------------------------
struct MenuItemTemplate {
    uint16_t id;                          // command id (0 for separators)
    const char* text;                     // "~" marks the mnemonic, "\t" starts the key column
    uint16_t style;                       // MenuStyle bits
    uint16_t attributes;                  // MenuAttr bits at creation
    const MenuItemTemplate* submenu;      // items of the pull-down, or null
    size_t submenu_count;
};
struct MenuTemplate {
    const MenuItemTemplate* items;
    size_t count;
};
void register_menu(int32_t id, const MenuTemplate* menu);
const MenuTemplate* find_menu(int32_t id);

// ---- accelerator tables ---------------------------------------------------------------------
// The Shift, Ctrl and Alt bits of an entry are those of the keys themselves, so what an entry
// wants is compared with what a key carries as it is.
enum AccelFlags : uint16_t {
    kAccelChar = 0x0001,      // key is a character
    kAccelVirtual = 0x0002,   // key is a VKey
    kAccelShift = kKeyShift,
    kAccelCtrl = kKeyCtrl,
    kAccelAlt = kKeyAlt,
    kAccelHelp = 0x0040,      // sends Msg::Help instead of Msg::Command
};
struct AccelEntry {
    uint16_t flags;
    uint16_t key;
    uint16_t command;
};
struct AccelTable {
    const AccelEntry* entries;
    size_t count;
};
void register_accel_table(int32_t id, const AccelTable* table);
const AccelTable* find_accel_table(int32_t id);

// ---- icons ----------------------------------------------------------------------------------
void register_icon(int32_t id, const Icon* icon);
const Icon* find_icon(int32_t id);
// The system's icons: 13 the error icon, 14 the warning icon (our own pictures).
inline constexpr int32_t kSysIconError = 13;
inline constexpr int32_t kSysIconWarning = 14;
const Icon* system_icon(int32_t number);

// ---- user-defined resources -----------------------------------------------------------------
void register_user_resource(uint16_t type, uint16_t id, const void* data, size_t size);
// Returns the data and its size, or null.
const void* find_user_resource(uint16_t type, uint16_t id, size_t* size);

}  // namespace pm
