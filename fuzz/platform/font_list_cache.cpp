// The kept font list. A list the target makes (any kinds, faces, metrics, family names, variant
// files and widths, watched places and environment) is kept unless it holds a test font or a
// text its lines cannot hold, and then reads back equal to what was kept, as the layer holds
// it: the face name from the face table, widths only where two digits hold them. The file cut
// short at any byte, or with bytes added, is refused, and so is one read for other font sources,
// under another value of a variable fontconfig reads, or after a file it names was replaced.
// Any other bytes (the written list with bytes changed, any lines behind its header, or the
// bytes alone) are refused or give fonts the layer can hold: a face of the table and its name,
// names that end inside their fields, a plain file, widths of two digits; and a list read says
// which program made it and for which sources.
//
// Input: from the end, the kind of case and the list's choices; its texts from the front.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/platform/font_metrics.h"
#include "fuzz/support/fuzz_support.h"
#include "platform/base/text.h"
#include "platform/fonts/file_stamp.h"
#include "platform/fonts/font_cache.h"
#include "platform/fonts/layer.h"

namespace {

constexpr const char* kHeader = "pagrel font cache 2\n";

// The places the target's lists name: font files, fontconfig's files and directories, one that
// does not exist. Made once, under a home directory of their own.
struct Places {
    std::string home;
    std::vector<std::string> fonts;    // font files
    std::vector<std::string> watched;  // what fontconfig read, and a place that is absent
};

const Places& places() {
    static const Places p = [] {
        const std::string& dir = FuzzScratchDirectory();
        Places made;
        made.home = dir + "/home";
        for (const char* d : {"/home", "/fonts", "/fonts/more", "/fc-cache", "/conf"})
            mkdir((dir + d).c_str(), 0700);
        made.fonts = {dir + "/fonts/a.pcf.gz", dir + "/fonts/b.ttf", dir + "/fonts/more/c pcf.gz"};
        for (const std::string& f : made.fonts) FuzzWriteFile(f, "a font file: " + f);
        FuzzWriteFile(dir + "/conf/fonts.conf", "<fontconfig/>");
        made.watched = {dir + "/conf/fonts.conf", dir + "/fonts", dir + "/fonts/more",
                        dir + "/fc-cache", dir + "/absent"};
        setenv("HOME", made.home.c_str(), 1);
        for (const char* name : {"FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "XDG_DATA_HOME"})
            unsetenv(name);
        return made;
    }();
    return p;
}

// A place from the pool, or now and then a text of the input's.
std::string Place(FuzzedDataProvider& in, const std::vector<std::string>& pool) {
    const size_t pick = in.ConsumeIntegralInRange<size_t>(0, pool.size() + 1);
    if (pick < pool.size()) return pool[pick];
    return pick == pool.size() ? in.ConsumeRandomLengthString(60) : places().fonts[0] + "/../b.ttf";
}

void SetVariable(const char* name, FuzzedDataProvider& in) {
    if (in.ConsumeBool())
        setenv(name, in.ConsumeRandomLengthString(40).c_str(), 1);
    else
        unsetenv(name);
}

pm::PublicFont MakeFont(FuzzedDataProvider& in) {
    pm::PublicFont f;
    const int kind = in.ConsumeIntegralInRange(0, 15);
    f.kind = static_cast<pm::FontKind>(kind == 0 ? 0 : 1 + kind % 3);
    f.face = in.ConsumeIntegralInRange(0, pm::kFaceCount - 1);
    f.substitute = in.ConsumeBool();
    pm::FontMetrics& m = f.metrics;
    pm::copy_text(m.face_name, pm::kFaces[f.face].name);
    pm::copy_text(m.family_name, in.ConsumeRandomLengthString(40).c_str());
    for (int32_t* v : {&m.max_ascender, &m.max_descender, &m.lowercase_ascent, &m.internal_leading,
                       &m.external_leading, &m.ave_char_width, &m.max_char_inc, &m.em_inc,
                       &m.em_height, &m.max_baseline_ext})
        *v = in.ConsumeIntegral<int32_t>();
    for (uint16_t* v : {&m.x_device_res, &m.y_device_res, &m.nominal_point_size,
                        &m.selection_flags, &m.definition_flags})
        *v = in.ConsumeIntegral<uint16_t>();
    f.files[0] = Place(in, places().fonts);
    for (int v = 1; v < pm::kVariantCount; ++v)
        if (in.ConsumeBool()) f.files[v] = Place(in, places().fonts);
    if (in.ConsumeBool()) {
        std::shared_ptr<int32_t[]> widths(new int32_t[256]);
        const int32_t base = in.ConsumeIntegralInRange(-1, 256);
        const int32_t step = in.ConsumeIntegralInRange(-3, 3);
        for (int c = 0; c < 256; ++c) widths[c] = std::clamp(base + step * (c % 7), -1, 256);
        f.plain_widths = std::move(widths);
    }
    return f;
}

// The font as a list read back holds it.
pm::PublicFont AsRead(const pm::PublicFont& f) {
    pm::PublicFont r = f;
    r.metrics.match = 0;
    const int32_t* w = f.plain_widths.get();
    if (w && !std::all_of(w, w + 256, [](int32_t x) { return x >= 0 && x < 256; }))
        r.plain_widths = nullptr;
    return r;
}

bool SameFont(const pm::PublicFont& a, const pm::PublicFont& b) {
    bool same = a.kind == b.kind && a.face == b.face && a.substitute == b.substitute &&
                SameMetricsButMatch(a.metrics, b.metrics) && a.metrics.match == b.metrics.match;
    for (int v = 0; v < pm::kVariantCount; ++v) same = same && a.files[v] == b.files[v];
    const int32_t *p = a.plain_widths.get(), *q = b.plain_widths.get();
    return same && (p && q ? std::equal(p, p + 256, q) : !p && !q);
}

// What any list read must be for the layer to hold it.
void CheckReadFonts(bool read, const std::vector<pm::PublicFont>& fonts) {
    FUZZ_CHECK(read != fonts.empty(), "a list read has fonts; one refused has none");
    for (const pm::PublicFont& f : fonts) {
        FUZZ_CHECK(f.kind != pm::FontKind::Test, "a list read holds no test font");
        FUZZ_CHECK(f.face >= 0 && f.face < pm::kFaceCount, "a font's face is one of the table");
        FUZZ_CHECK(std::strcmp(f.metrics.face_name, pm::kFaces[f.face].name) == 0,
                   "a font's face name is its face's");
        FUZZ_CHECK(std::memchr(f.metrics.family_name, 0, sizeof f.metrics.family_name),
                   "a family name ends inside its field");
        FUZZ_CHECK(!f.files[0].empty(), "every font read has its plain file");
        const int32_t* w = f.plain_widths.get();
        FUZZ_CHECK(!w || std::all_of(w, w + 256, [](int32_t x) { return x >= 0 && x < 256; }),
                   "widths read are of two digits");
    }
}

// Whether the text has the lines that say a list was made by this program for these sources.
bool NamesItsOrigin(const std::string& text, const pm::FontSources& sources) {
    const std::string program = "\nprogram " + pm::program_path() + "\n";
    const std::string made_for = std::string("\nsources ") + (sources.bitmap_fonts ? "1 " : "0 ") +
                                 (sources.outline_fonts ? "1\n" : "0\n");
    return text.find(program) != std::string::npos && text.find(made_for) != std::string::npos;
}

bool Decode(const std::string& text, const pm::FontSources& sources,
            std::vector<pm::PublicFont>* fonts) {
    return pm::decode_font_cache(reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                                 sources, fonts);
}

// Whether a path's stamp line reads back: one line, a path that stat takes as it is.
bool StampFits(const std::string& path) {
    return !path.empty() && path.size() < 4096 &&
           path.find_first_of(std::string("\n\0", 2)) == std::string::npos;
}

// Whether the writer must keep the list: unless a text its lines hold would not read back.
bool MustKeep(const std::vector<pm::PublicFont>& fonts, const std::vector<std::string>& watched) {
    for (const char* name : {"FONTCONFIG_FILE", "XDG_CONFIG_HOME"}) {
        const char* value = std::getenv(name);
        if (value && std::strchr(value, '\n')) return false;
    }
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/' && !StampFits(std::string(config) + "/fontconfig"))
        return false;
    if (!std::all_of(watched.begin(), watched.end(), StampFits)) return false;
    for (const pm::PublicFont& f : fonts) {
        if (f.kind == pm::FontKind::Test || !StampFits(f.files[0]) ||
            std::strchr(f.metrics.family_name, '\n'))
            return false;
        for (const std::string& file : f.files)
            if (file.find('\n') != std::string::npos) return false;
    }
    return true;
}

bool Refused(const std::string& text, const pm::FontSources& sources) {
    std::vector<pm::PublicFont> fonts;
    return !Decode(text, sources, &fonts) && fonts.empty();
}

// Gives a file another inode, as a package update does; false when it is not one of the pool.
bool ReplaceFile(const std::string& file) {
    if (std::find(places().fonts.begin(), places().fonts.end(), file) == places().fonts.end())
        return false;
    const std::string fresh = file + ".new";
    FUZZ_CHECK(FuzzWriteFile(fresh, FuzzReadFile(file)) &&
                   std::rename(fresh.c_str(), file.c_str()) == 0,
               "the target replaces a font file");
    return true;
}

void CheckWrittenList(FuzzedDataProvider& in, const pm::FontSources& sources) {
    const int change = in.ConsumeIntegralInRange(0, 6);
    const uint32_t at = in.ConsumeIntegral<uint32_t>();
    std::vector<uint8_t> edits;
    for (int i = in.ConsumeIntegralInRange(1, 6); i > 0; --i) {
        edits.push_back(in.ConsumeIntegral<uint8_t>());
        edits.push_back(in.ConsumeIntegral<uint8_t>());
    }
    SetVariable("FONTCONFIG_FILE", in);
    SetVariable("XDG_CONFIG_HOME", in);
    std::vector<std::string> watched;
    for (int i = in.ConsumeIntegralInRange(0, 4); i > 0; --i)
        watched.push_back(Place(in, places().watched));
    std::vector<pm::PublicFont> fonts;
    for (int i = in.ConsumeIntegralInRange(1, 5); i > 0; --i) fonts.push_back(MakeFont(in));

    std::string text;
    const bool kept = pm::encode_font_cache(sources, fonts, watched, &text);
    FUZZ_CHECK(kept == MustKeep(fonts, watched),
               "a list is kept unless a text its lines hold would not read back");
    if (!kept) {
        FUZZ_CHECK(text.empty(), "a list that is not kept writes nothing");
        return;
    }
    std::vector<pm::PublicFont> back;
    pm::FontSources other = sources;
    switch (change) {
        case 0: {
            FUZZ_CHECK_SEEN(Decode(text, sources, &back) && back.size() == fonts.size(),
                            "a kept list reads back", FuzzShow(text).c_str());
            for (size_t i = 0; i < fonts.size(); ++i)
                FUZZ_CHECK(SameFont(back[i], AsRead(fonts[i])), "a kept font reads back as it was");
            return;
        }
        case 1:
            text.resize(at % text.size());
            FUZZ_CHECK(Refused(text, sources), "a list cut short is refused");
            return;
        case 2:
            text.append(edits.begin(), edits.end());
            FUZZ_CHECK(Refused(text, sources), "a list with bytes added is refused");
            return;
        case 3:
            (at & 1 ? other.bitmap_fonts : other.outline_fonts) ^= true;
            FUZZ_CHECK(Refused(text, other), "a list made for other sources is refused");
            return;
        case 4: {
            const char* now = std::getenv("FONTCONFIG_FILE");
            if (now && at & 1)
                unsetenv("FONTCONFIG_FILE");
            else
                setenv("FONTCONFIG_FILE", now ? (std::string(now) + "x").c_str() : "", 1);
            FUZZ_CHECK(Refused(text, sources), "a list made under another environment is refused");
            return;
        }
        case 5:
            if (!ReplaceFile(fonts[at % fonts.size()].files[0])) return;
            FUZZ_CHECK(Refused(text, sources), "a list whose font file was replaced is refused");
            return;
        default:
            for (size_t i = 0; i + 1 < edits.size(); i += 2)
                text[(at + edits[i] * 257u) % text.size()] = static_cast<char>(edits[i + 1]);
            const bool read = Decode(text, sources, &back);
            CheckReadFonts(read, back);
            FUZZ_CHECK(!read || NamesItsOrigin(text, sources), "a list read names its origin");
    }
}

void CheckOtherBytes(FuzzedDataProvider& in, const pm::FontSources& sources, bool header) {
    const std::vector<uint8_t> bytes = in.ConsumeRemainingBytes<uint8_t>();
    std::string text = header ? kHeader : "";
    text.append(bytes.begin(), bytes.end());
    std::vector<pm::PublicFont> fonts;
    const bool read = Decode(text, sources, &fonts);
    CheckReadFonts(read, fonts);
    FUZZ_CHECK(!read || NamesItsOrigin(text, sources), "a list read names its origin");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    places();
    FuzzedDataProvider in(bytes, size);
    const int how = in.ConsumeIntegralInRange(0, 2);
    pm::FontSources sources;
    sources.bitmap_fonts = in.ConsumeBool();
    sources.outline_fonts = in.ConsumeBool();
    if (how == 2)
        CheckWrittenList(in, sources);
    else
        CheckOtherBytes(in, sources, how == 1);
    return 0;
}
