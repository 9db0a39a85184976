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

struct PublicFont {
    FontMetrics metrics;  // as enumerated (the plain variant); match filled in
    FontKind kind = FontKind::Test;
    int32_t face = 0;                  // face table index; test fonts of other names: 0
    bool substitute = false;           // test lists: creating it gives the system font instead
    std::string files[kVariantCount];  // host files by variant; empty: missing, simulate
    std::shared_ptr<const Strike> strikes[kVariantCount];  // rasterised on first use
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

// The strike of a public font in a variant, rasterised on first use; nullptr when its files
// cannot be read.
std::shared_ptr<const Strike> variant_strike(PublicFont& font, int variant);

// The test set (test_fonts.cpp).
void make_standard_test_fonts(std::vector<PublicFont>* fonts);
PublicFont make_test_font(const char* face_name, uint16_t decipoints, uint16_t x_res,
                          uint16_t y_res, bool outline);
std::shared_ptr<Strike> make_test_strike(const PublicFont& font, bool bold, bool rasterise);

// The host's fonts (host_fonts.cpp), appended in enumeration order, measured; read gets the
// configuration files and the configuration and font directories fontconfig read.
void find_host_fonts(const FontSources& sources, std::vector<PublicFont>* fonts,
                     std::vector<std::string>* read);

}  // namespace pm
