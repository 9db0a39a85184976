// The main frame's menu bar and accelerator table (resource 1).
#include "platform/frame/frame.h"
#include "platform/window/messages.h"
#include "platform/window/resources.h"
#include "resources/resources.h"

namespace {

using pm::MenuItemTemplate;

constexpr uint16_t kItem = pm::kMenuText;
constexpr uint16_t kSub = pm::kMenuSubmenu;
constexpr uint16_t kSep = pm::kMenuSeparator;

// The tilde marks the letter that picks an item from the keyboard, so letters within one menu need
// to differ: here O, C, F and the b of About. A separator stands for no command, so it has id 0,
// null text and the disabled attribute.
const MenuItemTemplate kFileMenu[] = {
    {IDM_OPEN, "~Open...", kItem, 0, nullptr, 0},
    {IDM_CLEAR, "~Clear", kItem, 0, nullptr, 0},
    {IDM_FILEINFO, "~FileInfo", kItem, 0, nullptr, 0},
    {0, nullptr, kSep, pm::kMenuDisabled, nullptr, 0},
    {IDM_ABOUT, "A~bout...", kItem, 0, nullptr, 0},
};

const MenuItemTemplate kOptionsMenu[] = {
    {IDM_FONT, "~Font...", kItem, 0, nullptr, 0},
    {IDM_TABS, "~Tabs...", kItem, 0, nullptr, 0},
    {IDM_LINENUMBERS, "~Line Numbers", kItem, 0, nullptr, 0},
    {0, nullptr, kSep, pm::kMenuDisabled, nullptr, 0},
    {IDM_ASCII, "~ASCII Display", kItem, 0, nullptr, 0},
    {IDM_7BIT, "7 ~Bit Display", kItem, 0, nullptr, 0},
    {IDM_HEX, "~Hex Display", kItem, 0, nullptr, 0},
    {0, nullptr, kSep, pm::kMenuDisabled, nullptr, 0},
    {IDM_SAVE, "Save...", kItem, 0, nullptr, 0},
};

// The text after the tab only shows the key. The binding itself is in kAccelEntries, so a key
// changed here must be changed there too.
const MenuItemTemplate kSearchMenu[] = {
    {IDM_FIND, "~Find...\tF7", kItem, 0, nullptr, 0},
    {IDM_NEXT, "~Next\tF8", kItem, 0, nullptr, 0},
    {IDM_REVERSE, "~Reverse\tF9", kItem, 0, nullptr, 0},
};

const MenuItemTemplate kExitMenu[] = {
    {IDM_EXIT, "E~xit Pagrel", kItem, 0, nullptr, 0},
    {IDM_RESUME, "~Resume", kItem, 0, nullptr, 0},
};

// N is deduced from the array, so the count follows the rows: kFileMenu has five, separator
// included, and gives 5. The template holds a pointer to the items, so they must outlive it.
template <size_t N>
constexpr MenuItemTemplate Submenu(uint16_t id, const char* text, const MenuItemTemplate (&items)[N]) {
    return MenuItemTemplate{id, text, kSub, 0, items, N};
}

const MenuItemTemplate kMenuBar[] = {
    Submenu(IDM_FILE, "~File", kFileMenu),
    Submenu(IDM_OPTIONS, "~Options", kOptionsMenu),
    Submenu(IDM_SEARCH, "~Search", kSearchMenu),
    Submenu(IDM_EXITMENU, "E~xit", kExitMenu),
    {IDM_HELP, "F1=Help", pm::kMenuHelp, 0, nullptr, 0},
};
const pm::MenuTemplate kMenu = {kMenuBar, sizeof kMenuBar / sizeof kMenuBar[0]};

// The function keys alone, without shift keys.
const pm::AccelEntry kAccelEntries[] = {
    {pm::kAccelVirtual, pm::VK_F7, IDM_FIND},
    {pm::kAccelVirtual, pm::VK_F8, IDM_NEXT},
    {pm::kAccelVirtual, pm::VK_F9, IDM_REVERSE},
};
const pm::AccelTable kAccel = {kAccelEntries, sizeof kAccelEntries / sizeof kAccelEntries[0]};

}  // namespace

// Both tables go under one id, as two kinds of resource. They have static storage, so the
// addresses passed hold for the whole run.
void RegisterMenuAndAccelerators() {
    pm::register_menu(ID_MAINRESOURCE, &kMenu);
    pm::register_accel_table(ID_MAINRESOURCE, &kAccel);
}
