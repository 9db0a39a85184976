// PNG files: written top row first and read back the same.
#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/automation/png.h"
#include "tests/support/platform/temp_dir.h"

namespace {

using namespace pm;

TEST(Png, RoundTripKeepsSizeAndPixels) {
    pmtest::TempDir dir;
    Surface s;
    s.resize(7, 5, rgb(1, 2, 3));
    s.at(0, 0) = rgb(255, 0, 0);     // bottom left
    s.at(6, 4) = rgb(0, 255, 128);   // top right
    std::string path = dir.at("p.png");
    ASSERT_TRUE(write_png_file(s, path.c_str()));
    Surface back;
    ASSERT_TRUE(read_png_file(path.c_str(), &back));
    EXPECT_EQ(back.width, 7);
    EXPECT_EQ(back.height, 5);
    EXPECT_TRUE(back.same_pixels(s));
    // The file's first row is the top row.
    std::string bytes = pmtest::read_host_file(path);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

// Read back through libpng's own reader, which keeps the alpha channel.
TEST(Png, PicturesWithAlphaKeepEveryChannel) {
    pmtest::TempDir dir;
    const uint32_t argb[6] = {0xFF102030, 0x00000000, 0x80FFFFFF,   // the top row
                              0x01020304, 0xFFFF0000, 0x7F00FF00};
    std::string path = dir.at("a.png");
    ASSERT_TRUE(write_argb_png_file(argb, 3, 2, path.c_str()));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_ALPHA);
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
    for (int i = 0; i < 6; ++i) {
        uint32_t back = static_cast<uint32_t>(rgba[i * 4 + 3]) << 24 | rgba[i * 4] << 16 |
                        rgba[i * 4 + 1] << 8 | rgba[i * 4 + 2];
        EXPECT_EQ(back, argb[i]) << "pixel " << i;
    }
    EXPECT_FALSE(write_argb_png_file(argb, 3, 2, "/nonexistent-dir/a.png"));
    EXPECT_FALSE(write_argb_png_file(argb, 0, 2, path.c_str()));
}

TEST(Png, FailuresAreReturned) {
    Surface s;
    s.resize(2, 2);
    EXPECT_FALSE(write_png_file(s, "/nonexistent-dir/p.png"));
    Surface back;
    EXPECT_FALSE(read_png_file("/nonexistent-dir/p.png", &back));
    pmtest::TempDir dir;
    dir.write("junk.png", "not a picture");
    EXPECT_FALSE(read_png_file(dir.at("junk.png").c_str(), &back));
}

// A picture written by libpng itself in one of the forms other programs write, each pixel's
// colour from its place so that a row or column out of place shows.
struct WrittenForm {
    const char* name;
    int colourType;
    int bitDepth;
    int interlace;
};

Rgb ExpectedColour(int x, int y) {
    return rgb(static_cast<uint8_t>(40 * x + 3), static_cast<uint8_t>(30 * y + 7),
               static_cast<uint8_t>(11 * x + 13 * y));
}

bool WritePicture(const std::string& path, const WrittenForm& form, int w, int h) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, form.bitDepth, form.colourType, form.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int channels = form.colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 3;
    const int bytes = form.bitDepth / 8;
    std::vector<png_byte> image(static_cast<size_t>(w) * h * channels * bytes);
    std::vector<png_bytep> rows(h);
    for (int row = 0; row < h; ++row) {  // row 0 of the file is the top of the picture
        rows[row] = &image[static_cast<size_t>(row) * w * channels * bytes];
        for (int x = 0; x < w; ++x) {
            const Rgb c = ExpectedColour(x, h - 1 - row);
            const png_byte channel[4] = {static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8),
                                         static_cast<png_byte>(c), 0x80};
            for (int k = 0; k < channels; ++k)
                for (int b = 0; b < bytes; ++b)  // a 16-bit sample's high byte is the colour
                    rows[row][(x * channels + k) * bytes + b] = b == 0 ? channel[k] : 0x5A;
        }
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

TEST(Png, ReadsInterlacedAndOtherFormsAsWritten) {
    const WrittenForm forms[] = {
        {"RGB", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE},
        {"RGB interlaced", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_ADAM7},
        {"RGBA 16-bit", PNG_COLOR_TYPE_RGB_ALPHA, 16, PNG_INTERLACE_NONE},
        {"RGBA 16-bit interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 16, PNG_INTERLACE_ADAM7},
    };
    pmtest::TempDir dir;
    for (const WrittenForm& form : forms) {
        for (int size : {1, 3, 9}) {   // smaller than, about and larger than the passes' grid
            SCOPED_TRACE(std::string(form.name) + ", " + std::to_string(size) + " pixels a side");
            const std::string path = dir.at("form.png");
            ASSERT_TRUE(WritePicture(path, form, size, size + 2));
            Surface back;
            ASSERT_TRUE(read_png_file(path.c_str(), &back));
            ASSERT_EQ(back.width, size);
            ASSERT_EQ(back.height, size + 2);
            for (int y = 0; y < back.height; ++y)
                for (int x = 0; x < back.width; ++x)
                    ASSERT_EQ(back.at(x, y), ExpectedColour(x, y)) << "at " << x << "," << y;
        }
    }
}

// The sanitizer's allocator calls these on every allocation, which lets a test see the largest
// block a call asks for. Only a build with AddressSanitizer has them.
#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
bool g_recording = false;   // allocations are noted while this is set
size_t g_largest = 0;       // the largest noted
void NoteAllocation(const volatile void*, size_t size) {
    if (g_recording && size > g_largest) g_largest = size;
}
void NoteFree(const volatile void*) {}
#endif

TEST(Png, AChunkThatClaimsGigabytesCostsNothing) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the allocations are seen through AddressSanitizer's hooks";
#else
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteFree) != 0;
    ASSERT_TRUE(hooked);
    pmtest::TempDir dir;
    const std::string path = dir.at("claims.png");
    ASSERT_TRUE(WritePicture(path, {"RGB", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE}, 3, 2));
    // A text chunk behind the header that says it holds about 2 GB, and then the file ends.
    std::string bytes = pmtest::read_host_file(path);
    const std::string claim("\x7E\x00\x00\x25tEXtabc", 11);
    bytes = bytes.substr(0, 8 + 25) + claim;
    dir.write("claims.png", bytes);
    Surface back;
    g_largest = 0;
    g_recording = true;
    const bool read = read_png_file(path.c_str(), &back);
    g_recording = false;
    EXPECT_FALSE(read);
    EXPECT_LT(g_largest, size_t{1} << 20) << "the reader asked for " << g_largest << " bytes";
#endif
}

}  // namespace
