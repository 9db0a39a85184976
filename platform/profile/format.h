// The profile's text form; not for the program.
//
//   ; a comment (also '#'), and blank lines, are kept as they are
//   [PM_ControlPanel]
//   LogoDisplayTime=2000
//   [Pagrel]
//   Options=hex:0800010000000000...
//
// A value is the rest of its line after the first '=', without the blanks (spaces and tabs) around
// it. One that begins with "hex:" holds two hex digits (either case) per byte; any other value is
// its bytes as written. Written values take the plain form when every byte is printable ASCII and
// the text neither begins with "hex:" nor begins or ends with a space; every other value is
// written in hex, so any bytes survive. Application names and keys are printable ASCII without
// '=', '[' or ']', neither beginning nor ending with a space and not beginning with ';' or '#'.
//
// The file is meant to be edited by hand, so reading also accepts a UTF-8 byte-order mark before
// the first line, blanks around names, '=' and section headers, and DOS line ends. A write puts
// the one line it changes in the form above and leaves every other byte as it was: the lines it
// cannot read (no '=', a bad name, bad hex digits), the line ends, a last line without one. The
// changed line keeps its own line end; a new line ends as the file's first line does (DOS or
// not), and a last line without a line end gets one only when a new line comes after it. Keys
// after a section header that cannot be read belong to no application. When a key is given
// twice, the later one counts, and a write replaces that one.
#pragma once
#include <string>
#include <string_view>

namespace pm::profile {

bool valid_name(std::string_view name);
std::string encode_value(std::string_view bytes);
// False when the text is not a value; bytes may be null to check only.
bool decode_value(std::string_view text, std::string* bytes);

// The value of app/key in the text; false when it holds none. One pass over the text, without
// copying it.
bool find_value(std::string_view text, std::string_view app, std::string_view key,
                std::string* value);
// The text with app/key set to value; everything else stays as it was.
std::string set_value(std::string_view text, std::string_view app, std::string_view key,
                      std::string_view value);

}  // namespace pm::profile
