// Code page 850 to UTF-8 and back, in the string and the buffer forms, on any bytes taken both
// ways. The properties: a byte is one character and the way back gives it again; the UTF-8
// written is well formed (checked by a decoder of the target's own); the buffer forms are
// terminated, stay inside their buffers, hold whole characters and agree with the string forms;
// well-formed UTF-8 comes back as it was where the code page has its characters, and text that
// is not UTF-8 keeps every well-formed character and becomes substitutes only where it is not.
//
// Input: from the end, the size of the buffers; the text is the bytes at the front.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "platform/base/cp850.h"

namespace {

// One piece of a text read as UTF-8: a well-formed character, or bytes that belong to none.
struct Piece {
    bool wellFormed;
    uint32_t code;  // the character, when well formed
    size_t bytes;   // bytes of the text it takes
};

// Strict UTF-8: the shortest form only, no surrogates, nothing past U+10FFFF.
bool DecodeOne(const uint8_t* s, size_t avail, uint32_t* code, size_t* used) {
    const uint8_t b = s[0];
    size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || n > avail) return false;
    uint32_t c = n == 1 ? b : b & (0x7F >> n);
    for (size_t i = 1; i < n; ++i) {
        if ((s[i] & 0xC0) != 0x80) return false;
        c = c << 6 | (s[i] & 0x3F);
    }
    static const uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kShortest[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    *code = c;
    *used = n;
    return true;
}

std::vector<Piece> Pieces(const std::string& text) {
    std::vector<Piece> pieces;
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    for (size_t i = 0; i < text.size();) {
        uint32_t code;
        size_t used;
        if (DecodeOne(s + i, text.size() - i, &code, &used)) {
            pieces.push_back({true, code, used});
            i += used;
        } else if (!pieces.empty() && !pieces.back().wellFormed) {
            ++pieces.back().bytes;
            ++i;
        } else {
            pieces.push_back({false, 0, 1});
            ++i;
        }
    }
    return pieces;
}

std::string EncodeOne(uint32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | c >> 6);
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | c >> 12);
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | c >> 18);
        s += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// Every byte is one character of its own, and the way back gives the byte.
void CheckTable() {
    std::vector<uint32_t> seen;
    for (int b = 0; b < 256; ++b) {
        const uint32_t c = pm::cp850_to_unicode(static_cast<uint8_t>(b));
        FUZZ_CHECK(c <= 0xFFFF && !(c >= 0xD800 && c <= 0xDFFF), "a byte is a character");
        FUZZ_CHECK(pm::unicode_to_cp850(c) == b, "a byte's character gives the byte back");
        for (uint32_t other : seen) FUZZ_CHECK(other != c, "no two bytes share a character");
        seen.push_back(c);
        const uint8_t folded = pm::cp850_fold(static_cast<uint8_t>(b));
        FUZZ_CHECK(pm::cp850_fold(folded) == folded, "folding twice is folding once");
        if (b < 0x80)
            FUZZ_CHECK(folded == (b >= 'A' && b <= 'Z' ? b + 32 : b), "ASCII folds A-Z alone");
    }
}

// The text as code page 850 bytes.
void CheckFromCodePage(const std::string& text, size_t room) {
    std::string expected;
    std::vector<size_t> boundaries{0};  // where each character's UTF-8 ends
    for (char ch : text) {
        expected += EncodeOne(pm::cp850_to_unicode(static_cast<uint8_t>(ch)));
        boundaries.push_back(expected.size());
    }
    const std::string utf8 = pm::cp850_to_utf8(text);
    FUZZ_CHECK(utf8 == expected, "each byte becomes the UTF-8 of its character");
    FUZZ_CHECK(pm::utf8_to_cp850(utf8) == text, "code page 850 comes back from its UTF-8");

    char* out = room ? new char[room] : nullptr;
    if (out) std::memset(out, 0x7F, room);
    const size_t total = pm::cp850_to_utf8(text.data(), text.size(), out, room);
    FUZZ_CHECK(total == expected.size(), "the buffer form reports the whole length");
    if (out) {
        size_t fits = 0;  // the longest run of whole characters that leaves room for the NUL
        for (size_t end : boundaries)
            if (end < room) fits = end;
        FUZZ_CHECK(std::memcmp(out, expected.data(), fits) == 0 && out[fits] == 0,
                   "the buffer holds the whole characters that fit, terminated");
    }
    delete[] out;
}

// Unicode's canonical singletons that land on a character of the code page or on an accent:
// the composed form (NFC) replaces them whatever surrounds them.
uint32_t Composed(uint32_t code) {
    static const uint32_t kSingletons[][2] = {
        {0x0340, 0x0300}, {0x0341, 0x0301}, {0x037E, 0x003B}, {0x0387, 0x00B7},
        {0x1FEF, 0x0060}, {0x1FFD, 0x00B4}, {0x212A, 0x004B}, {0x212B, 0x00C5},
    };
    for (const auto& s : kSingletons)
        if (s[0] == code) return s[1];
    return code;
}

bool IsCombiningAccent(uint32_t code) { return code >= 0x0300 && code <= 0x036F; }

// Every character of the code page becomes its byte, and every other piece substitutes.
void CheckMapping(const std::string& text, const std::string& cp) {
    size_t at = 0;
    bool replaced = false;   // a singleton stood for another character
    bool wellFormed = true;
    size_t most = 0, least = 0;  // the substitutes the pieces since the last exact byte allow
    auto closeRun = [&]() {
        size_t run = 0;
        while (at < cp.size() && static_cast<uint8_t>(cp[at]) == pm::kCp850Substitute) ++run, ++at;
        FUZZ_CHECK_SEEN(run >= least && run <= most, "bytes that are not UTF-8 become substitutes",
                        FuzzShow(text).c_str());
        least = most = 0;
    };
    for (const Piece& piece : Pieces(text)) {
        replaced = replaced || (piece.wellFormed && Composed(piece.code) != piece.code);
        const int byte = piece.wellFormed ? pm::unicode_to_cp850(Composed(piece.code)) : -1;
        if (byte >= 0 && byte != pm::kCp850Substitute) {
            closeRun();
            FUZZ_CHECK_SEEN(at < cp.size() && static_cast<uint8_t>(cp[at]) == byte,
                            "a character of the code page becomes its byte", FuzzShow(text).c_str());
            ++at;
            continue;
        }
        wellFormed = wellFormed && piece.wellFormed;
        least += 1;
        most += piece.wellFormed ? 1 : piece.bytes;
    }
    closeRun();
    FUZZ_CHECK(at == cp.size(), "nothing is added behind the text");
    if (wellFormed && cp.find(static_cast<char>(pm::kCp850Substitute)) == std::string::npos)
        FUZZ_CHECK(replaced || pm::cp850_to_utf8(cp) == text,
                   "UTF-8 of the code page's characters comes back");
}

void CheckBufferForm(const std::string& text, size_t room) {
    const std::string upToNul = text.substr(0, text.find('\0'));
    const std::string whole = pm::utf8_to_cp850(upToNul);
    char* out = room ? new char[room] : nullptr;
    const size_t total = pm::utf8_to_cp850(upToNul.c_str(), out, room);
    FUZZ_CHECK(total == whole.size(), "the buffer form reports the whole length");
    if (out) {
        const size_t kept = total < room ? total : room - 1;
        FUZZ_CHECK(std::memcmp(out, whole.data(), kept) == 0 && out[kept] == 0,
                   "the buffer holds what fits of the string form, terminated");
    }
    delete[] out;
}

// The text as UTF-8 (the buffer form ends it at its first NUL). A text holding a combining
// accent may compose it with the letter before; such texts are held only to the buffer
// properties here (the unit tests check composition itself).
void CheckFromUtf8(const std::string& text, size_t room) {
    const std::string cp = pm::utf8_to_cp850(text);
    bool composes = false;
    for (const Piece& piece : Pieces(text))
        composes = composes || (piece.wellFormed && IsCombiningAccent(Composed(piece.code)));
    if (!composes) CheckMapping(text, cp);
    CheckBufferForm(text, room);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CheckTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider in(bytes, size);
    const size_t room = in.ConsumeIntegralInRange<size_t>(0, 3 * size + 2);
    const std::string text = in.ConsumeRemainingBytesAsString();
    CheckFromCodePage(text, room);
    CheckFromUtf8(text, room);
    return 0;
}
