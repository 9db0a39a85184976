// The profile's text form, without a file.
#include "platform/profile/format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;
using pm::profile::find_value;
using pm::profile::set_value;

// Works on the profile's text purely as strings. encode_value and decode_value turn a value's
// bytes into the text after the equals sign and back, find_value looks a key up in a section, and
// set_value returns the whole text with that one key changed. Values that would not survive as
// plain text are written as hex digits behind "hex:". Every write in the tables is read back
// through find_value, so the writer and the reader must agree on which of several lines counts.
TEST(ProfileFormat, ValuesKeepEveryByte) {
    struct Case {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"2000", "2000"},
        {"hello world", "hello world"},
        {"", ""},
        {std::string("\x08\x00\x01\x00", 4), "hex:08000100"},
        {"caf\x82", "hex:63616682"},
        {"hex:abc", "hex:6865783A616263"},  // would read as hex otherwise
        {" padded", "hex:20706164646564"},  // an editor could lose outer blanks
        {"tail ", "hex:7461696C20"},
        {"a=b;c", "a=b;c"},
    };
    // Both directions are checked against the same row, so an encoder and a decoder that share one
    // mistake do not pass merely by undoing each other.
    for (const Case& c : cases) {
        EXPECT_EQ(pm::profile::encode_value(c.bytes), c.text);
        std::string back;
        ASSERT_TRUE(pm::profile::decode_value(c.text, &back)) << c.text;
        EXPECT_EQ(back, c.bytes) << c.text;
    }
    std::string all;
    // The string holds each byte from 0 to 255 once, the zero byte first, so code that stops at a
    // terminator would lose all of it.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::string back;
    ASSERT_TRUE(pm::profile::decode_value(pm::profile::encode_value(all), &back));
    EXPECT_EQ(back, all);
    // Hex digits must come in pairs, so one digit or three are refused, and G is not a digit.
    for (const char* bad : {"hex:0", "hex:0G", "hex:0A1"})
        EXPECT_FALSE(pm::profile::decode_value(bad, &back)) << bad;
    ASSERT_TRUE(pm::profile::decode_value("hex:0a1B", &back));  // either case
    EXPECT_EQ(back, "\x0A\x1B");
}

TEST(ProfileFormat, Names) {
    for (const char* good : {"Pagrel", "PM_ControlPanel", "Options", "Two words", "a.b-c"})
        EXPECT_TRUE(pm::profile::valid_name(good)) << good;
    // Such names would not come back as written: "a=b" would split at its first equals sign, ";c"
    // would be a comment, "[x" would look like a header, and outer blanks are trimmed on reading.
    for (const char* bad :
         {"", " lead", "trail ", "a=b", "[x", "x]", ";c", "#c", "tab\t", "caf\x82", "line\n"})
        EXPECT_FALSE(pm::profile::valid_name(bad)) << bad;
}

TEST(ProfileFormat, ReadingIsForgiving) {
    // Two rules meet in these rows. The last readable line for a key wins, even across repeated
    // sections, so 1 then 2 gives 2. A line with bad hex does not count at all, so "good" followed
    // by "hex:zz" still gives "good".
    struct Case {
        std::string text;
        const char* app;
        const char* key;
        const char* value;  // nullptr: not found
    } cases[] = {
        {"[A]\nk=v\n", "A", "k", "v"},
        {"[A]\nk=v", "A", "k", "v"},                   // no final line end
        {"[A]\r\nk=v\r\n", "A", "k", "v"},             // DOS line ends
        {"  [ A ]  \n  k = v w\n", "A", "k", "v w"},  // blanks around names and '='
        {"[A]\nk=1\nk=2\n", "A", "k", "2"},            // the later one counts
        {"[A]\nk=1\n[B]\nk=3\n[A]\nk=2\n", "A", "k", "2"},
        {"[A]\nk=1\n[B]\nk=3\n", "B", "k", "3"},
        {"[A]\nk=hex:4\nj=x\n", "A", "k", nullptr},  // bad hex: the line is passed over
        {"[A]\nk=good\nk=hex:zz\n", "A", "k", "good"},
        {"k=v\n[A]\n", "A", "k", nullptr},  // before any section
        {"[A\nk=v\n", "A", "k", nullptr},   // a broken header ends the section
        {"[A]\n[B\nk=v\n", "A", "k", nullptr},
        {"[A]\n; k=v\n# k=v\n", "A", "k", nullptr},
        {"[A]\nkv\n=v\n", "A", "k", nullptr},
        {"[A]\nK=v\n", "A", "k", nullptr},  // names are exact
        {"[a]\nk=v\n", "A", "k", nullptr},
        {"\x00\xFF[A]\n\x01\x02=\x03\n[A]\nk=v\n\xFE"s, "A", "k", "v"},  // binary garbage
        {"[A]\nOpt", "A", "Opt", nullptr},                               // cut short
        {"", "A", "k", nullptr},
    };
    for (const Case& c : cases) {
        std::string value;
        bool found = find_value(c.text, c.app, c.key, &value);
        EXPECT_EQ(found, c.value != nullptr) << c.text;
        // value is null in the rows that expect nothing, and a string must not be compared with a
        // null pointer, so both conditions are needed.
        if (found && c.value) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// What an editor or a hand leaves in the file: a byte-order mark, blanks and tabs around names,
// '=' and headers, DOS line ends.
TEST(ProfileFormat, HandEditedLinesAreRead) {
    // hex:4142 decodes to "AB", which shows that blanks were trimmed before the prefix was looked
    // for. With a blank left in front, the value would come back as the text itself.
    struct Case {
        const char* what;
        std::string text;
        const char* value;
    } cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF[A]\nk=hex:4142\n", "AB"},
        {"mark before a comment", "\xEF\xBB\xBF; mine\n[A]\nk=v\n", "v"},
        {"blanks around '='", "[A]\nk = hex:4142\n", "AB"},
        {"tabs around '='", "[A]\nk\t=\thex:4142\t\n", "AB"},
        {"blank after hex:", "[A]\nk=hex: 4142\n", "AB"},
        {"blanks around a text value", "[A]\nk =  two words  \n", "two words"},
        {"header with trailing blanks", "[A]   \nk=v\n", "v"},
        {"header with a trailing tab", "[A]\t\nk=v\n", "v"},
        {"header with leading blanks", "   [A]\nk=v\n", "v"},
        {"blanks inside the brackets", "[ A\t]\nk=v\n", "v"},
        {"everything at once", "\xEF\xBB\xBF  [A]  \r\n  k  =  hex:4142  \r\n", "AB"},
    };
    for (const Case& c : cases) {
        std::string value;
        EXPECT_TRUE(find_value(c.text, "A", "k", &value)) << c.what;
        EXPECT_EQ(value, c.value) << c.what;
    }
    std::string value;
    // On a later line the three bytes of the mark are not skipped, so no key named exactly "k" is
    // there.
    EXPECT_FALSE(find_value("[A]\n\xEF\xBB\xBFk=v\n", "A", "k", &value)) << "only at the top";
}

TEST(ProfileFormat, WritingChangesOneLineAndKeepsTheRest) {
    // A readable line for the key is replaced where it stands. Otherwise the new line goes after
    // the section's last line that is not blank, so the blank line before [B] stays a separator. A
    // missing section is added at the end behind a blank line. With two [A] sections the second
    // changes, as that is the one reading takes.
    struct Case {
        std::string before;
        std::string after;  // with A/k set to "new"
    } cases[] = {
        {"", "[A]\nk=new\n"},
        {"; mine\n[B]\nx=1\n", "; mine\n[B]\nx=1\n\n[A]\nk=new\n"},
        {"[A]\nk=old\n[B]\nk=old\n", "[A]\nk=new\n[B]\nk=old\n"},
        {"[A]\nj=1\n\n[B]\nx=1\n", "[A]\nj=1\nk=new\n\n[B]\nx=1\n"},
        {"[A]\n", "[A]\nk=new\n"},
        {"[A]\nk=1\n[A]\nk=2\n", "[A]\nk=1\n[A]\nk=new\n"},  // the one that counted
        {"[A]\ngarbage\x01\nk=hex:q\n", "[A]\ngarbage\x01\nk=hex:q\nk=new\n"},
        {"[A]\nj=1", "[A]\nj=1\nk=new\n"},
        // A hand-edited line is written back in the plain form; every other line stays as typed.
        {"\xEF\xBB\xBF[A]   \nk = old\n; mine\nno equals sign\n",
         "\xEF\xBB\xBF[A]   \nk=new\n; mine\nno equals sign\n"},
        {"\xEF\xBB\xBF; mine\n", "\xEF\xBB\xBF; mine\n\n[A]\nk=new\n"},
        {"[A]\nk = hex:zz\n", "[A]\nk = hex:zz\nk=new\n"},  // unreadable: kept
    };
    for (const Case& c : cases) {
        std::string after = set_value(c.before, "A", "k", "new");
        EXPECT_EQ(after, c.after) << c.before;
        std::string value;
        // Reading back catches a new line put where an older one would still win.
        EXPECT_TRUE(find_value(after, "A", "k", &value));
        EXPECT_EQ(value, "new");
    }
}

// A written line ends as the file's lines do, and every line the write does not change keeps its
// bytes, a missing final line end included.
TEST(ProfileFormat, WritingKeepsTheFilesLineEnds) {
    // A replaced line keeps its own ending, even none at all. An added line takes the file's first
    // line end, or a plain newline if the file has none, so after "; one\r\n" the new key ends in
    // \r\n although its neighbours end in \n.
    struct Case {
        const char* what;
        // For a text cut after a carriage return, "j=v\r" gets just the missing \n. A whole line
        // end there would leave a doubled \r.
        std::string before;
        std::string after;  // with A/k set to "new"
    } cases[] = {
        {"last line without a line end", "[A]\nk=old\n; last", "[A]\nk=new\n; last"},
        {"changed line last, without a line end", "[A]\nk=old", "[A]\nk=new"},
        {"new key before an unended last line", "[A]\nj=1\n[B]\n; last",
         "[A]\nj=1\nk=new\n[B]\n; last"},
        {"new section after an unended last line", "; last", "; last\n\n[A]\nk=new\n"},
        {"DOS: changed line", "[A]\r\nk=old\r\nj=1\r\n", "[A]\r\nk=new\r\nj=1\r\n"},
        {"DOS: changed line last, unended", "[A]\r\nk=old", "[A]\r\nk=new"},
        {"DOS: new key", "[A]\r\nj=1\r\n[B]\r\n", "[A]\r\nj=1\r\nk=new\r\n[B]\r\n"},
        {"DOS: new key after the section's unended last line", "[A]\r\nj=1",
         "[A]\r\nj=1\r\nk=new\r\n"},
        {"DOS: new section", "; mine\r\n", "; mine\r\n\r\n[A]\r\nk=new\r\n"},
        {"DOS: new section after a blank line", "; mine\r\n\r\n", "; mine\r\n\r\n[A]\r\nk=new\r\n"},
        {"DOS: new section after an unended line", "; mine\r\n; last",
         "; mine\r\n; last\r\n\r\n[A]\r\nk=new\r\n"},
        {"the file's first line end counts", "; one\r\n[A]\nj=1\n",
         "; one\r\n[A]\nj=1\nk=new\r\n"},
        {"a last line cut after its carriage return", "[A]\nj=v\r", "[A]\nj=v\r\nk=new\n"},
        {"the same before a new section", "; x\r\n[B]\r\nj=v\r",
         "; x\r\n[B]\r\nj=v\r\n\r\n[A]\r\nk=new\r\n"},
        {"the changed line keeps its own", "; one\n[A]\r\nk=old\r\n", "; one\n[A]\r\nk=new\r\n"},
    };
    for (const Case& c : cases) {
        // The whole text is compared, so a changed byte in an untouched line fails as well.
        std::string after = set_value(c.before, "A", "k", "new");
        EXPECT_EQ(after, c.after) << c.what;
        std::string value;
        EXPECT_TRUE(find_value(after, "A", "k", &value)) << c.what;
        EXPECT_EQ(value, "new") << c.what;
    }
}

}  // namespace
