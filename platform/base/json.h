// Texts as JSON strings, for the window-tree dump and the dump hooks of the window classes.
#pragma once
#include <string>
#include <string_view>

namespace pm {

// Appends a code page 850 text as a JSON string: quoted, UTF-8, with quotes, backslashes and
// control characters escaped.
void append_json_text(std::string& out, std::string_view cp850);

}  // namespace pm
