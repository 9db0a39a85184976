// Bounded text helpers: the one way fixed NUL-terminated buffers are filled.
#pragma once
#include <cstddef>
#include <cstdint>

namespace pm {

// Copies at most size-1 bytes of src into dst and always terminates it (when size > 0).
// Returns the length of the text now in dst.
size_t copy_text(char* dst, size_t size, const char* src);

// Appends src to the text already in dst, never writing past dst[size-1]; dst stays terminated.
// Returns the length of the text now in dst.
size_t append_text(char* dst, size_t size, const char* src);

// Appends at most max_chars characters of src (and never past the buffer).
size_t append_text_n(char* dst, size_t size, const char* src, size_t max_chars);

// Appends the decimal text of value.
size_t append_number(char* dst, size_t size, int64_t value);

// Length of a NUL-terminated text, but never more than max (the buffer's size).
size_t text_length(const char* s, size_t max);

template <size_t N>
size_t copy_text(char (&dst)[N], const char* src) { return copy_text(dst, N, src); }
template <size_t N>
size_t append_text(char (&dst)[N], const char* src) { return append_text(dst, N, src); }

}  // namespace pm
