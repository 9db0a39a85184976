// Copying a picture (rows bottom up) into a host window's surface (rows top down), scaled.
#include <gtest/gtest.h>

#include "platform/display/sdl_present.h"

namespace {

pm::Surface numbered(int32_t w, int32_t h) {
    pm::Surface s;
    s.resize(w, h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) s.at(x, y) = static_cast<pm::Rgb>(0x010000 * (x + 1) + y + 1);
    }
    return s;
}

uint32_t host_pixel(SDL_Surface* s, int x, int y) {
    return static_cast<uint32_t*>(s->pixels)[static_cast<size_t>(y) * (s->pitch / 4) + x] &
           0xFFFFFF;
}

TEST(SdlPresent, ScreenPixelsBecomeSquaresRowsTurnedAndCutToTheSurface) {
    pm::Surface picture = numbered(4, 3);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 7, 6, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(target, nullptr);
    SDL_FillRect(target, nullptr, 0);
    // The right half of the picture at scale 2: its columns 2 and 3 are host columns 4..7, cut
    // at 7; the top row of the picture (row 2) is host rows 0 and 1.
    SDL_Rect written = pm::copy_to_host(target, picture, pm::Rect{2, 0, 4, 3}, 2, 0, 0);
    EXPECT_EQ(written.x, 4);
    EXPECT_EQ(written.y, 0);
    EXPECT_EQ(written.w, 3);
    EXPECT_EQ(written.h, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 7; ++x) {
            uint32_t expected = x < 4 ? 0 : picture.at(x / 2, 2 - y / 2);
            EXPECT_EQ(host_pixel(target, x, y), expected) << x << "," << y;
        }
    }
    // Nothing of an area outside the picture.
    written = pm::copy_to_host(target, picture, pm::Rect{10, 10, 20, 20}, 2, 0, 0);
    EXPECT_EQ(written.w, 0);
    // A surface of another format gets the same colours.
    SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 4, 3, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(other, nullptr);
    pm::copy_to_host(other, picture, picture.bounds(), 1, 0, 0);
    uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(static_cast<uint32_t*>(other->pixels)[1], other->format, &r, &g, &b);
    EXPECT_EQ(pm::rgb(r, g, b), picture.at(1, 2));
    // The strip a size not a multiple of the scale leaves.
    pm::fill_outside(target, 6, 4, pm::rgb(1, 2, 3));
    EXPECT_EQ(host_pixel(target, 6, 0), pm::rgb(1, 2, 3));
    EXPECT_EQ(host_pixel(target, 0, 5), pm::rgb(1, 2, 3));
    EXPECT_EQ(host_pixel(target, 5, 3), picture.at(2, 1));
    SDL_FreeSurface(other);
    SDL_FreeSurface(target);
}

}  // namespace
