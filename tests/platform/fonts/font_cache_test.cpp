// The font list kept between runs: read back as it was written, and never once anything it was
// made from has changed or the file is not whole. Made of stand-in files, so no host fonts
// are needed (the host's own list is checked in font_host_test.cpp).
#include "platform/fonts/font_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/text.h"
#include "tests/support/platform/font_metrics.h"
#include "tests/support/platform/temp_dir.h"

namespace pm {
namespace {

// Sets an environment variable for the life of the object.
class ScopedVariable {
  public:
    // The name is kept as a bare pointer, so it has to outlive the object; the callers here pass
    // string literals. A null value unsets the variable for the lifetime instead of setting it.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        // The old value is copied before the environment changes, because the pointer from getenv
        // may stop being valid after a setenv or unsetenv of the same name.
        if (had_) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // A variable that was absent before is removed again, not left empty. Objects on the same name
    // may nest, since they are destroyed in reverse order and each puts back what it found.
    ~ScopedVariable() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

PublicFont stand_in(const std::string& file, FontKind kind, int face, uint16_t size) {
    PublicFont f;
    f.kind = kind;
    f.face = face;
    f.files[0] = file;
    FontMetrics& m = f.metrics;
    copy_text(m.family_name, "Stand In Family");
    copy_text(m.face_name, kFaces[face].name);
    m.max_ascender = 11 + size;
    m.max_descender = -3;  // any value survives, whatever its sign
    m.lowercase_ascent = 7;
    m.internal_leading = 2;
    m.external_leading = 1;
    m.ave_char_width = 6;
    m.max_char_inc = 12;
    m.em_inc = 9;
    m.em_height = 14;
    m.max_baseline_ext = 2147483647;
    m.x_device_res = 100;
    m.y_device_res = 75;
    m.nominal_point_size = size;
    m.definition_flags = kind == FontKind::Outline ? kFontDefOutline : 0;
    std::shared_ptr<int32_t[]> widths(new int32_t[256]);
    for (int i = 0; i < 256; ++i) widths[i] = (i * 7 + size) % 256;
    f.plain_widths = std::move(widths);
    return f;
}

bool same_widths(const PublicFont& a, const PublicFont& b) {
    if (!a.plain_widths || !b.plain_widths) return !a.plain_widths && !b.plain_widths;
    return std::equal(a.plain_widths.get(), a.plain_widths.get() + 256, b.plain_widths.get());
}

bool same_record(const PublicFont& a, const PublicFont& b) {
    bool files = true;
    for (int v = 0; v < kVariantCount; ++v) files = files && a.files[v] == b.files[v];
    return files && same_widths(a, b) && a.kind == b.kind && a.face == b.face &&
           a.substitute == b.substitute && SameMetricsButMatch(a.metrics, b.metrics);
}

class FontCache : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("fonts/a.pcf.gz", "strike a");
        dir.write("fonts/a-bold.pcf.gz", "strike a bold");
        dir.write("fonts/b.ttf", "outline b");
        dir.write("fonts/more/c.pcf.gz", "strike c");
        dir.write("conf/fonts.conf", "<fontconfig/>");
        dir.make_dir("home");
        fonts.clear();
        fonts.push_back(stand_in(dir.at("fonts/a.pcf.gz"), FontKind::Bitmap, 1, 100));
        fonts.back().files[kVariantBold] = dir.at("fonts/a-bold.pcf.gz");
        fonts.push_back(stand_in(dir.at("fonts/b.ttf"), FontKind::Rendered, 3, 240));
        fonts.push_back(stand_in(dir.at("fonts/b.ttf"), FontKind::Outline, 3, 120));
        fonts.back().substitute = true;
        fonts.push_back(stand_in(dir.at("fonts/more/c.pcf.gz"), FontKind::Bitmap, 2, 80));
        dir.make_dir("fc-cache");
        watched = {dir.at("conf/fonts.conf"), dir.at("fonts"), dir.at("fonts/more"),
                   dir.at("fc-cache")};
        path = dir.at("cache/pagrel/fonts");
    }
    void write() { write_font_cache(path, sources, fonts, watched); }
    bool read(std::vector<PublicFont>* out) { return read_font_cache(path, sources, out); }
    bool still_read() {
        std::vector<PublicFont> out;
        return read(&out);
    }

    pmtest::TempDir dir;
    // Declared after dir because it takes its value from it, and so restored before dir is
    // destroyed. The user's configuration is then looked for in the temporary home and not in the
    // real one.
    ScopedVariable home{"HOME", dir.at("home").c_str()};
    ScopedVariable config{"XDG_CONFIG_HOME", nullptr};
    FontSources sources;
    std::vector<PublicFont> fonts;
    std::vector<std::string> watched;
    std::string path;
};

TEST_F(FontCache, ListReadsBackAsItWasWritten) {
    write();
    std::vector<PublicFont> back;
    ASSERT_TRUE(read(&back));
    ASSERT_EQ(back.size(), fonts.size());
    for (size_t i = 0; i < fonts.size(); ++i) EXPECT_TRUE(same_record(back[i], fonts[i])) << i;
    // Nothing but the file itself is left behind in its directory.
    EXPECT_FALSE(pmtest::host_file_exists(path + ".new" + std::to_string(getpid())));
}

TEST_F(FontCache, WidthsBeyondTwoDigitsAreLeftToTheFile) {
    std::shared_ptr<int32_t[]> wide(new int32_t[256]());
    wide[77] = 256;
    fonts[0].plain_widths = wide;
    fonts[1].plain_widths = nullptr;
    write();
    std::vector<PublicFont> back;
    ASSERT_TRUE(read(&back));
    ASSERT_EQ(back.size(), fonts.size());
    EXPECT_FALSE(back[0].plain_widths);  // realised from its file
    EXPECT_FALSE(back[1].plain_widths);
    EXPECT_TRUE(same_widths(back[2], fonts[2]));
}

TEST_F(FontCache, WhereItIsKept) {
    {
        // The inner block ends before the next variable is set, so the fallback below starts from
        // the environment as the fixture left it.
        ScopedVariable cache("XDG_CACHE_HOME", "/var/cache/someone");
        EXPECT_EQ(font_cache_path(), "/var/cache/someone/pagrel/fonts");
    }
    // A relative cache directory is passed over and the home directory is used instead.
    ScopedVariable relative("XDG_CACHE_HOME", "not/absolute");
    EXPECT_EQ(font_cache_path(), dir.at("home") + "/.cache/pagrel/fonts");
    // Hides the fixture's temporary home while the relative XDG_CACHE_HOME is still in force, so
    // neither place is left and the path comes back empty.
    ScopedVariable no_home("HOME", nullptr);
    EXPECT_EQ(font_cache_path(), "");
    std::vector<PublicFont> out;
    EXPECT_FALSE(read_font_cache("", sources, &out));
}

// Each change is made after a good write; each must make the list be measured again.
TEST_F(FontCache, AnyChangeToWhatItCameFromIsNoticed) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    auto later = [](const std::string& file) {
        struct stat st {};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        timespec times[2] = {st.st_atim, st.st_mtim};
        times[1].tv_sec += 7;
        ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    };
    // A file's times move on with the system's clock tick, which may be coarser than the time
    // the list took to write: a change in place is made a tick later, as any real one is.
    auto next_tick = [] { usleep(20000); };
    // Writes the file again where it is, the same size, and gives it back its times, as a copy
    // that keeps them does: only the change time tells.
    auto rewrite_keeping_times = [&](const std::string& file, const std::string& content) {
        next_tick();
        struct stat st {};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        ASSERT_EQ(static_cast<size_t>(st.st_size), content.size());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        timespec times[2] = {st.st_atim, st.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
        struct stat now {};
        ASSERT_EQ(stat(file.c_str(), &now), 0);
        ASSERT_EQ(now.st_ino, st.st_ino);
    };
    // The list's own stamp of the program, as if the program had been built again since.
    auto program_rebuilt = [&] {
        std::string text = pmtest::read_host_file(path);
        size_t program = text.find("\nprogram ");
        size_t stamp = text.find("\nstamp 1 ", program);
        ASSERT_NE(stamp, std::string::npos);
        size_t times = text.find(' ', text.find(' ', stamp + 10) + 1);  // after inode and size
        text.insert(times + 1, "1");
        dir.write("cache/pagrel/fonts", text, 0600);
    };
    const Case cases[] = {
        {"other sources", [&] { sources.outline_fonts = false; }},
        {"a font file newer", [&] { later(dir.at("fonts/a.pcf.gz")); }},
        {"a variant file grown", [&] { dir.write("fonts/a-bold.pcf.gz", "more"); }},
        {"a font file gone", [&] { unlink(dir.at("fonts/b.ttf").c_str()); }},
        {"a configuration file newer", [&] { later(dir.at("conf/fonts.conf")); }},
        {"a font directory with a new file", [&] { dir.write("fonts/c.ttf", "c"); }},
        {"a font file rewritten in place, the same size",
         [&] {
             next_tick();
             std::ofstream(dir.at("fonts/a.pcf.gz"), std::ios::binary | std::ios::trunc)
                 << "strike A";
         }},
        {"a measured file rewritten in place with its times kept",
         [&] { rewrite_keeping_times(dir.at("fonts/b.ttf"), "outline B"); }},
        {"a variant file renamed",
         [&] {
             rename(dir.at("fonts/a-bold.pcf.gz").c_str(), dir.at("fonts/a-bold.pcf").c_str());
         }},
        {"fontconfig's cache rebuilt", [&] { dir.write("fc-cache/0123-le64.cache-8", "cache"); }},
        {"a font directory removed",
         [&] {
             unlink(dir.at("fonts/more/c.pcf.gz").c_str());
             rmdir(dir.at("fonts/more").c_str());
         }},
        {"a font file renamed over another",
         [&] {
             dir.write("fonts/new.ttf", "outline B");
             rename(dir.at("fonts/new.ttf").c_str(), dir.at("fonts/b.ttf").c_str());
         }},
        {"the configuration rewritten in place with its times kept",
         [&] { rewrite_keeping_times(dir.at("conf/fonts.conf"), "<fontconfig >"); }},
        {"the program built again", program_rebuilt},
        {"a user configuration appears",
         [&] { dir.write("home/.config/fontconfig/fonts.conf", "<fontconfig/>"); }},
        {"the user's old font directory appears", [&] { dir.make_dir("home/.fonts"); }},
        {"fontconfig's file named", [&] { setenv("FONTCONFIG_FILE", "/x.conf", 1); }},
        {"another data home", [&] { setenv("XDG_DATA_HOME", "/data", 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ScopedVariable file("FONTCONFIG_FILE", nullptr);
        ScopedVariable data("XDG_DATA_HOME", nullptr);
        write();
        ASSERT_TRUE(still_read());
        c.change();
        std::vector<PublicFont> out;
        EXPECT_FALSE(read(&out));
        EXPECT_TRUE(out.empty());
        sources = FontSources{};
    }
}

// The list holds nothing read from a bold or italic file (its strike is read when the font is
// realised, and fontconfig's account of it changes with fontconfig's cache): rewriting one in
// place leaves the list as it is, and costs a start no look at it.
TEST_F(FontCache, AVariantFileRewrittenInPlaceKeepsTheList) {
    write();
    const std::string variant = dir.at("fonts/a-bold.pcf.gz");
    const std::string text = pmtest::read_host_file(path);
    EXPECT_NE(text.find("\nfile 1 " + variant + "\n"), std::string::npos);
    EXPECT_EQ(text.find(" " + variant + "\n"), text.find("\nfile 1 " + variant) + 7);  // no stamp
    usleep(20000);
    std::ofstream(variant, std::ios::binary | std::ios::trunc) << "strike B bold";
    std::vector<PublicFont> back;
    ASSERT_TRUE(read(&back));
    EXPECT_EQ(back[0].files[kVariantBold], variant);
}

// The text without the line that starts after the line break of start.
std::string without_line(const std::string& text, const std::string& start) {
    const size_t at = text.find(start);
    if (at == std::string::npos) return text;
    return text.substr(0, at) + text.substr(text.find('\n', at + 1));
}

TEST_F(FontCache, AFileNotWholeOrNotWellFormedIsNotUsed) {
    write();
    const std::string good = pmtest::read_host_file(path);
    ASSERT_NE(good.find("\nend\n"), std::string::npos);
    auto with = [&](const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return still_read();
    };
    ASSERT_TRUE(with(good));
    const size_t font_line = good.find("\nfont ") + 1;
    const size_t widths = good.find("\nwidths ") + 8;  // the first digit
    std::string bad_digit = good, short_widths = good, twice = good;
    bad_digit[widths + 3] = 'g';
    short_widths.erase(widths, 2);
    twice.insert(good.find('\n', widths) + 1, good.substr(widths - 7, 520));
    const std::string cases[] = {
        good.substr(0, good.size() - 4),                       // cut before "end"
        good.substr(0, good.size() - 1),                       // "end" without its line end
        good + "font 1 1 0\n",                                 // after the end
        "pagrel font cache 0" + good.substr(good.find('\n')),  // another format
        good.substr(0, font_line) + "font 9" + good.substr(font_line + 6),    // no such kind
        good.substr(0, font_line) + "font 1 4" + good.substr(font_line + 8),  // no such face
        good.substr(0, font_line) + "mystery\n" + good.substr(font_line),     // unknown line
        good.substr(0, font_line) + "family early\n" + good.substr(font_line),
        bad_digit,     // widths: not a hexadecimal digit
        short_widths,  // one width fewer
        twice,         // a font's widths twice
        "",
        without_line(good, "\nsources "),  // for which sources it was made: not said
        without_line(good, "\nprogram "),  // which program made it: not said
    };
    for (const std::string& text : cases) EXPECT_FALSE(with(text)) << text.substr(0, 40);
    // A metric out of its field's range.
    std::string wide = good;
    size_t res = wide.find(" 100 75 ");
    ASSERT_NE(res, std::string::npos);
    wide.replace(res, 8, " 65536 75 ");
    EXPECT_FALSE(with(wide));
    // Not a regular file.
    unlink(path.c_str());
    mkdir(path.c_str(), 0700);
    EXPECT_FALSE(still_read());
}

TEST_F(FontCache, NothingIsWrittenForAnEmptyListOrWithoutAPlace) {
    write_font_cache(path, sources, {}, watched);
    EXPECT_FALSE(pmtest::host_file_exists(path));
    write_font_cache("", sources, fonts, watched);  // no home: nothing, and no harm
    // A directory in the way: the write fails quietly.
    dir.write("blocked", "a file where the directory would be");
    // A regular file stands where a parent directory is needed, so the directories below it cannot
    // be made.
    write_font_cache(dir.at("blocked/pagrel/fonts"), sources, fonts, watched);
    EXPECT_FALSE(pmtest::host_file_exists(dir.at("blocked/pagrel/fonts")));
}

// A name that the list's lines cannot hold as they are would read back as another list, or not
// at all: nothing is written then, and the next start measures again.
TEST_F(FontCache, AListThatWouldNotReadBackIsNotWritten) {
    const std::string nul(1, '\0');
    const struct {
        const char* what;
        std::function<void()> apply;
    } cases[] = {
        {"a family name with a line break",
         [&] { copy_text(fonts[1].metrics.family_name, "Two\nfont 1 0 0"); }},
        {"a variant file with a line break",
         [&] { fonts[0].files[kVariantItalic] = dir.at("fonts/a\nb"); }},
        {"a measured font file with a NUL", [&] { fonts[2].files[0] += nul + "x"; }},
        {"a watched place with a NUL", [&] { watched.push_back(dir.at("conf") + nul + "x"); }},
        {"a watched place longer than a path", [&] { watched.push_back(std::string(4100, 'x')); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        unlink(path.c_str());
        c.apply();
        write();
        EXPECT_FALSE(pmtest::host_file_exists(path));
    }
    SetUp();
    write();
    EXPECT_TRUE(still_read());
}

// A list larger than the file is read back at (some 760 bytes a font here) is not written.
TEST_F(FontCache, AListTooLargeToReadBackIsNotWritten) {
    const PublicFont one = fonts[0];
    fonts.assign(2000, one);
    write();
    EXPECT_FALSE(pmtest::host_file_exists(path));
    fonts.resize(1000);
    write();
    EXPECT_TRUE(still_read());
}

}  // namespace
}  // namespace pm
