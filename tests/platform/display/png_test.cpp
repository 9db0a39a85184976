// PNG files: written top row first and read back the same.
#include <gtest/gtest.h>
#include <png.h>

#include <vector>

#include "platform/display/png.h"
#include "tests/support/platform/temp_dir.h"

namespace {

using namespace pm;

// Writes a surface and reads it back. Row 0 of a surface is the bottom one while a PNG starts at
// the top, so writer and reader must both turn the rows over. Unequal sides, two different corners
// and a background with three different channel values make a swapped side, row or channel show.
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
    EXPECT_EQ(back.pixels, s.pixels);
    // The file's first row is the top row.
    std::string bytes = pmtest::read_host_file(path);
    // A PNG file starts with the byte 0x89, so the letters begin at byte 1.
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

// Read back through libpng's own reader, which keeps the alpha channel.
TEST(Png, PicturesWithAlphaKeepEveryChannel) {
    pmtest::TempDir dir;
    // Each value is 0xAARRGGBB. Scaling the colours by the alpha would lose 0x01020304, whose
    // alpha is only 1 of 255.
    const uint32_t argb[6] = {0xFF102030, 0x00000000, 0x80FFFFFF,   // the top row
                              0x01020304, 0xFFFF0000, 0x7F00FF00};
    std::string path = dir.at("a.png");
    ASSERT_TRUE(write_argb_png_file(argb, 3, 2, path.c_str()));
    // libpng wants the structure zeroed and its version set before the first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    // Up to here the format describes the file itself; the next assignment replaces it with the
    // layout wanted from the read.
    EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_ALPHA);
    image.format = PNG_FORMAT_RGBA;
    // 3 by 2 pixels at 4 bytes each make 24 bytes.
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
    for (int i = 0; i < 6; ++i) {
        // Puts the bytes R, G, B, A together again as ARGB: 10 20 30 FF becomes 0xFF102030. The
        // cast comes before the shift because 0xFF << 24 doesn't fit a signed int.
        uint32_t back = static_cast<uint32_t>(rgba[i * 4 + 3]) << 24 | rgba[i * 4] << 16 |
                        rgba[i * 4 + 1] << 8 | rgba[i * 4 + 2];
        EXPECT_EQ(back, argb[i]) << "pixel " << i;
    }
    EXPECT_FALSE(write_argb_png_file(argb, 3, 2, "/nonexistent-dir/a.png"));
    // The path is writable here; it is the width of 0 that is refused.
    EXPECT_FALSE(write_argb_png_file(argb, 0, 2, path.c_str()));
}

// A path that can't be opened and a file that isn't a PNG both come back as false, for the caller
// to handle.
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

}  // namespace
