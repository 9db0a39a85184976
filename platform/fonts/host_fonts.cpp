// Finding the faces' host fonts through fontconfig. The platform uses a configuration of its
// own: fontconfig's places for fonts, the user's and the machine's local configuration, and a
// rule that accepts PCF fonts, which Debian's default configuration hides. Files are listed by
// family with FcFontList and chosen here by style, pixel size and coverage; FcFontMatch is never
// used, since it substitutes other families and prefers the transcoded -ISO8859-1 files, which lack
// most of code page 850.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/cp850.h"
#include "platform/base/text.h"
#include "platform/fonts/fontconfig_library.h"
#include "platform/fonts/freetype_strike.h"
#include "platform/fonts/layer.h"

namespace pm {
namespace {

// The library, once find_host_fonts has found it.
const FcLibrary& fc() {
    return *fontconfig_library();
}

constexpr const char kAcceptPcf[] =
    "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig><selectfont>"
    "<acceptfont><pattern><patelt name=\"fontformat\"><string>PCF</string></patelt></pattern>"
    "</acceptfont></selectfont></fontconfig>";
constexpr uint16_t kStandardSizes[] = {80, 100, 120, 140, 180, 240};
constexpr uint16_t kOutlineNominalSize = 120;

struct HostFile {
    std::string path;
    std::string dir;         // files of one set share their directory
    int variant = 0;         // kVariantBold | kVariantItalic
    int32_t pixel_size = 0;  // bitmap fonts; 0 for outline fonts
    int coverage = 0;        // code page 850 characters (32-255) it has
};

// Code page 850's characters 32-255, as a set fontconfig counts against a font's in one call.
FcCharSet* make_cp850_set() {
    FcCharSet* set = fc().CharSetCreate();
    for (int c = 32; set && c < 256; ++c)
        fc().CharSetAddChar(set, cp850_to_unicode(static_cast<uint8_t>(c)));
    return set;
}

int cp850_coverage(FcPattern* pattern, const FcCharSet* cp850) {
    FcCharSet* set = nullptr;
    if (!cp850 || fc().PatternGetCharSet(pattern, FC_CHARSET, 0, &set) != FcResultMatch) return 0;
    return static_cast<int>(fc().CharSetIntersectCount(cp850, set));
}

bool has_family(FcPattern* pattern, const char* family) {
    FcChar8* name = nullptr;
    for (int i = 0; fc().PatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (fc().StrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) return true;
    return false;
}

bool read_file(FcPattern* pattern, const char* family, const FcCharSet* cp850, HostFile* out) {
    FcChar8* file = nullptr;
    int weight = 0, slant = 0;
    double pixel = 0;
    if (!has_family(pattern, family) ||
        fc().PatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch)
        return false;
    fc().PatternGetInteger(pattern, FC_WEIGHT, 0, &weight);
    fc().PatternGetInteger(pattern, FC_SLANT, 0, &slant);
    fc().PatternGetDouble(pattern, FC_PIXEL_SIZE, 0, &pixel);
    out->path = reinterpret_cast<const char*>(file);
    out->dir = out->path.substr(0, out->path.rfind('/') + 1);
    out->variant = (weight >= FC_WEIGHT_DEMIBOLD ? kVariantBold : 0) |
                   (slant != FC_SLANT_ROMAN ? kVariantItalic : 0);
    out->pixel_size = static_cast<int32_t>(pixel + 0.5);
    out->coverage = cp850_coverage(pattern, cp850);
    return true;
}

// The family's files of one kind (bitmap: PCF; outline: scalable), one per directory, style and
// pixel size: the one with most of code page 850 (the transcoded files lose).
std::vector<HostFile> list_family(FcConfig* config, const FcCharSet* cp850, const char* family,
                                  bool bitmap) {
    FcPattern* pattern = fc().PatternCreate();
    fc().PatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (bitmap)
        fc().PatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("PCF"));
    else
        fc().PatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects = fc().ObjectSetBuild(FC_FAMILY, FC_FILE, FC_WEIGHT, FC_SLANT,
                                               FC_PIXEL_SIZE, FC_CHARSET, nullptr);
    FcFontSet* set = fc().FontList(config, pattern, objects);
    std::vector<HostFile> files;
    for (int i = 0; set && i < set->nfont; ++i) {
        HostFile f;
        if (!read_file(set->fonts[i], family, cp850, &f)) continue;
        auto same = std::find_if(files.begin(), files.end(), [&](const HostFile& g) {
            return g.dir == f.dir && g.variant == f.variant && g.pixel_size == f.pixel_size;
        });
        if (same == files.end())
            files.push_back(f);
        else if (f.coverage > same->coverage ||
                 (f.coverage == same->coverage && f.path.size() < same->path.size()))
            *same = f;
    }
    if (set) fc().FontSetDestroy(set);
    fc().ObjectSetDestroy(objects);
    fc().PatternDestroy(pattern);
    // fontconfig lists in no stable order.
    std::sort(files.begin(), files.end(),
              [](const HostFile& a, const HostFile& b) { return a.path < b.path; });
    return files;
}

const HostFile* find_file(const std::vector<HostFile>& files, const std::string& dir,
                          int32_t pixel_size, int variant) {
    for (const HostFile& f : files)
        if (f.dir == dir && f.pixel_size == pixel_size && f.variant == variant) return &f;
    return nullptr;
}

// A face's variant files, taken from one set. The plain variant of a face whose base is the
// family's bold is that bold; its bold variants are left to simulation.
bool fill_variants(const std::vector<HostFile>& files, const FaceInfo& face, const std::string& dir,
                   int32_t pixel_size, PublicFont* font) {
    for (int v = 0; v < kVariantCount; ++v) {
        if (face.bold_base && (v & kVariantBold)) continue;
        int file_variant = face.bold_base ? (v | kVariantBold) : v;
        if (const HostFile* f = find_file(files, dir, pixel_size, file_variant))
            font->files[v] = f->path;
    }
    return !font->files[0].empty();
}

// The record is the plain variant's strike as measured, widths and all: realising the font
// then takes them from the list instead of reading the file again.
void finish_record(int face, RawStrike& raw, PublicFont* font) {
    std::shared_ptr<Strike> strike = finish_strike(raw, Simulation{}, false);
    font->metrics = strike->metrics;
    std::shared_ptr<int32_t[]> widths(new int32_t[256]);
    std::copy(std::begin(strike->widths), std::end(strike->widths), widths.get());
    font->plain_widths = std::move(widths);
    font->face = face;
    copy_text(font->metrics.face_name, kFaces[face].name);
    font->metrics.selection_flags = 0;
}

bool is_display_set(const PublicFont& f) {
    return f.metrics.x_device_res == kDisplayFontResolution &&
           f.metrics.y_device_res == kDisplayFontResolution;
}

void add_bitmap_fonts(const std::vector<HostFile>& files, int face, std::vector<PublicFont>* out) {
    const FaceInfo& info = kFaces[face];
    const int plain = info.bold_base ? kVariantBold : 0;
    for (const HostFile& f : files) {
        if (f.variant != plain) continue;
        PublicFont font;
        font.kind = FontKind::Bitmap;
        RawStrike raw;
        if (!fill_variants(files, info, f.dir, f.pixel_size, &font) ||
            !load_bitmap_strike(font.files[0], false, &raw))
            continue;
        finish_record(face, raw, &font);
        out->push_back(std::move(font));
    }
}

PublicFont outline_font(const std::vector<HostFile>& files, int face, uint16_t size, FontKind kind,
                        bool* ok) {
    PublicFont font;
    font.kind = kind;
    RawStrike raw;
    *ok = !files.empty() && fill_variants(files, kFaces[face], files[0].dir, 0, &font) &&
          load_outline_strike(font.files[0], size, false, &raw);
    if (*ok) finish_record(face, raw, &font);
    if (kind == FontKind::Outline) font.metrics.definition_flags = kFontDefOutline;
    return font;
}

// Standard sizes the display set lacks are rendered from the outline font.
void add_rendered_fonts(const std::vector<HostFile>& outline, int face,
                        std::vector<PublicFont>* fonts) {
    for (uint16_t size : kStandardSizes) {
        bool present = std::any_of(fonts->begin(), fonts->end(), [&](const PublicFont& f) {
            return is_display_set(f) && f.metrics.nominal_point_size == size;
        });
        bool ok = false;
        if (!present) {
            PublicFont font = outline_font(outline, face, size, FontKind::Rendered, &ok);
            if (ok) fonts->push_back(std::move(font));
        }
    }
}

// Display set first, by size; then other resolutions, finer first.
void sort_face(std::vector<PublicFont>* fonts) {
    std::stable_sort(fonts->begin(), fonts->end(), [](const PublicFont& a, const PublicFont& b) {
        bool da = is_display_set(a), db = is_display_set(b);
        if (da != db) return da;
        if (a.metrics.x_device_res != b.metrics.x_device_res)
            return a.metrics.x_device_res > b.metrics.x_device_res;
        return a.metrics.nominal_point_size < b.metrics.nominal_point_size;
    });
}

void add_face(FcConfig* config, const FcCharSet* cp850, const FontSources& sources, int face,
              std::vector<PublicFont>* out) {
    const FaceInfo& info = kFaces[face];
    std::vector<PublicFont> fonts;
    if (sources.bitmap_fonts)
        add_bitmap_fonts(list_family(config, cp850, info.bitmap_family, true), face, &fonts);
    std::vector<HostFile> outline;
    if (sources.outline_fonts) outline = list_family(config, cp850, info.outline_family, false);
    // One set of outline files: the first directory's.
    if (!outline.empty()) {
        std::string dir = outline[0].dir;
        std::erase_if(outline, [&](const HostFile& f) { return f.dir != dir; });
    }
    add_rendered_fonts(outline, face, &fonts);
    sort_face(&fonts);
    bool ok = false;
    PublicFont scalable = outline_font(outline, face, kOutlineNominalSize, FontKind::Outline, &ok);
    if (ok) fonts.push_back(std::move(scalable));
    for (PublicFont& f : fonts) out->push_back(std::move(f));
}

// The places fontconfig's own configuration names for fonts and their caches, and the user's
// configuration (where fonts are added). The distribution's rules (aliases, hinting, the rule
// that hides bitmap fonts) are not read: listing by family uses none of them, and reading them
// is most of what building the system's configuration costs.
constexpr const char kOwnPlaces[] =
    "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
    "<dir>/usr/share/fonts</dir><dir>/usr/local/share/fonts</dir>"
    "<dir prefix=\"xdg\">fonts</dir><dir>~/.fonts</dir>"
    "<cachedir>/var/cache/fontconfig</cachedir><cachedir prefix=\"xdg\">fontconfig</cachedir>"
    "<cachedir>~/.fontconfig</cachedir>"
    "<include ignore_missing=\"yes\" prefix=\"xdg\">fontconfig/conf.d</include>"
    "<include ignore_missing=\"yes\" prefix=\"xdg\">fontconfig/fonts.conf</include>"
    "<include ignore_missing=\"yes\" deprecated=\"yes\">~/.fonts.conf.d</include>"
    "<include ignore_missing=\"yes\" deprecated=\"yes\">~/.fonts.conf</include>"
    "</fontconfig>";

bool named_in_environment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// The machine's local configuration, beside the system's main file, whether it exists or not.
std::string local_config_path(FcConfig* config) {
    FcChar8* main = fc().ConfigGetFilename(config, reinterpret_cast<const FcChar8*>("fonts.conf"));
    std::string path = main ? reinterpret_cast<const char*>(main) : "/etc/fonts/fonts.conf";
    if (main) fc().StrFree(main);
    return path.substr(0, path.rfind('/') + 1) + "local.conf";
}

bool load_local_config(FcConfig* config, const std::string& path) {
    if (access(path.c_str(), F_OK) != 0) return true;
    return fc().ConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(path.c_str()), FcTrue);
}

// A configuration of the platform's own: the places above and the local configuration, or the
// system's whole configuration where the environment names one; PCF fonts accepted either way.
FcConfig* make_config(bool accept_pcf, std::vector<std::string>* read) {
    FcConfig* config = fc().ConfigCreate();
    if (!config) return nullptr;
    bool ok = true;
    if (named_in_environment("FONTCONFIG_FILE") || named_in_environment("FONTCONFIG_PATH")) {
        // No file name: the system's configuration file. Asking fontconfig for that name would
        // load its default configuration and every font in it.
        ok = fc().ConfigParseAndLoad(config, nullptr, FcTrue);
    } else {
        std::string local = local_config_path(config);
        read->push_back(local);  // watched whether it exists or not
        ok = fc().ConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kOwnPlaces),
                                               FcTrue) &&
             load_local_config(config, local);
    }
    if (ok && accept_pcf)
        ok = fc().ConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kAcceptPcf),
                                               FcTrue);
    if (ok) ok = fc().ConfigBuildFonts(config);
    if (!ok) {
        fc().ConfigDestroy(config);
        return nullptr;
    }
    return config;
}

void add_paths(FcStrList* list, std::vector<std::string>* out) {
    if (!list) return;
    while (FcChar8* path = fc().StrListNext(list))
        out->push_back(reinterpret_cast<const char*>(path));
    fc().StrListDone(list);
}

}  // namespace

void find_host_fonts(const FontSources& sources, std::vector<PublicFont>* fonts,
                     std::vector<std::string>* read) {
    if ((!sources.bitmap_fonts && !sources.outline_fonts) || !fontconfig_library()) return;
    FcConfig* config = make_config(sources.bitmap_fonts, read);
    if (!config) return;
    FcCharSet* cp850 = make_cp850_set();
    for (int face = 0; face < kFaceCount; ++face) add_face(config, cp850, sources, face, fonts);
    if (cp850) fc().CharSetDestroy(cp850);
    add_paths(fc().ConfigGetConfigFiles(config), read);
    add_paths(fc().ConfigGetConfigDirs(config), read);
    add_paths(fc().ConfigGetFontDirs(config), read);
    add_paths(fc().ConfigGetCacheDirs(config), read);
    fc().ConfigDestroy(config);
}

}  // namespace pm
