// A 32-bit RGB raster with the origin at the lower-left corner: the screen, and the picture of
// each top-level window, are surfaces.
//
// A surface keeps its pixels itself, or in memory a host lends it: a back end whose host window
// keeps its pixels top row first can have a picture drawn straight into them, so that nothing is
// copied before the host shows it. Lent memory is given back (the pixels copied into the
// surface's own) with reclaim_surfaces before the host frees it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/types.h"

namespace pm {

struct Surface {
    int32_t width = 0;             // pixels across
    int32_t height = 0;            // pixels up

    Surface() = default;
    Surface(const Surface& other);             // a copy keeps its pixels itself
    Surface& operator=(const Surface& other);
    ~Surface();

    // width x height pixels of its own, every one the colour.
    void resize(int32_t w, int32_t h, Rgb fill = 0);
    // Only the size, no pixels (a screen that nothing composes into).
    void set_size_only(int32_t w, int32_t h);
    bool has_pixels() const { return bottom_ != nullptr; }

    // Row y (0 the bottom row): width pixels.
    Rgb* row(int32_t y) { return bottom_ + static_cast<std::ptrdiff_t>(y) * step_; }
    const Rgb* row(int32_t y) const { return bottom_ + static_cast<std::ptrdiff_t>(y) * step_; }
    // Pixels from a row to the one above it (negative where the rows lie top first).
    std::ptrdiff_t row_step() const { return step_; }
    Rgb at(int32_t x, int32_t y) const { return row(y)[x]; }
    Rgb& at(int32_t x, int32_t y) { return row(y)[x]; }
    Rect bounds() const { return Rect{0, 0, width, height}; }
    // Fills r (clipped to the surface).
    void fill(const Rect& r, Rgb colour);
    // Same size and the same pixels.
    bool same_pixels(const Surface& other) const;

    // The pixels move into memory of the host's: rows top first, pitch bytes apart (at least
    // width pixels each), where they are drawn from now on, until resize or reclaim_surfaces.
    void move_into(void* top_row, int32_t pitch);
    // Whether the pixels live in the memory starting at top_row.
    bool lives_in(const void* top_row) const { return lent_ != nullptr && lent_ == top_row; }

private:
    void keep_own();               // the pixels back into own_, wherever they are
    std::vector<Rgb> rows_copied() const;   // the pixels, row 0 first, as own_ keeps them
    void forget_lender();

    std::vector<Rgb> own_;         // the pixels, row 0 first, while they are its own
    Rgb* bottom_ = nullptr;        // row 0; null without pixels
    std::ptrdiff_t step_ = 0;      // pixels from a row to the one above (negative when lent)
    const void* lent_ = nullptr;   // the lent memory's top row, while the pixels live there

    friend void reclaim_surfaces(const void* top_row);
};

// The memory starting at top_row is about to be freed: every surface whose pixels live there
// takes them back into its own.
void reclaim_surfaces(const void* top_row);

}  // namespace pm
