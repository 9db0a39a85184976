// The text controls' own logic on any text and any keys. Word breaking: the lines are in order,
// cover every character that is not a space dropped at a break or a line feed, hold no line
// feed, and fit the width unless a single character is wider. Entry-field editing: the text, the
// caret and the anchor equal a model of the editing keys after every key, the caret and the
// anchor stay inside the text, and typing never passes the limit.
//
// Input: from the end, which of the two, then its choices; the text (or the keys) at the front.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "platform/controls/entry_edit.h"
#include "platform/controls/word_break.h"

namespace {

void CheckWordBreak(FuzzedDataProvider& in) {
    int32_t widths[256];
    const int32_t base = in.ConsumeIntegralInRange(0, 9);
    const int32_t spread = in.ConsumeIntegralInRange(1, 12);
    for (int c = 0; c < 256; ++c) widths[c] = base + (c * 5) % spread;
    widths[static_cast<uint8_t>(' ')] = in.ConsumeIntegralInRange(0, 9);
    const int32_t width = in.ConsumeIntegralInRange(-2, 120);
    const std::string text = in.ConsumeRemainingBytesAsString();
    const int32_t length = static_cast<int32_t>(text.size());

    const std::vector<pm::TextLine> lines = pm::break_lines(text.data(), length, width, widths);
    FUZZ_CHECK(lines.size() <= text.size() + 1, "no more lines than characters");
    int32_t covered = 0;  // the characters before it belong to a line or were dropped
    for (const pm::TextLine& line : lines) {
        FUZZ_CHECK(line.start >= covered && line.length >= 0 && line.start + line.length <= length,
                   "lines are in order and inside the text");
        for (int32_t i = covered; i < line.start; ++i)
            FUZZ_CHECK(text[i] == ' ' || text[i] == '\n', "only spaces and line feeds fall between lines");
        int32_t used = 0;
        for (int32_t i = line.start; i < line.start + line.length; ++i) {
            FUZZ_CHECK(text[i] != '\n', "a line holds no line feed");
            used += widths[static_cast<uint8_t>(text[i])];
        }
        FUZZ_CHECK(used <= width || line.length <= 1, "a line fits unless one character is wider");
        if (line.length > 0)
            FUZZ_CHECK(text[line.start + line.length - 1] != ' ', "a line drops its trailing spaces");
        covered = line.start + line.length;
    }
    for (int32_t i = covered; i < length; ++i)
        FUZZ_CHECK(text[i] == ' ' || text[i] == '\n', "the lines cover the text");
    const int32_t feeds = static_cast<int32_t>(std::count(text.begin(), text.end(), '\n'));
    FUZZ_CHECK(static_cast<int32_t>(lines.size()) >= feeds, "each line feed ends a line");
}

// The editing keys as a person expects them.
struct ModelField {
    std::string text;
    int32_t anchor = 0, caret = 0, limit = 32;

    int32_t Low() const { return anchor < caret ? anchor : caret; }
    int32_t High() const { return anchor < caret ? caret : anchor; }
    int32_t Clamp(int32_t at) const {
        return at < 0 ? 0 : at > static_cast<int32_t>(text.size()) ? static_cast<int32_t>(text.size()) : at;
    }
    void Cut() {
        text.erase(Low(), High() - Low());
        anchor = caret = Low();
    }
    bool Type(char c) {
        if (static_cast<int32_t>(text.size()) - (High() - Low()) >= limit) return false;
        Cut();
        text.insert(text.begin() + caret, c);
        anchor = ++caret;
        return true;
    }
    bool Backspace() {
        if (anchor != caret) return Cut(), true;
        if (caret == 0) return false;
        text.erase(--caret, 1);
        anchor = caret;
        return true;
    }
    bool Delete() {
        if (anchor != caret) return Cut(), true;
        if (caret >= static_cast<int32_t>(text.size())) return false;
        text.erase(caret, 1);
        return true;
    }
};

void CheckEditing(FuzzedDataProvider& in) {
    pm::EditState e;
    ModelField m;
    e.limit = m.limit = in.ConsumeIntegralInRange(0, 40);
    const std::string start = in.ConsumeRandomLengthString(60);
    pm::edit_set_text(e, start);
    m.text = start;
    for (int key = 0; key < 64 && in.remaining_bytes() > 0; ++key) {
        bool changed = false, expected = false;
        switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0: {
            const char c = in.ConsumeIntegral<char>();
            changed = pm::edit_type(e, c);
            expected = m.Type(c);
            if (changed) FUZZ_CHECK(e.length() <= e.limit, "typing never passes the limit");
            break;
        }
        case 1: changed = pm::edit_backspace(e), expected = m.Backspace(); break;
        case 2: changed = pm::edit_delete(e), expected = m.Delete(); break;
        case 3: {
            const int32_t to = in.ConsumeIntegralInRange(-5, 80);
            const bool extend = in.ConsumeBool();
            pm::edit_move(e, to, extend);
            m.caret = m.Clamp(to);
            if (!extend) m.anchor = m.caret;
            break;
        }
        case 4: {
            const int32_t anchor = in.ConsumeIntegralInRange(-5, 80);
            const int32_t caret = in.ConsumeIntegralInRange(-5, 80);
            pm::edit_select(e, anchor, caret);
            m.anchor = m.Clamp(anchor);
            m.caret = m.Clamp(caret);
            break;
        }
        default: {
            const std::string text = in.ConsumeRandomLengthString(50);
            pm::edit_set_text(e, text);
            m.text = text;
            m.anchor = m.caret = 0;
            break;
        }
        }
        FUZZ_CHECK(changed == expected, "an edit reports a change when the model changes");
        FUZZ_CHECK(e.text == m.text, "the text equals the model's");
        FUZZ_CHECK(e.caret == m.caret && e.anchor == m.anchor, "caret and anchor equal the model's");
        FUZZ_CHECK(e.caret >= 0 && e.caret <= e.length() && e.anchor >= 0 && e.anchor <= e.length(),
                   "caret and anchor stay inside the text");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider in(bytes, size);
    if (in.ConsumeBool()) {
        CheckWordBreak(in);
    } else {
        CheckEditing(in);
    }
    return 0;
}
