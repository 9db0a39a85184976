#include "platform/profile/format.h"

#include <vector>

namespace pm::profile {
namespace {

constexpr std::string_view kHexPrefix = "hex:";
constexpr size_t kMaxName = 255;

std::string_view trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t i = 0;
    while (i < text.size()) {
        size_t nl = text.find('\n', i);
        if (nl == std::string_view::npos) nl = text.size();
        lines.push_back(text.substr(i, nl - i));
        i = nl + 1;
    }
    return lines;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// What one line is.
enum class LineKind { kOther, kSection, kKey };

// One line taken apart.
struct Line {
    LineKind kind = LineKind::kOther;
    std::string_view name;   // the section's name, or the key
    std::string_view value;  // the key's value as written
};

Line read_line(std::string_view raw) {
    Line line;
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
    size_t eq = raw.find('=');
    if (eq == std::string_view::npos) return line;
    std::string_view key = trim(raw.substr(0, eq));
    if (!valid_name(key)) return line;
    line.kind = LineKind::kKey;
    line.name = key;
    line.value = raw.substr(eq + 1);
    return line;
}

// Where app/key stands in the lines (-1: nowhere).
struct Place {
    int key_line = -1;      // the line of the key that counts
    int section_line = -1;  // the app's last section header
    int insert_after = -1;  // the line after which a new key of that section goes
};

Place locate(const std::vector<std::string_view>& lines, std::string_view app, std::string_view key,
             std::string* value) {
    Place place;
    bool in_app = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        Line line = read_line(lines[i]);
        int at = static_cast<int>(i);
        if (line.kind == LineKind::kSection) {
            in_app = !line.name.empty() && line.name == app;
            if (in_app) place.section_line = place.insert_after = at;
            continue;
        }
        if (line.kind != LineKind::kKey || !in_app) continue;
        place.insert_after = at;
        std::string bytes;
        if (line.name == key && decode_value(line.value, &bytes)) {
            place.key_line = at;
            if (value) *value = bytes;
        }
    }
    return place;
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
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

bool decode_value(std::string_view text, std::string* bytes) {
    if (text.substr(0, kHexPrefix.size()) != kHexPrefix) {
        bytes->assign(text);
        return true;
    }
    std::string_view digits = trim(text.substr(kHexPrefix.size()));
    if (digits.size() % 2 != 0) return false;
    std::string out;
    for (size_t i = 0; i < digits.size(); i += 2) {
        int hi = hex_digit(digits[i]), lo = hex_digit(digits[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi << 4 | lo);
    }
    *bytes = std::move(out);
    return true;
}

bool find_value(std::string_view text, std::string_view app, std::string_view key,
                std::string* value) {
    return locate(split_lines(text), app, key, value).key_line >= 0;
}

std::string set_value(std::string_view text, std::string_view app, std::string_view key,
                      std::string_view value) {
    std::vector<std::string_view> lines = split_lines(text);
    Place place = locate(lines, app, key, nullptr);
    std::string entry = std::string(key) + "=" + encode_value(value);
    std::string section(1, '[');
    section.append(app);
    section.push_back(']');
    std::vector<std::string> out(lines.begin(), lines.end());
    if (place.key_line >= 0) {
        out[place.key_line] = entry;
    } else if (place.section_line >= 0) {
        out.insert(out.begin() + place.insert_after + 1, entry);
    } else {
        if (!out.empty() && !trim(out.back()).empty()) out.push_back("");
        out.push_back(section);
        out.push_back(entry);
    }
    std::string result;
    for (const auto& line : out) result += line + "\n";
    return result;
}

}  // namespace pm::profile
