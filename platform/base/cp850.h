// Code page 850, the character set of every text the program holds, and its conversion to and
// from Unicode and UTF-8 (the host's file names, the window-tree dump, the fonts' glyph lookup).
//
// Bytes 0-31 and 127 are the control characters themselves (so a host name holding a control
// character survives the round trip); the pictures the PC showed for them (a smiling face for 1,
// a house for 127, ...) are what cp850_glyph gives, for drawing.
//
// A Unicode character that code page 850 lacks, and every byte of malformed UTF-8, becomes the
// one substitute byte 0xA8 (an inverted question mark). It is not '?' on purpose: '?' is a
// wildcard of the directory search and of the Open dialog, so a name shown with a substitute can
// still be picked, typed back and opened.
//
// UTF-8 is read in its composed form (NFC) as far as the code page goes: a letter followed by a
// combining accent (a decomposed "é") is the accented letter when the code page has it, and the
// few characters that composing replaces on their own (the Angstrom sign, the Kelvin sign, ...)
// are the characters that replace them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pm {

inline constexpr uint8_t kCp850Substitute = 0xA8;

// The Unicode character of a byte. Every byte has one, and no two bytes share one.
uint32_t cp850_to_unicode(uint8_t byte);
// The character to draw for a byte: as cp850_to_unicode, except 1-31 and 127, which show their
// traditional pictures, and 0, which has none (U+0000).
uint32_t cp850_glyph(uint8_t byte);
// The byte of a Unicode character, or -1 when the code page lacks it.
int unicode_to_cp850(uint32_t code);
// The byte folded to lower case (A-Z and the accented capitals), for comparing without regard
// to case; every other byte is returned as it is.
uint8_t cp850_fold(uint8_t byte);

// Both conversions write as much as fits into out (whole characters only) and always terminate
// it when size > 0. They return the length the whole conversion has, without the NUL, so a result
// of size or more means that the output was cut.
size_t cp850_to_utf8(const char* in, size_t len, char* out, size_t size);
size_t utf8_to_cp850(const char* in, char* out, size_t size);

std::string cp850_to_utf8(std::string_view text);
std::string utf8_to_cp850(std::string_view text);

}  // namespace pm
