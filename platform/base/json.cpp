/*
 * Writes a code page 850 text as a quoted JSON string, converting it to UTF-8 first and then
 * escaping that byte by byte.
 */
#include "platform/base/json.h"

#include "platform/base/cp850.h"

namespace pm {

namespace {

void append_json_utf8(std::string& out, std::string_view utf8) {
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    for (char ch : utf8) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                // These codes all lie below 0x80, so two hex digits after the zeros are enough:
                // byte 0x1B becomes 001b.
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

}  // namespace

void append_json_text(std::string& out, std::string_view cp850) {
    append_json_utf8(out, cp850_to_utf8(cp850));
}

}  // namespace pm
