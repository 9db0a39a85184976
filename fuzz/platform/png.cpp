// The PNG reader. A picture that the target writes itself, in any colour type, bit depth and
// interlacing libpng offers, must be read back as exactly the picture written, or, when the file
// was cut short, either refused or read whole. Any other bytes are either refused or give a
// picture of a size the reader allows, with pixels of the surface's form.
//
// Input: from the end, the kind (a written picture or the bytes themselves), then the picture's
// form; the samples (or the file) are the bytes at the front.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "platform/automation/png.h"
#include "platform/base/surface.h"

namespace {

// One colour type with the bit depths it may have.
struct ColourForm {
    int type;
    int channels;       // samples per pixel
    int depths[5];      // allowed bit depths, 0 after the last
};

constexpr ColourForm kForms[] = {
    {PNG_COLOR_TYPE_GRAY, 1, {1, 2, 4, 8, 16}},
    {PNG_COLOR_TYPE_PALETTE, 1, {1, 2, 4, 8, 0}},
    {PNG_COLOR_TYPE_RGB, 3, {8, 16, 0, 0, 0}},
    {PNG_COLOR_TYPE_GRAY_ALPHA, 2, {8, 16, 0, 0, 0}},
    {PNG_COLOR_TYPE_RGB_ALPHA, 4, {8, 16, 0, 0, 0}},
};

constexpr int kLargestSide = 70;

// A picture in the file's own terms, and the colours a reader must give for it.
struct Picture {
    int width = 0, height = 0;
    int type = 0, depth = 0, channels = 0;
    bool interlaced = false;
    std::vector<png_color> palette;        // the palette's entries (palette pictures)
    std::vector<uint16_t> samples;         // per row from the top, per pixel, per channel
    std::vector<pm::Rgb> expected;         // per row from the bottom, as the surface holds it
};

uint8_t ToEightBits(uint16_t sample, int depth) {
    if (depth == 16) return static_cast<uint8_t>(sample >> 8);
    if (depth == 8) return static_cast<uint8_t>(sample);
    return static_cast<uint8_t>(sample * 255 / ((1 << depth) - 1));
}

pm::Rgb ColourOf(const Picture& p, const uint16_t* s) {
    if (p.type == PNG_COLOR_TYPE_PALETTE) {
        const png_color& c = p.palette[s[0]];
        return pm::rgb(c.red, c.green, c.blue);
    }
    if (p.channels <= 2) {
        const uint8_t g = ToEightBits(s[0], p.depth);
        return pm::rgb(g, g, g);
    }
    return pm::rgb(ToEightBits(s[0], p.depth), ToEightBits(s[1], p.depth), ToEightBits(s[2], p.depth));
}

Picture MakePicture(FuzzedDataProvider& in) {
    Picture p;
    const ColourForm& form = kForms[in.ConsumeIntegralInRange<size_t>(0, std::size(kForms) - 1)];
    int depths = 0;
    while (depths < 5 && form.depths[depths] != 0) ++depths;
    p.type = form.type;
    p.channels = form.channels;
    p.depth = form.depths[in.ConsumeIntegralInRange(0, depths - 1)];
    p.width = in.ConsumeIntegralInRange(1, kLargestSide);
    p.height = in.ConsumeIntegralInRange(1, kLargestSide);
    p.interlaced = in.ConsumeBool();
    const int most = (1 << (p.depth > 8 ? 16 : p.depth)) - 1;
    int entries = 0;
    if (p.type == PNG_COLOR_TYPE_PALETTE) {
        entries = in.ConsumeIntegralInRange(1, most + 1);
        for (int i = 0; i < entries; ++i) {
            const uint32_t c = in.ConsumeIntegral<uint32_t>();
            p.palette.push_back(png_color{static_cast<png_byte>(c), static_cast<png_byte>(c >> 8),
                                          static_cast<png_byte>(c >> 16)});
        }
    }
    const std::vector<uint8_t> bytes = in.ConsumeRemainingBytes<uint8_t>();
    const size_t count = static_cast<size_t>(p.width) * p.height * p.channels;
    for (size_t i = 0; i < count; ++i) {
        const uint16_t raw = bytes.empty() ? static_cast<uint16_t>(i * 37)
                                           : static_cast<uint16_t>(bytes[i % bytes.size()] * 257 + i);
        p.samples.push_back(static_cast<uint16_t>(entries ? raw % entries : raw & most));
    }
    p.expected.resize(static_cast<size_t>(p.width) * p.height);
    for (int row = 0; row < p.height; ++row)
        for (int x = 0; x < p.width; ++x)
            p.expected[static_cast<size_t>(p.height - 1 - row) * p.width + x] =
                ColourOf(p, &p.samples[(static_cast<size_t>(row) * p.width + x) * p.channels]);
    return p;
}

// Packs one row of samples as the file holds them: big-endian 16-bit samples, or several
// small samples to a byte, the first in the high bits.
std::vector<png_byte> PackRow(const Picture& p, int row) {
    const size_t perRow = static_cast<size_t>(p.width) * p.channels;
    std::vector<png_byte> packed((perRow * p.depth + 7) / 8);
    const uint16_t* s = &p.samples[row * perRow];
    for (size_t i = 0; i < perRow; ++i) {
        if (p.depth == 16) {
            packed[2 * i] = static_cast<png_byte>(s[i] >> 8);
            packed[2 * i + 1] = static_cast<png_byte>(s[i]);
        } else {
            const size_t bit = i * p.depth;
            packed[bit / 8] |= static_cast<png_byte>(s[i] << (8 - p.depth - bit % 8));
        }
    }
    return packed;
}

bool WritePicture(const Picture& p, const std::string& path, int compression, int filters) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<std::vector<png_byte>> rows;
    std::vector<png_bytep> pointers;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, compression);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    png_set_IHDR(png, info, p.width, p.height, p.depth, p.type,
                 p.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!p.palette.empty())
        png_set_PLTE(png, info, p.palette.data(), static_cast<int>(p.palette.size()));
    png_write_info(png, info);
    for (int row = 0; row < p.height; ++row) rows.push_back(PackRow(p, row));
    for (auto& row : rows) pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

void CheckSurfaceForm(const pm::Surface& s) {
    FUZZ_CHECK(s.width > 0 && s.height > 0 && s.width <= 8192 && s.height <= 8192,
               "a picture read is at most 8192 pixels a side");
    FUZZ_CHECK(s.has_pixels(), "every pixel is there");
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x)
            FUZZ_CHECK((s.at(x, y) >> 24) == 0, "a pixel is 0x00RRGGBB");
}

void CheckWrittenPicture(FuzzedDataProvider& in, const std::string& path) {
    const int compression = in.ConsumeIntegralInRange(0, 9);
    const int filters = in.ConsumeIntegralInRange(0, 0xF8) & PNG_ALL_FILTERS;
    const bool cut = in.ConsumeBool();
    const uint32_t cutAt = in.ConsumeIntegral<uint32_t>();
    const Picture p = MakePicture(in);
    FUZZ_CHECK(WritePicture(p, path, compression, filters ? filters : PNG_FILTER_NONE),
               "the target writes its picture");
    std::string file = FuzzReadFile(path);
    if (cut) {
        file.resize(cutAt % (file.size() + 1));
        FuzzWriteFile(path, file);
    }
    pm::Surface s;
    const bool read = pm::read_png_file(path.c_str(), &s);
    FUZZ_CHECK(read || cut, "a whole file that libpng wrote is read");
    if (!read) return;
    CheckSurfaceForm(s);
    FUZZ_CHECK(s.width == p.width && s.height == p.height, "the picture keeps its size");
    bool same = true;
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x)
            same = same && s.at(x, y) == p.expected[static_cast<size_t>(y) * p.width + x];
    FUZZ_CHECK(same, "the picture read is the picture written");
}

void CheckAnyBytes(FuzzedDataProvider& in, const std::string& path) {
    const std::vector<uint8_t> bytes = in.ConsumeRemainingBytes<uint8_t>();
    FuzzWriteFile(path, std::string(bytes.begin(), bytes.end()));
    pm::Surface s;
    if (pm::read_png_file(path.c_str(), &s)) CheckSurfaceForm(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const std::string path = FuzzScratchDirectory() + "/picture.png";
    FuzzedDataProvider in(bytes, size);
    if (in.ConsumeBool()) {
        CheckWrittenPicture(in, path);
    } else {
        CheckAnyBytes(in, path);
    }
    return 0;
}
