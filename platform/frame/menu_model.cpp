// The menu's items: built from a template, found by id (searching the pull-downs too), their
// text split into label, mnemonic and key column, and their description for the window dump.
#include "platform/base/cp850.h"
#include "platform/base/json.h"
#include "platform/base/text.h"
#include "platform/frame/frame_internal.h"

namespace pm {

namespace {
// Pull-downs inside pull-downs are kept in the model (for attributes) but not deeper than this,
// so a template that refers to itself cannot recurse without end.
constexpr int kMaxMenuDepth = 8;
}  // namespace

// Appends to out without clearing it; a null items pointer adds nothing. Counting from depth 0,
// levels 0 to 8 are built, and a call at depth 9 returns at once, which leaves the parent item's
// list empty.
void build_menu_items(const MenuItemTemplate* items, size_t count, std::vector<MenuItem>& out,
                      int depth) {
    if (items == nullptr || depth > kMaxMenuDepth) return;
    for (size_t i = 0; i < count; ++i) {
        const MenuItemTemplate& t = items[i];
        MenuItem item;
        item.id = t.id;
        item.style = t.style;
        item.attr = t.attributes;
        // A separator carries the disabled bit whatever its template says.
        if (t.style & kMenuSeparator) item.attr |= kMenuDisabled;
        copy_text(item.text, t.text != nullptr ? t.text : "");
        // An item with the submenu style but a null submenu keeps the style and gets an empty
        // list.
        if ((t.style & kMenuSubmenu) && t.submenu != nullptr)
            build_menu_items(t.submenu, t.submenu_count, item.items, depth + 1);
        out.push_back(std::move(item));
    }
}

// The whole level is searched before any pull-down is entered, so an id on the bar wins over the
// same id further down. Separators are passed over, so the system menu's id 0 line is not found.
// The pointer leads into the vectors and holds only until they are changed.
MenuItem* find_menu_item(std::vector<MenuItem>& items, uint16_t id, bool include_submenus) {
    for (MenuItem& item : items) {
        if (item.id == id && !(item.style & kMenuSeparator)) return &item;
    }
    if (!include_submenus) return nullptr;
    for (MenuItem& item : items) {
        if (item.items.empty()) continue;
        if (MenuItem* found = find_menu_item(item.items, id, true)) return found;
    }
    return nullptr;
}

// Returns one root item with the commands as its pull-down, the same shape as a bar with a single
// title, so menu_open_first() can open it at index 0.
std::vector<MenuItem> system_menu_items(uint32_t frame_flags) {
    struct Entry {
        uint16_t id;
        const char* text;
        bool wanted;
    };
    // Any one bit of the mask is enough for Restore to be listed.
    const bool minmax = (frame_flags & kFrameMinMax) != 0;
    const Entry entries[] = {
        {kSysCmdRestore, "~Restore\tAlt+F5", minmax},
        {kSysCmdMove, "~Move\tAlt+F7", true},
        {kSysCmdSize, "~Size\tAlt+F8", (frame_flags & kFrameSizeBorder) != 0},
        {kSysCmdMinimize, "Mi~nimize\tAlt+F9", (frame_flags & kFrameMinButton) != 0},
        {kSysCmdMaximize, "Ma~ximize\tAlt+F10", (frame_flags & kFrameMaxButton) != 0},
        {0, "", true},
        {kSysCmdClose, "~Close\tAlt+F4", true},
    };
    MenuItem root;
    root.id = static_cast<uint16_t>(kFidSysMenu);
    root.style = kMenuSubmenu;
    for (const Entry& e : entries) {
        if (!e.wanted) continue;
        MenuItem item;
        item.id = e.id;
        // Id 0 in the table marks the separator.
        item.style = e.id == 0 ? kMenuSeparator : kMenuText;
        item.attr = e.id == 0 ? kMenuDisabled : 0;
        copy_text(item.text, e.text);
        root.items.push_back(item);
    }
    std::vector<MenuItem> out;
    out.push_back(std::move(root));
    return out;
}

// "Mi~nimize\tAlt+F9" gives the label "Minimize", mnemonic 2 and the key "Alt+F9". The mnemonic is
// an index into the label with its tildes removed, not into the source text. Only the first tab
// divides; a later one becomes part of the key column.
void split_item_text(const char* text, ItemText* out) {
    *out = ItemText{};
    size_t li = 0, ki = 0;
    bool in_key = false;
    for (size_t i = 0; text[i] != '\0' && i < kMenuTextSize; ++i) {
        char c = text[i];
        if (c == '\t' && !in_key) {
            in_key = true;
            continue;
        }
        if (in_key) {
            if (ki + 1 < sizeof out->key) out->key[ki++] = c;
            continue;
        }
        // A tilde that ends the text marks nothing and is kept as a plain character.
        if (c == '~' && text[i + 1] != '\0') {
            if (text[i + 1] == '~') {   // "~~" is a tilde
                ++i;
            } else if (out->mnemonic < 0) {
                out->mnemonic = static_cast<int>(li);
                continue;
            } else {
                // Only the first marker counts and later ones are dropped: "~A~b" gives "Ab" with
                // mnemonic 0.
                continue;
            }
        }
        // The last byte is left for the terminator. Characters that do not fit are dropped, but
        // the scan goes on so that the key column after a long label is still found.
        if (li + 1 < sizeof out->label) out->label[li++] = c;
    }
}

uint8_t item_mnemonic(const char* text) {
    ItemText t;
    split_item_text(text, &t);
    // The marker can stand at the label's end, as in "File~\tF3", where mnemonic 4 points at the
    // terminator; that counts as no mnemonic.
    if (t.mnemonic < 0 || t.label[t.mnemonic] == '\0') return 0;
    // Folded here because find_mnemonic() compares it with a typed character folded the same way.
    return cp850_fold(static_cast<uint8_t>(t.label[t.mnemonic]));
}

// ---- attributes -----------------------------------------------------------------------------

bool set_menu_item_attr(Hwnd menu, uint16_t id, bool include_submenus, uint16_t mask,
                        uint16_t value) {
    // False means that no such item was found; setting a value the item already has still gives
    // true.
    return send(menu, MenuMsg::SetItemAttr, make_param(id, include_submenus ? 1 : 0),
                make_param(mask, value)) != 0;
}

// Zero means either that none of the masked bits is set or that there is no such item; the two
// look alike to the caller.
uint16_t query_menu_item_attr(Hwnd menu, uint16_t id, bool include_submenus, uint16_t mask) {
    return static_cast<uint16_t>(send(menu, MenuMsg::QueryItemAttr,
                                      make_param(id, include_submenus ? 1 : 0),
                                      make_param(mask, 0)));
}

// Gives the raw text, with its tildes and tab. On failure the result is 0 and, if size allows, an
// empty string.
size_t menu_item_text(Hwnd menu, uint16_t id, bool include_submenus, char* out, size_t size) {
    if (size > 0) out[0] = '\0';
    MenuData* data = menu_data(menu);
    if (data == nullptr) return 0;
    MenuItem* item = find_menu_item(data->items, id, include_submenus);
    if (item == nullptr) return 0;
    return copy_text(out, size, item->text);
}

// ---- the dump -------------------------------------------------------------------------------

namespace {
void dump_items(const std::vector<MenuItem>& items, std::string& out) {
    out += '[';
    bool first = true;
    for (const MenuItem& item : items) {
        if (!first) out += ',';
        first = false;
        out += "{\"id\":" + std::to_string(item.id) + ",\"text\":";
        append_json_text(out, item.text);
        out += ",\"enabled\":";
        out += (item.attr & kMenuDisabled) ? "false" : "true";
        out += ",\"checked\":";
        out += (item.attr & kMenuChecked) ? "true" : "false";
        if (item.style & kMenuSeparator) out += ",\"separator\":true";
        if (item.style & kMenuHelp) out += ",\"help\":true";
        // The style decides, not the list, so a submenu without items is written as an empty
        // array.
        if (item.style & kMenuSubmenu) {
            out += ",\"items\":";
            dump_items(item.items, out);
        }
        out += '}';
    }
    out += ']';
}
}  // namespace

// Each part begins with a comma, so the caller must have an object open with a member already in
// it.
void menu_dump(Hwnd window, std::string& out) {
    MenuData* data = menu_data(window);
    if (data == nullptr) return;
    out += ",\"menuKind\":";
    out += data->kind == MenuKind::Bar ? "\"bar\"" : data->kind == MenuKind::System ? "\"system\""
                                                                                : "\"icon\"";
    out += ",\"menu\":";
    dump_items(data->items, out);
    // An idle menu has neither of these members; "menuOpen" false therefore means that the bar is
    // in use with no pull-down open.
    if (data->mode != MenuMode::Idle) {
        out += ",\"menuOpen\":";
        out += data->mode == MenuMode::Open ? "true" : "false";
        out += ",\"menuSelected\":" + std::to_string(data->selected);
    }
}

}  // namespace pm
