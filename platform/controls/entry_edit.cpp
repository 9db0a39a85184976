/*
 * Applies typing, deletion, caret moves and selection to an EditState the caller owns, with no
 * window involved. Anchor and caret stay within 0..length as long as they were so on entry.
 * Removal of a selection goes through delete_selection, and positions from outside go through
 * clamp_to_text.
 */
#include "platform/controls/entry_edit.h"

namespace pm {

namespace {

int32_t clamp_to_text(const EditState& e, int32_t at) {
    if (at < 0) return 0;
    return at > e.length() ? e.length() : at;
}

void delete_selection(EditState& e) {
    int32_t start = e.selection_start();
    e.text.erase(static_cast<size_t>(start), static_cast<size_t>(e.selection_end() - start));
    e.anchor = e.caret = start;
}

}  // namespace

bool edit_type(EditState& e, char c) {
    // Counts what remains once the selection is gone, so a full field still takes a character over
    // a selection: limit 32, length 32 and 3 selected leave 29.
    int32_t kept = e.length() - (e.selection_end() - e.selection_start());
    if (kept >= e.limit) return false;
    delete_selection(e);
    e.text.insert(e.text.begin() + e.caret, c);
    e.anchor = e.caret = e.caret + 1;
    return true;
}

bool edit_backspace(EditState& e) {
    if (e.has_selection()) {
        delete_selection(e);
        return true;
    }
    if (e.caret == 0) return false;
    e.text.erase(static_cast<size_t>(e.caret - 1), 1);
    e.anchor = e.caret = e.caret - 1;
    return true;
}

bool edit_delete(EditState& e) {
    if (e.has_selection()) {
        delete_selection(e);
        return true;
    }
    if (e.caret >= e.length()) return false;
    e.text.erase(static_cast<size_t>(e.caret), 1);
    return true;
}

void edit_move(EditState& e, int32_t to, bool extend) {
    e.caret = clamp_to_text(e, to);
    if (!extend) e.anchor = e.caret;
}

void edit_select(EditState& e, int32_t anchor, int32_t caret) {
    e.anchor = clamp_to_text(e, anchor);
    e.caret = clamp_to_text(e, caret);
}

void edit_set_text(EditState& e, const std::string& text) {
    e.text = text;
    e.anchor = e.caret = 0;
}

}  // namespace pm
