// The font layer's state: the face table, the public fonts in enumeration order, and the
// system font. Fonts internal.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/fonts/fonts.h"
#include "platform/fonts/strike.h"

namespace pm {

struct FaceInfo {
    const char* name;            // the face name programs ask for
    const char* bitmap_family;   // the host's bitmap family (fontconfig family name)
    const char* outline_family;  // the host's outline family
    bool bold_base;              // the face's plain variant is the family's bold
};
inline constexpr int kFaceCount = 4;
extern const FaceInfo kFaces[kFaceCount];
// The index of a face name in the table, or -1.
int face_index(const char* name);

// Variants: bit 0 bold, bit 1 italic.
inline constexpr int kVariantBold = 1, kVariantItalic = 2, kVariantCount = 4;

enum class FontKind : uint8_t {
    Test,      // the test font set
    Bitmap,    // a PCF strike
    Rendered,  // an outline font rendered into a bitmap strike standing in for a missing one
    Outline,   // an outline font, enumerated as one; realised at its nominal size
};

// What a strike measures without its ink: all that realising a font takes from it.
struct StrikeMeasure {
    FontMetrics metrics;       // the strike's own (the request fills face name, match, sizes)
    int32_t widths[256] = {};  // advance per code page 850 byte
};

// Where a host strike's ink comes from.
struct StrikeSource {
    std::string file;                // the variant's file, or the one it is simulated on
    FontKind kind = FontKind::Test;  // how the file is read: a PCF strike or an outline font
    uint16_t decipoints = 0;         // the size an outline font is rendered at
    Simulation sim;                  // what is simulated on the file
};

// A strike of a public font in one variant. Its measure is known when the font is realised;
// its ink is rasterised when it is first drawn, so a font that is only measured (a start
// measures several and draws with few) never has its file read when the list measured it.
struct StrikeSlot {
    StrikeMeasure measure;                 // metrics and widths
    std::shared_ptr<const Strike> strike;  // the ink, once rasterised
    bool tried = false;                    // rasterising was tried (strike null: it failed)
    StrikeSource source;                   // for rasterising it
};

struct PublicFont {
    FontMetrics metrics;  // as enumerated (the plain variant); match filled in
    FontKind kind = FontKind::Test;
    int32_t face = 0;                  // face table index; test fonts of other names: 0
    bool substitute = false;           // test lists: creating it gives the system font instead
    std::string files[kVariantCount];  // host files by variant; empty: missing, simulate
    // The plain variant's widths, as measured with the list (its other metrics are those
    // above); null when not known, and the strike is then read when the font is realised.
    std::shared_ptr<const int32_t[]> plain_widths;
    std::shared_ptr<StrikeSlot> strikes[kVariantCount];  // made on first use
};

struct FontLayer {
    bool started = false;           // a font set is in place
    bool test_set = false;          // it is the test font set
    std::vector<PublicFont> fonts;  // enumeration order; match number = index + 1
    Font system;                    // the system font (System Proportional 10 point)
};

FontLayer& font_layer();
// Puts a new font set in place (the system font is made from it, or from the test set when it
// has none).
void install_font_set(std::vector<PublicFont> fonts, bool test_set);

// The strike of a public font in a variant, made on first use: measured from the list when it
// knows the widths, else read from the file at once; nullptr when its files cannot be read.
std::shared_ptr<StrikeSlot> variant_strike(PublicFont& font, int variant);
// A slot that holds a whole strike already.
std::shared_ptr<StrikeSlot> slot_of(std::shared_ptr<const Strike> strike);
// The font's ink, rasterised on the first call; nullptr when its file cannot be read.
const Strike* font_ink(const Font& font);
// How many host strikes have been read from their files since the program started.
int64_t host_strikes_read();

// The test set (test_fonts.cpp).
void make_standard_test_fonts(std::vector<PublicFont>* fonts);
PublicFont make_test_font(const char* face_name, uint16_t decipoints, uint16_t x_res,
                          uint16_t y_res, bool outline);
std::shared_ptr<Strike> make_test_strike(const PublicFont& font, bool bold, bool rasterise);

// The host's fonts (host_fonts.cpp), appended in enumeration order, measured; read gets the
// configuration files and the configuration, font and cache directories fontconfig read.
void find_host_fonts(const FontSources& sources, std::vector<PublicFont>* fonts,
                     std::vector<std::string>* read);

}  // namespace pm
