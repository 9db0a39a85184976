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
    const pm::SdlLibrary* library = pm::sdl_library();
    if (library == nullptr) GTEST_SKIP() << "SDL2 is not installed (libsdl2-2.0-0)";
    const pm::SdlLibrary& sdl = *library;
    pm::Surface picture = numbered(4, 3);
    SDL_Surface* target = sdl.CreateRGBSurfaceWithFormat(0, 7, 6, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(target, nullptr);
    sdl.FillRect(target, nullptr, 0);
    // The right half of the picture at scale 2: its columns 2 and 3 are host columns 4..7, cut
    // at 7; the top row of the picture (row 2) is host rows 0 and 1.
    SDL_Rect written = pm::copy_to_host(sdl, target, picture, pm::Rect{2, 0, 4, 3}, 2, 0, 0);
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
    written = pm::copy_to_host(sdl, target, picture, pm::Rect{10, 10, 20, 20}, 2, 0, 0);
    EXPECT_EQ(written.w, 0);
    // A surface of another format gets the same colours.
    SDL_Surface* other = sdl.CreateRGBSurfaceWithFormat(0, 4, 3, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(other, nullptr);
    pm::copy_to_host(sdl, other, picture, picture.bounds(), 1, 0, 0);
    uint8_t r = 0, g = 0, b = 0;
    sdl.GetRGB(static_cast<uint32_t*>(other->pixels)[1], other->format, &r, &g, &b);
    EXPECT_EQ(pm::rgb(r, g, b), picture.at(1, 2));
    // A fill is cut to the surface as well, and leaves the rest.
    written = pm::fill_host(sdl, target, SDL_Rect{5, -2, 10, 4}, pm::rgb(1, 2, 3));
    EXPECT_EQ(written.x, 5);
    EXPECT_EQ(written.y, 0);
    EXPECT_EQ(written.w, 2);
    EXPECT_EQ(written.h, 2);
    EXPECT_EQ(host_pixel(target, 6, 0), pm::rgb(1, 2, 3));
    EXPECT_EQ(host_pixel(target, 5, 1), pm::rgb(1, 2, 3));
    EXPECT_EQ(host_pixel(target, 5, 2), picture.at(2, 1));
    EXPECT_EQ(host_pixel(target, 4, 0), picture.at(2, 2));
    written = pm::fill_host(sdl, target, SDL_Rect{7, 0, 3, 3}, pm::rgb(1, 2, 3));
    EXPECT_EQ(written.w, 0);
    sdl.FreeSurface(other);
    sdl.FreeSurface(target);
}

}  // namespace
