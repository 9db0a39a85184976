#include "platform/profile/format.h"

namespace pm::profile {
namespace {

constexpr std::string_view kHexPrefix = "hex:";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kMaxName = 255;

std::string_view trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Walks the text one line at a time, in place: nothing is copied, so reading a profile costs no
// memory beyond its text.
struct LineCursor {
    std::string_view text;  // the whole profile
    size_t next = 0;        // where the next line begins
};

// One line, without its line feed.
struct RawLine {
    std::string_view bytes;  // as written, a DOS line's carriage return included
    size_t begin = 0;        // its offset in the text
    size_t end = 0;          // the offset of its line end, "\r\n" or "\n" (or of the text's end)
    size_t after = 0;        // where the next line begins (the text's end after the last)
    bool ended = false;      // a line feed ends it: only the text's last line may lack one
};

bool next_line(LineCursor* cursor, RawLine* line) {
    if (cursor->next >= cursor->text.size()) return false;
    size_t nl = cursor->text.find('\n', cursor->next);
    line->ended = nl != std::string_view::npos;
    if (!line->ended) nl = cursor->text.size();
    line->begin = cursor->next;
    line->bytes = cursor->text.substr(line->begin, nl - line->begin);
    line->end = nl;
    if (!line->bytes.empty() && line->bytes.back() == '\r') --line->end;
    line->after = line->ended ? nl + 1 : nl;
    cursor->next = nl + 1;
    return true;
}

// The line end a line the file did not have gets: the one its first line ends with, so a file
// kept with DOS line ends stays one.
std::string_view line_end_of(std::string_view text) {
    size_t nl = text.find('\n');
    if (nl != std::string_view::npos && nl > 0 && text[nl - 1] == '\r') return "\r\n";
    return "\n";
}

// What one line is.
enum class LineKind { kOther, kSection, kKey };

// One line taken apart.
struct Line {
    LineKind kind = LineKind::kOther;
    std::string_view name;   // the section's name, or the key
    std::string_view value;  // the key's value, without the blanks around it
};

Line read_line(std::string_view raw, bool first) {
    Line line;
    // An editor that saves as UTF-8 may put a byte-order mark before the first line.
    if (first && raw.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        raw.remove_prefix(kByteOrderMark.size());
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);  // a line ended the DOS way
    std::string_view t = trim(raw);
    if (t.empty() || t[0] == ';' || t[0] == '#') return line;
    if (t[0] == '[') {
        line.kind = LineKind::kSection;
        // A header that cannot be read still ends the section before it; its name matches none.
        if (t.back() == ']' && valid_name(trim(t.substr(1, t.size() - 2))))
            line.name = trim(t.substr(1, t.size() - 2));
        return line;
    }
    size_t eq = t.find('=');
    if (eq == std::string_view::npos) return line;
    std::string_view key = trim(t.substr(0, eq));
    if (!valid_name(key)) return line;
    line.kind = LineKind::kKey;
    line.name = key;
    line.value = trim(t.substr(eq + 1));
    return line;
}

constexpr size_t kNowhere = std::string_view::npos;

// Where app/key stands in the text, as offsets (kNowhere: nowhere).
struct Place {
    size_t key_begin = kNowhere;  // the line of the key that counts
    size_t key_end = kNowhere;    // the end of that line, before its line end
    size_t insert_at = kNowhere;  // where a new key of the app goes: after the app's last line
    bool insert_after_unended = false;  // that line is the text's last and has no line end
    bool ends_blank = true;       // the text's last line is blank (or there is none)
    bool ends_unended = false;    // the text's last line has no line end
};

Place locate(std::string_view text, std::string_view app, std::string_view key,
             std::string* value) {
    Place place;
    bool in_app = false;
    LineCursor cursor{text};
    RawLine raw;
    while (next_line(&cursor, &raw)) {
        Line line = read_line(raw.bytes, raw.begin == 0);
        place.ends_blank = trim(text.substr(raw.begin, raw.end - raw.begin)).empty();
        place.ends_unended = !raw.ended;
        if (line.kind == LineKind::kSection) in_app = !line.name.empty() && line.name == app;
        if (!in_app || line.kind == LineKind::kOther) continue;
        place.insert_at = raw.after;
        place.insert_after_unended = !raw.ended;
        if (line.kind != LineKind::kKey) continue;
        std::string bytes;
        if (line.name == key && decode_value(line.value, value ? &bytes : nullptr)) {
            place.key_begin = raw.begin;
            place.key_end = raw.end;
            if (value) *value = std::move(bytes);
        }
    }
    return place;
}

// The text with its bytes from begin to end replaced by lines; every other byte stays.
std::string splice(std::string_view text, size_t begin, size_t end, std::string_view lines) {
    std::string out;
    out.reserve(text.size() + lines.size());
    out.append(text.substr(0, begin));
    out.append(lines);
    out.append(text.substr(end));
    return out;
}

}  // namespace

bool valid_name(std::string_view name) {
    if (name.empty() || name.size() > kMaxName) return false;
    if (name.front() == ' ' || name.back() == ' ' || name.front() == ';' || name.front() == '#')
        return false;
    for (char c : name) {
        if (c < 0x20 || c > 0x7E || c == '=' || c == '[' || c == ']') return false;
    }
    return true;
}

std::string encode_value(std::string_view bytes) {
    bool plain = bytes.substr(0, kHexPrefix.size()) != kHexPrefix &&
                 (bytes.empty() || (bytes.front() != ' ' && bytes.back() != ' '));
    for (char c : bytes)
        if (c < 0x20 || c > 0x7E) plain = false;
    if (plain) return std::string(bytes);
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text(kHexPrefix);
    text.reserve(kHexPrefix.size() + 2 * bytes.size());
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

bool decode_value(std::string_view text, std::string* bytes) {
    if (text.substr(0, kHexPrefix.size()) != kHexPrefix) {
        if (bytes) bytes->assign(text);
        return true;
    }
    std::string_view digits = trim(text.substr(kHexPrefix.size()));
    if (digits.size() % 2 != 0) return false;
    std::string out;
    out.reserve(digits.size() / 2);
    for (size_t i = 0; i < digits.size(); i += 2) {
        int hi = hex_digit(digits[i]), lo = hex_digit(digits[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi << 4 | lo);
    }
    if (bytes) *bytes = std::move(out);
    return true;
}

bool find_value(std::string_view text, std::string_view app, std::string_view key,
                std::string* value) {
    return locate(text, app, key, value).key_begin != kNowhere;
}

std::string set_value(std::string_view text, std::string_view app, std::string_view key,
                      std::string_view value) {
    Place place = locate(text, app, key, nullptr);
    std::string entry = std::string(key) + "=" + encode_value(value);
    // The changed line keeps its own line end, or its lack of one.
    if (place.key_begin != kNowhere) return splice(text, place.key_begin, place.key_end, entry);
    std::string_view eol = line_end_of(text);
    // A last line without a line end gets one before a new line can follow it; one cut after
    // its carriage return only lacks the line feed, which the reader counts as its line end.
    std::string_view close_last = !text.empty() && text.back() == '\r' ? "\n" : eol;
    std::string lines;
    if (place.insert_at != kNowhere) {
        if (place.insert_after_unended) lines += close_last;
        lines += entry;
        lines += eol;
        return splice(text, place.insert_at, place.insert_at, lines);
    }
    // A new section at the end, after a blank line unless the text ends with one.
    if (place.ends_unended) lines += close_last;
    if (!place.ends_blank) lines += eol;
    lines += '[';
    lines += app;
    lines += ']';
    lines += eol;
    lines += entry;
    lines += eol;
    return splice(text, text.size(), text.size(), lines);
}

}  // namespace pm::profile
