#include "platform/base/cp850.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace pm {
namespace {

// Bytes 128-255 of code page 850.
constexpr uint16_t kHighHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// The pictures the PC's display showed for bytes 0-31.
constexpr uint16_t kControlPictures[32] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
};
constexpr uint16_t kDeletePicture = 0x2302;

struct Reverse {
    uint16_t code;  // a character of the upper half
    uint8_t byte;   // its byte
};

// The upper half sorted by character, for the way back.
const std::array<Reverse, 128>& reverse_table() {
    static const std::array<Reverse, 128> table = [] {
        std::array<Reverse, 128> t{};
        for (int i = 0; i < 128; ++i) t[i] = {kHighHalf[i], static_cast<uint8_t>(0x80 + i)};
        std::sort(t.begin(), t.end(),
                  [](const Reverse& a, const Reverse& b) { return a.code < b.code; });
        return t;
    }();
    return table;
}

constexpr uint32_t kBadSequence = 0xFFFFFFFF;

// The combining accents that letters of the code page take, in the order of the columns below.
constexpr uint16_t kAccents[] = {0x0300, 0x0301, 0x0302, 0x0303, 0x0308, 0x030A, 0x0327};
constexpr size_t kAccentCount = sizeof kAccents / sizeof kAccents[0];

// A letter and what it becomes with each accent: U+00xx, 0 where the code page has no such
// letter (every accented letter of the code page lies in U+00C0-U+00FF).
struct AccentedLetters {
    char letter;
    uint8_t with[kAccentCount];  // grave, acute, circumflex, tilde, diaeresis, ring, cedilla
};
constexpr AccentedLetters kAccentedLetters[] = {
    {'A', {0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0}},
    {'C', {0, 0, 0, 0, 0, 0, 0xC7}},
    {'E', {0xC8, 0xC9, 0xCA, 0, 0xCB, 0, 0}},
    {'I', {0xCC, 0xCD, 0xCE, 0, 0xCF, 0, 0}},
    {'N', {0, 0, 0, 0xD1, 0, 0, 0}},
    {'O', {0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0, 0}},
    {'U', {0xD9, 0xDA, 0xDB, 0, 0xDC, 0, 0}},
    {'Y', {0, 0xDD, 0, 0, 0, 0, 0}},
    {'a', {0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0}},
    {'c', {0, 0, 0, 0, 0, 0, 0xE7}},
    {'e', {0xE8, 0xE9, 0xEA, 0, 0xEB, 0, 0}},
    {'i', {0xEC, 0xED, 0xEE, 0, 0xEF, 0, 0}},
    {'n', {0, 0, 0, 0xF1, 0, 0, 0}},
    {'o', {0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0, 0}},
    {'u', {0xF9, 0xFA, 0xFB, 0, 0xFC, 0, 0}},
    {'y', {0, 0xFD, 0, 0, 0xFF, 0, 0}},
};

// Characters that the composed form (NFC) replaces by another one whatever surrounds them, where
// that one is in the code page or is an accent above.
struct Replacement {
    uint16_t from, to;
};
constexpr Replacement kComposedReplacements[] = {
    {0x0340, 0x0300}, {0x0341, 0x0301}, {0x037E, 0x003B}, {0x0387, 0x00B7},
    {0x1FEF, 0x0060}, {0x1FFD, 0x00B4}, {0x212A, 0x004B}, {0x212B, 0x00C5},
};

uint32_t composed_replacement(uint32_t code) {
    for (const Replacement& r : kComposedReplacements)
        if (r.from == code) return r.to;
    return code;
}

// The accented letter that a letter and a combining accent make, or 0.
uint32_t accented_letter(uint32_t letter, uint32_t accent) {
    size_t column = 0;
    while (column < kAccentCount && kAccents[column] != accent) ++column;
    if (column == kAccentCount) return 0;
    for (const AccentedLetters& row : kAccentedLetters)
        if (static_cast<uint32_t>(row.letter) == letter) return row.with[column];
    return 0;
}

// Decodes one UTF-8 character from s (avail bytes, avail > 0). Returns the bytes used; a
// malformed, overlong or surrogate sequence uses one byte and yields kBadSequence.
size_t decode_utf8(const unsigned char* s, size_t avail, uint32_t* code) {
    unsigned char b = s[0];
    size_t n;
    uint32_t c, min;
    if (b < 0x80) {
        *code = b;
        return 1;
    } else if ((b & 0xE0) == 0xC0) {
        n = 2, c = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        n = 3, c = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        n = 4, c = b & 0x07, min = 0x10000;
    } else {
        *code = kBadSequence;
        return 1;
    }
    if (n > avail) {
        *code = kBadSequence;
        return 1;
    }
    for (size_t i = 1; i < n; ++i) {
        if ((s[i] & 0xC0) != 0x80) {
            *code = kBadSequence;
            return 1;
        }
        c = (c << 6) | (s[i] & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        *code = kBadSequence;
        return 1;
    }
    *code = c;
    return n;
}

size_t encode_utf8(uint32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;  // every character of the code page lies in the basic plane
}

// One character of s in its composed form: a letter directly followed by a combining accent
// that the code page has an accented letter for is that letter, both taken together.
uint32_t decode_composed(const unsigned char* s, size_t avail, size_t* used) {
    uint32_t code;
    *used = decode_utf8(s, avail, &code);
    if (code == kBadSequence) return code;
    code = composed_replacement(code);
    if (*used >= avail) return code;
    uint32_t accent;
    size_t accent_bytes = decode_utf8(s + *used, avail - *used, &accent);
    if (accent == kBadSequence) return code;
    uint32_t letter = accented_letter(code, composed_replacement(accent));
    if (letter == 0) return code;
    *used += accent_bytes;
    return letter;
}

uint8_t cp850_of_utf8(const unsigned char* s, size_t avail, size_t* used) {
    uint32_t code = decode_composed(s, avail, used);
    int byte = code == kBadSequence ? -1 : unicode_to_cp850(code);
    return byte < 0 ? kCp850Substitute : static_cast<uint8_t>(byte);
}

}  // namespace

uint32_t cp850_to_unicode(uint8_t byte) {
    return byte < 0x80 ? byte : kHighHalf[byte - 0x80];
}

uint32_t cp850_glyph(uint8_t byte) {
    if (byte < 32) return kControlPictures[byte];
    if (byte == 127) return kDeletePicture;
    return cp850_to_unicode(byte);
}

int unicode_to_cp850(uint32_t code) {
    if (code < 0x80) return static_cast<int>(code);
    if (code > 0xFFFF) return -1;
    const auto& table = reverse_table();
    auto it = std::lower_bound(table.begin(), table.end(), code,
                               [](const Reverse& r, uint32_t c) { return r.code < c; });
    if (it == table.end() || it->code != code) return -1;
    return it->byte;
}

namespace {

uint8_t fold_by_code(uint8_t byte) {
    uint32_t c = cp850_to_unicode(byte);
    bool capital = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
    if (!capital) return byte;
    int lower = unicode_to_cp850(c + 0x20);
    return lower < 0 ? byte : static_cast<uint8_t>(lower);
}

// Every byte's folded form, worked out once: names are compared and hashed without regard to
// case by the hundred thousand.
struct FoldTable {
    uint8_t folded[256];
};

const FoldTable& fold_table() {
    static const FoldTable table = [] {
        FoldTable t{};
        for (int b = 0; b < 256; ++b) t.folded[b] = fold_by_code(static_cast<uint8_t>(b));
        return t;
    }();
    return table;
}

}  // namespace

uint8_t cp850_fold(uint8_t byte) { return fold_table().folded[byte]; }

size_t cp850_to_utf8(const char* in, size_t len, char* out, size_t size) {
    size_t total = 0;
    bool fits = true;
    for (size_t i = 0; i < len; ++i) {
        char seq[4];
        size_t n = encode_utf8(cp850_to_unicode(static_cast<uint8_t>(in[i])), seq);
        if (fits && total + n < size) {
            std::memcpy(out + total, seq, n);
        } else {
            if (fits && size > 0) out[total] = 0;
            fits = false;
        }
        total += n;
    }
    if (fits && size > 0) out[total] = 0;
    return total;
}

size_t utf8_to_cp850(const char* in, char* out, size_t size) {
    const auto* s = reinterpret_cast<const unsigned char*>(in);
    size_t avail = std::strlen(in);
    size_t total = 0;
    while (avail > 0) {
        size_t used;
        uint8_t byte = cp850_of_utf8(s, avail, &used);
        if (total + 1 < size) out[total] = static_cast<char>(byte);
        ++total;
        s += used;
        avail -= used;
    }
    if (size > 0) out[total < size ? total : size - 1] = 0;
    return total;
}

std::string cp850_to_utf8(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char ch : text) {
        char seq[4];
        size_t n = encode_utf8(cp850_to_unicode(static_cast<uint8_t>(ch)), seq);
        result.append(seq, n);
    }
    return result;
}

std::string utf8_to_cp850(std::string_view text) {
    std::string result;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t avail = text.size();
    while (avail > 0) {
        size_t used;
        result.push_back(static_cast<char>(cp850_of_utf8(s, avail, &used)));
        s += used;
        avail -= used;
    }
    return result;
}

}  // namespace pm
