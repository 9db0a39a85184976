/*
 * Fills fixed character buffers without running past their end. Copying empties the buffer and
 * appends, numbers are turned into text and appended, and both end in append_text_n, which keeps
 * the terminator.
 */
#include "platform/base/text.h"

#include <cstring>

namespace pm {

size_t text_length(const char* s, size_t max) {
    const void* end = std::memchr(s, 0, max);
    return end ? static_cast<size_t>(static_cast<const char*>(end) - s) : max;
}

size_t append_text_n(char* dst, size_t size, const char* src, size_t max_chars) {
    if (size == 0) return 0;
    size_t len = text_length(dst, size);
    if (len >= size) {  // an unterminated buffer is cut to fit rather than overrun
        dst[size - 1] = 0;
        return size - 1;
    }
    while (*src && max_chars > 0 && len + 1 < size) {
        dst[len++] = *src++;
        --max_chars;
    }
    dst[len] = 0;
    return len;
}

size_t append_text(char* dst, size_t size, const char* src) {
    // The largest size_t leaves the buffer as the only limit.
    return append_text_n(dst, size, src, static_cast<size_t>(-1));
}

size_t copy_text(char* dst, size_t size, const char* src) {
    if (size == 0) return 0;
    dst[0] = 0;
    return append_text(dst, size, src);
}

size_t append_number(char* dst, size_t size, int64_t value) {
    char digits[24];
    int n = 0;
    // Negating as unsigned also covers the lowest int64_t, whose magnitude has no int64_t value.
    uint64_t v = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        // Digits come out lowest first, 120 as 0, 2, 1, and are reversed below.
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    char text[26];
    int k = 0;
    if (value < 0) text[k++] = '-';
    while (n > 0) text[k++] = digits[--n];
    text[k] = 0;
    return append_text(dst, size, text);
}

}  // namespace pm
