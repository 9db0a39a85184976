// The editing of an entry field's text, apart from its window: the text, the caret and the
// selection, and what each editing key does to them. Not for the program.
#pragma once
#include <cstdint>
#include <string>

namespace pm {

struct EditState {
    std::string text;         // code page 850
    int32_t anchor = 0;       // where the selection was begun; it runs between anchor and caret
    int32_t caret = 0;        // insertion point, 0..length
    int32_t limit = 32;       // most characters typing may produce

    int32_t length() const { return static_cast<int32_t>(text.size()); }
    int32_t selection_start() const { return anchor < caret ? anchor : caret; }
    int32_t selection_end() const { return anchor < caret ? caret : anchor; }
    bool has_selection() const { return anchor != caret; }
};

// Each returns true when the text changed.
// Replaces the selection with c; refused (false, nothing changes) when the text would pass the
// limit.
bool edit_type(EditState& e, char c);
// Deletes the selection, or the character before (Backspace) or after (Delete) the caret.
bool edit_backspace(EditState& e);
bool edit_delete(EditState& e);
// Moves the caret to `to` (clamped); with extend the anchor stays and the selection grows.
void edit_move(EditState& e, int32_t to, bool extend);
// Sets the selection, each end clamped to the text.
void edit_select(EditState& e, int32_t anchor, int32_t caret);
// Replaces the whole text; caret and anchor at the start.
void edit_set_text(EditState& e, const std::string& text);

}  // namespace pm
