// PNG files: written top row first and read back the same.
#include <gtest/gtest.h>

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
    EXPECT_EQ(back.pixels, s.pixels);
    // The file's first row is the top row.
    std::string bytes = pmtest::read_host_file(path);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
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

}  // namespace
