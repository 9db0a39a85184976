// Pictures copied into an X11 host window's image (rows top first), scaled by whole numbers and
// cut to the image; no server needed.
#include <gtest/gtest.h>

#include <vector>

#include "platform/base/surface.h"
#include "platform/display/x11_image.h"
#include "tests/support/platform/pattern.h"

namespace {

// An image in the program's own memory, as on a display without shared memory.
pm::X11Image plain_image(int w, int h) {
    // Each test gets its own memory, so nothing drawn in one case shows in the next.
    pm::X11Image image;
    // The width is widened before the multiplication, so the product is made in size_t and not in
    // int. The fill 0xABCDEF marks a pixel nobody has written; the tests below look for it to tell
    // copied from untouched.
    image.own.assign(static_cast<size_t>(w) * h, 0xABCDEF);
    // Taken only after assign, which allocates the buffer; a pointer taken earlier would not point
    // at these pixels.
    image.pixels = image.own.data();
    image.width = w;
    image.height = h;
    return image;
}

using pmtest::pattern;
using pmtest::patterned;

TEST(X11Image, APictureIsCopiedEachPixelAScaleSquareTopRowFirst) {
    const pm::Surface picture = patterned(5, 4);
    for (int scale : {1, 2, 3}) {
        pm::X11Image image = plain_image(5 * scale, 4 * scale);
        const pm::HostRect r = pm::x11_copy_picture(image, picture, picture.bounds(), scale, 0, 0);
        EXPECT_EQ(r.w, 5 * scale);
        EXPECT_EQ(r.h, 4 * scale);
        int wrong = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                // The picture's rows count from the bottom and the image's from the top, hence 3 -
                // y / scale. At scale 2, image rows 0 and 1 show picture row 3 and rows 6 and 7
                // show row 0.
                if (image.pixels[y * image.width + x] != pattern(x / scale, 3 - y / scale)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << scale;
    }
}

TEST(X11Image, OnlyTheAreaIsCopiedCutToTheImage) {
    struct Case {
        const char* name;
        pm::Rect area;
        int left, top;
        pm::HostRect written;
    };
    // At scale 2 the 5 by 4 picture covers 10 by 8. Its bottom left pixel lands on rows 6 and 7;
    // moved 4 to the left it keeps columns 0 to 5, a width of 6; moved 4 down it keeps rows 4 to
    // 7.
    const Case cases[] = {
        {"one pixel at the bottom left", {0, 0, 1, 1}, 0, 0, {0, 6, 2, 2}},
        {"picture placed off the image's left", {0, 0, 5, 4}, -4, 0, {0, 0, 6, 8}},
        {"picture placed below the image", {0, 0, 5, 4}, 0, 4, {0, 4, 10, 4}},
        {"an area outside the picture", {6, 0, 9, 2}, 0, 0, {0, 0, 0, 0}},
    };
    const pm::Surface picture = patterned(5, 4);
    for (const Case& c : cases) {
        pm::X11Image image = plain_image(10, 8);
        const pm::HostRect r = pm::x11_copy_picture(image, picture, c.area, 2, c.left, c.top);
        EXPECT_EQ(r.x, c.written.x) << c.name;
        EXPECT_EQ(r.y, c.written.y) << c.name;
        EXPECT_EQ(r.w, c.written.w) << c.name;
        EXPECT_EQ(r.h, c.written.h) << c.name;
        int changed = 0;
        // Counting over the whole buffer catches a pixel written outside the returned rectangle as
        // well as one missed inside it.
        for (uint32_t p : image.own) changed += p != 0xABCDEF;
        EXPECT_EQ(changed, c.written.w * c.written.h) << c.name;
    }
}

TEST(X11Image, AFillIsCutToTheImage) {
    pm::X11Image image = plain_image(4, 3);
    // Columns -2 to 1 leave 0 and 1; rows 1 to 10 leave 1 and 2 of the three. The two pixels
    // checked below are the last filled column and the first one beyond it.
    const pm::HostRect r = pm::x11_fill(image, pm::HostRect{-2, 1, 4, 10}, 0x123456);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 1);
    EXPECT_EQ(r.w, 2);
    EXPECT_EQ(r.h, 2);
    EXPECT_EQ(image.pixels[1 * 4 + 1], 0x123456u);
    EXPECT_EQ(image.pixels[1 * 4 + 2], 0xABCDEFu);
    // Column 4 is one past the last of a 4 wide image, so nothing is left.
    EXPECT_TRUE(pm::x11_fill(image, pm::HostRect{4, 0, 3, 3}, 0).empty());
}

TEST(X11Image, APictureAsLargeAsTheImageLivesInIt) {
    pm::X11Image image = plain_image(5, 4);
    pm::Surface picture = patterned(5, 4);
    EXPECT_TRUE(pm::x11_picture_fits(image, picture, 1));
    EXPECT_FALSE(pm::x11_picture_fits(image, picture, 2));
    EXPECT_FALSE(pm::x11_picture_fits(image, patterned(4, 4), 1));
    // The row length is given in bytes, four to a pixel: 20 for this image.
    picture.move_into(image.pixels, image.width * 4);
    ASSERT_TRUE(picture.lives_in(image.pixels));
    // Drawn there, the top row is the image's first.
    picture.at(0, 3) = 0x010203;
    EXPECT_EQ(image.pixels[0], 0x010203u);
    // Afterwards the picture has memory of its own again, with what was drawn in the image kept.
    pm::reclaim_surfaces(image.pixels);
    EXPECT_FALSE(picture.lives_in(image.pixels));
    EXPECT_EQ(picture.at(0, 3), 0x010203u);
}

}  // namespace
