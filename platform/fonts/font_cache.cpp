#include "platform/fonts/font_cache.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "platform/base/text.h"
#include "platform/fonts/file_stamp.h"
#include "platform/fonts/whole_file.h"

namespace pm {
namespace {

constexpr std::string_view kHeader = "pagrel font cache 2";
constexpr size_t kLargestCacheFile = 1u << 20;
constexpr int kMetricCount = 15;  // the numbers of a "font" line after kind, face, substitute
constexpr size_t kLongestStampPath = 4095;  // a path a stamp line holds, as stat takes it

// What fontconfig reads besides its configuration files: where they and the fonts are looked
// for. A different value is a different font list.
constexpr const char* kWatchedVariables[] = {
    "FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME",
    "XDG_CONFIG_HOME", "XDG_DATA_HOME",
};

// The user's configuration places, relative to the home or configuration directory: they are
// watched whether they exist or not, since one that appears changes the list.
constexpr const char* kUserConfigInHome[] = {".fonts.conf", ".fonts.conf.d", ".fonts"};

// A relative HOME counts as none, since paths built on it would change meaning with the working
// directory.
std::string home_directory() {
    const char* home = std::getenv("HOME");
    return home && home[0] == '/' ? home : "";
}

// The user's fontconfig places that may not exist yet.
std::vector<std::string> user_config_places() {
    // An absolute XDG_CONFIG_HOME takes the place of .config under the home directory. With only
    // HOME=/home/u the result is /home/u/.config/fontconfig and the three names of
    // kUserConfigInHome under /home/u.
    std::vector<std::string> places;
    std::string home = home_directory();
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        places.push_back(std::string(config) + "/fontconfig");
    else if (!home.empty())
        places.push_back(home + "/.config/fontconfig");
    if (!home.empty())
        for (const char* name : kUserConfigInHome) places.push_back(home + "/" + name);
    return places;
}

// ---- reading --------------------------------------------------------------------------------

// One line of the file, taken apart from the left.
struct Fields {
    // A view into the text read_font_cache holds, valid no longer than that text. Helpers take
    // Fields by value, so what they consume does not move the caller's copy.
    std::string_view rest;  // what is not taken yet

    bool word(std::string_view* out) {
        size_t end = rest.find(' ');
        *out = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        return !out->empty();
    }
    bool number(int64_t low, int64_t high, int64_t* out) {
        std::string_view w;
        if (!word(&w)) return false;
        int64_t v = 0;
        auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), v);
        if (error != std::errc{} || end != w.data() + w.size() || v < low || v > high) return false;
        *out = v;
        return true;
    }
};

bool read_time(Fields& f, timespec* t) {
    int64_t seconds = 0, nanoseconds = 0;
    if (!f.number(INT64_MIN + 1, INT64_MAX, &seconds) || !f.number(0, 999999999, &nanoseconds))
        return false;
    t->tv_sec = static_cast<time_t>(seconds);
    t->tv_nsec = static_cast<long>(nanoseconds);
    return true;
}

bool stamp_holds(Fields f) {
    int64_t present = 0, inode = 0, size = 0;
    Stamp recorded;
    if (!f.number(0, 1, &present) || !f.number(0, INT64_MAX, &inode) ||
        !f.number(0, INT64_MAX, &size) || !read_time(f, &recorded.modified) ||
        !read_time(f, &recorded.changed) || f.rest.empty())
        return false;
    recorded.present = present != 0;
    recorded.inode = static_cast<uint64_t>(inode);
    recorded.size = static_cast<uint64_t>(size);
    char path[kLongestStampPath + 1];
    if (f.rest.size() >= sizeof path || f.rest.find('\0') != std::string_view::npos) return false;
    std::memcpy(path, f.rest.data(), f.rest.size());
    path[f.rest.size()] = '\0';
    return same_stamp(recorded, stamp_of(path));
}

// The value of each byte as a hexadecimal digit of the file (lower case), else -1: a start reads
// some 25,000 digits, looked up here rather than tested one range after another.
constexpr std::array<int8_t, 256> kHexValue = [] {
    std::array<int8_t, 256> t{};
    t.fill(-1);
    for (int8_t c = 0; c < 10; ++c) t['0' + c] = c;
    for (int8_t c = 0; c < 6; ++c) t['a' + c] = static_cast<int8_t>(10 + c);
    return t;
}();

// The plain variant's 256 widths, two hexadecimal digits each.
bool read_widths_line(Fields f, PublicFont* font) {
    if (f.rest.size() != 512) return false;
    std::shared_ptr<int32_t[]> widths(new int32_t[256]);
    const auto* digits = reinterpret_cast<const uint8_t*>(f.rest.data());
    for (size_t i = 0; i < 256; ++i) {
        int high = kHexValue[digits[2 * i]], low = kHexValue[digits[2 * i + 1]];
        if ((high | low) < 0) return false;
        widths[i] = high * 16 + low;
    }
    font->plain_widths = std::move(widths);
    return true;
}

// Unset and empty are told apart: an unset variable is recorded by the word unset, an empty one by
// = with nothing after it.
bool variable_holds(Fields f) {
    std::string_view name;
    if (!f.word(&name)) return false;
    std::string_view state;
    if (!f.word(&state)) return false;
    const char* now = std::getenv(std::string(name).c_str());
    if (state == "unset") return now == nullptr;
    return state == "=" && now != nullptr && f.rest == now;
}

bool read_font_line(Fields f, PublicFont* font) {
    int64_t kind = 0, face = 0, substitute = 0, v[kMetricCount] = {};
    // face indexes kFaces below, so its range must be checked before that.
    if (!f.number(static_cast<int64_t>(FontKind::Bitmap), static_cast<int64_t>(FontKind::Outline),
                  &kind) ||
        !f.number(0, kFaceCount - 1, &face) || !f.number(0, 1, &substitute))
        return false;
    // Ten signed 32-bit metrics come first, then five unsigned 16-bit ones; these limits make the
    // later casts lossless.
    for (int i = 0; i < kMetricCount; ++i)
        if (!f.number(i < 10 ? INT32_MIN : 0, i < 10 ? INT32_MAX : 0xFFFF, &v[i])) return false;
    if (!f.rest.empty()) return false;
    *font = PublicFont{};
    font->kind = static_cast<FontKind>(kind);
    font->face = static_cast<int32_t>(face);
    font->substitute = substitute != 0;
    FontMetrics& m = font->metrics;
    // The face name is not in the file; the face number stands for it.
    copy_text(m.face_name, kFaces[face].name);
    // The order here and in shorts must match v in add_font. A mismatch would still parse, but put
    // values into the wrong metrics.
    int32_t* ints[] = {&m.max_ascender,     &m.max_descender,    &m.lowercase_ascent,
                       &m.internal_leading, &m.external_leading, &m.ave_char_width,
                       &m.max_char_inc,     &m.em_inc,           &m.em_height,
                       &m.max_baseline_ext};
    for (int i = 0; i < 10; ++i) *ints[i] = static_cast<int32_t>(v[i]);
    uint16_t* shorts[] = {&m.x_device_res, &m.y_device_res, &m.nominal_point_size,
                          &m.selection_flags, &m.definition_flags};
    for (int i = 0; i < 5; ++i) *shorts[i] = static_cast<uint16_t>(v[10 + i]);
    return true;
}

bool read_file_line(Fields f, PublicFont* font) {
    int64_t variant = 0;
    // The variant indexes files, so it is checked against kVariantCount first.
    if (!f.number(0, kVariantCount - 1, &variant) || f.rest.empty()) return false;
    font->files[variant] = std::string(f.rest);
    return true;
}

// What a list read so far has said of where it came from: one that does not say which program
// made it and for which sources was not made by this program.
struct Origin {
    bool sources = false;  // its sources line was read and holds
    bool program = false;  // its program line was read and holds
};

// Takes one line of the file into the fonts read so far; false when it is not well formed or
// what it records no longer holds.
bool take_line(std::string_view line, const FontSources& sources, std::vector<PublicFont>* fonts,
               Origin* origin) {
    Fields f{line};
    std::string_view tag;
    if (!f.word(&tag)) return false;
    if (tag == "sources") {
        int64_t bitmap = 0, outline = 0;
        origin->sources = f.number(0, 1, &bitmap) && f.number(0, 1, &outline) &&
                          f.rest.empty() && (bitmap != 0) == sources.bitmap_fonts &&
                          (outline != 0) == sources.outline_fonts;
        return origin->sources;
    }
    if (tag == "program") {
        origin->program = f.rest == program_path();
        return origin->program;
    }
    if (tag == "variable") return variable_holds(f);
    if (tag == "stamp") return stamp_holds(f);
    if (tag == "font") {
        fonts->emplace_back();
        return read_font_line(f, &fonts->back());
    }
    if (tag == "family") {
        if (fonts->empty()) return false;
        copy_text(fonts->back().metrics.family_name, std::string(f.rest).c_str());
        return true;
    }
    if (tag == "file") return !fonts->empty() && read_file_line(f, &fonts->back());
    if (tag == "widths")
        return !fonts->empty() && !fonts->back().plain_widths &&
               read_widths_line(f, &fonts->back());
    return false;
}

// ---- writing --------------------------------------------------------------------------------

// Appends the pieces, one after the other.
void add(std::string* out, std::initializer_list<std::string_view> pieces) {
    for (std::string_view piece : pieces) out->append(piece);
}

void add_time(std::string* out, const timespec& t) {
    add(out, {" ", std::to_string(t.tv_sec), " ", std::to_string(t.tv_nsec)});
}

void add_stamp(std::string* out, const std::string& path) {
    Stamp s = stamp_of(path.c_str());
    add(out,
        {"stamp ", s.present ? "1 " : "0 ", std::to_string(s.inode), " ", std::to_string(s.size)});
    add_time(out, s.modified);
    add_time(out, s.changed);
    add(out, {" ", path, "\n"});
}

// Widths that two hexadecimal digits hold; a font with others has none written and is read from
// its file when realised.
void add_widths(std::string* out, const int32_t* widths) {
    if (!widths || !std::all_of(widths, widths + 256, [](int32_t w) { return w >= 0 && w < 256; }))
        return;
    constexpr char kDigits[] = "0123456789abcdef";
    out->append("widths ");
    for (int i = 0; i < 256; ++i) {
        out->push_back(kDigits[widths[i] >> 4]);
        out->push_back(kDigits[widths[i] & 15]);
    }
    out->push_back('\n');
}

void add_font(std::string* out, const PublicFont& font) {
    const FontMetrics& m = font.metrics;
    const long long v[] = {m.max_ascender,       m.max_descender,    m.lowercase_ascent,
                           m.internal_leading,   m.external_leading, m.ave_char_width,
                           m.max_char_inc,       m.em_inc,           m.em_height,
                           m.max_baseline_ext,   m.x_device_res,     m.y_device_res,
                           m.nominal_point_size, m.selection_flags,  m.definition_flags};
    static_assert(sizeof v / sizeof v[0] == kMetricCount);
    add(out, {"font ", std::to_string(static_cast<int>(font.kind)), " ", std::to_string(font.face),
              font.substitute ? " 1" : " 0"});
    for (long long n : v) add(out, {" ", std::to_string(n)});
    add(out, {"\nfamily ", m.family_name, "\n"});
    for (int variant = 0; variant < kVariantCount; ++variant) {
        if (font.files[variant].empty()) continue;
        add(out, {"file ", std::to_string(variant), " ", font.files[variant], "\n"});
    }
    add_widths(out, font.plain_widths.get());
}

// A text that a line can hold as its last field.
bool fits_a_line(const std::string& text) {
    // A newline would split the record in two, and the reader refuses an empty path in stamp and
    // file lines.
    return !text.empty() && text.find('\n') == std::string::npos;
}

// A path whose stamp line reads back: one that stat takes as it is.
bool fits_a_stamp(const std::string& path) {
    return fits_a_line(path) && path.size() <= kLongestStampPath &&
           path.find('\0') == std::string::npos;
}

// Whether the lines of a font read back as the font.
bool fits_lines(const PublicFont& font) {
    if (std::strchr(font.metrics.family_name, '\n')) return false;
    for (const std::string& file : font.files)
        if (!file.empty() && !fits_a_line(file)) return false;
    return true;
}

}  // namespace

// Empty when neither variable gives an absolute path; reading then fails and writing does nothing.
std::string font_cache_path() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && cache[0] == '/') return std::string(cache) + "/pagrel/fonts";
    std::string home = home_directory();
    return home.empty() ? std::string{} : home + "/.cache/pagrel/fonts";
}

bool decode_font_cache(const uint8_t* bytes, size_t size, const FontSources& sources,
                       std::vector<PublicFont>* fonts) {
    fonts->clear();
    std::string_view rest(reinterpret_cast<const char*>(bytes), size);
    size_t end = rest.find('\n');
    if (end == std::string_view::npos || rest.substr(0, end) != kHeader) return false;
    rest.remove_prefix(end + 1);
    bool ended = false;
    Origin origin;
    while (!rest.empty() && !ended) {
        end = rest.find('\n');
        if (end == std::string_view::npos) break;  // a last line cut short
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        ended = line == "end";
        if (!ended && !take_line(line, sources, fonts, &origin)) break;
    }
    bool ok = ended && rest.empty() && !fonts->empty() && origin.sources && origin.program;
    for (size_t i = 0; ok && i < fonts->size(); ++i) ok = !(*fonts)[i].files[0].empty();
    if (!ok) fonts->clear();
    return ok;
}

bool read_font_cache(const std::string& path, const FontSources& sources,
                     std::vector<PublicFont>* fonts) {
    fonts->clear();
    std::vector<uint8_t> text;
    if (path.empty() || !read_whole_file(path, kLargestCacheFile, &text)) return false;
    return decode_font_cache(text.data(), text.size(), sources, fonts);
}

bool encode_font_cache(const FontSources& sources, const std::vector<PublicFont>& fonts,
                       const std::vector<std::string>& watched, std::string* text) {
    text->clear();
    const std::string& program = program_path();
    if (fonts.empty() || !fits_a_stamp(program)) return false;
    std::string out(kHeader);
    out += "\nsources ";
    out += sources.bitmap_fonts ? "1 " : "0 ";
    out += sources.outline_fonts ? "1\n" : "0\n";
    add(&out, {"program ", program, "\n"});
    add_stamp(&out, program);
    for (const char* name : kWatchedVariables) {
        const char* value = std::getenv(name);
        if (value && std::strchr(value, '\n')) return false;
        if (value)
            add(&out, {"variable ", name, " = ", value, "\n"});
        else
            add(&out, {"variable ", name, " unset\n"});
    }
    // The configuration and the directories first: a start checks the stamps in this order and
    // stops at the first that no longer holds, and a font installed, removed or renamed changes a
    // directory. Then the files the list holds measures of, since one rewritten in place changes
    // only itself. The other variant files are only named: their strikes are read when realised,
    // and what fontconfig says of them changes only when it rebuilds its cache, which changes a
    // cache directory.
    std::vector<std::string> places = user_config_places();
    places.insert(places.end(), watched.begin(), watched.end());
    std::vector<std::string> files;
    for (const PublicFont& font : fonts) files.push_back(font.files[0]);
    for (std::vector<std::string>* list : {&places, &files}) {
        std::sort(list->begin(), list->end());
        list->erase(std::unique(list->begin(), list->end()), list->end());
        for (const std::string& place : *list) {
            if (!fits_a_stamp(place)) return false;
            add_stamp(&out, place);
        }
    }
    for (const PublicFont& font : fonts) {
        if (font.kind == FontKind::Test || font.files[0].empty() || !fits_lines(font)) return false;
        add_font(&out, font);
    }
    out += "end\n";
    if (out.size() > kLargestCacheFile) return false;  // it would not be read back
    *text = std::move(out);
    return true;
}

void write_font_cache(const std::string& path, const FontSources& sources,
                      const std::vector<PublicFont>& fonts,
                      const std::vector<std::string>& watched) {
    std::string text;
    if (!path.empty() && encode_font_cache(sources, fonts, watched, &text))
        write_whole_file(path, text.data(), text.size());
}

}  // namespace pm
