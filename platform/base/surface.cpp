/*
 * Reaches a picture's pixels through a base pointer and a signed row step, so drawing works alike
 * on own and lent memory. move_into copies the rows into a host's memory and lists the surface by
 * address in lent_surfaces; reclaim_surfaces finds it there and has keep_own copy them back.
 * Whatever ends a loan, the destructor included, goes through forget_lender, so the list keeps no
 * pointer to a destroyed surface.
 */
#include "platform/base/surface.h"

#include <algorithm>
#include <cstring>

#include "platform/base/state.h"

namespace pm {

Surface::Surface(const Surface& other) { *this = other; }

Surface& Surface::operator=(const Surface& other) {
    if (this == &other) return *this;
    forget_lender();
    width = other.width;
    height = other.height;
    own_.clear();
    bottom_ = nullptr;
    step_ = 0;
    if (!other.has_pixels()) return *this;
    own_ = other.rows_copied();
    bottom_ = own_.data();
    step_ = width;
    return *this;
}

Surface::~Surface() { forget_lender(); }

void Surface::forget_lender() {
    if (lent_ == nullptr) return;
    std::vector<Surface*>& lent = lent_surfaces().lent;
    lent.erase(std::remove(lent.begin(), lent.end(), this), lent.end());
    lent_ = nullptr;
}

void Surface::resize(int32_t w, int32_t h, Rgb fill_colour) {
    forget_lender();
    width = std::max(0, w);
    height = std::max(0, h);
    own_.assign(static_cast<size_t>(width) * height, fill_colour);
    bottom_ = own_.data();
    step_ = width;
}

void Surface::set_size_only(int32_t w, int32_t h) {
    forget_lender();
    width = std::max(0, w);
    height = std::max(0, h);
    // A fresh vector gives the memory back, where clear() would hold on to the capacity.
    own_ = std::vector<Rgb>();
    bottom_ = nullptr;
    step_ = 0;
}

// The first row is filled pixel by pixel and copied into the others, which runs at the speed
// of the memory rather than of a loop over every pixel.
void Surface::fill(const Rect& r, Rgb colour) {
    Rect c = intersect(r, bounds());
    if (c.empty() || !has_pixels()) return;
    Rgb* first = row(c.bottom) + c.left;
    std::fill(first, first + c.width(), colour);
    const size_t bytes = static_cast<size_t>(c.width()) * sizeof(Rgb);
    for (int32_t y = c.bottom + 1; y < c.top; ++y) std::memcpy(row(y) + c.left, first, bytes);
}

bool Surface::same_pixels(const Surface& other) const {
    if (width != other.width || height != other.height) return false;
    if (has_pixels() != other.has_pixels()) return false;
    if (!has_pixels()) return true;
    for (int32_t y = 0; y < height; ++y) {
        // All 32 bits count, so a difference in the unused top byte alone makes pixels unequal.
        if (std::memcmp(row(y), other.row(y), static_cast<size_t>(width) * sizeof(Rgb)) != 0)
            return false;
    }
    return true;
}

void Surface::move_into(void* top_row, int32_t pitch) {
    if (top_row == nullptr || !has_pixels() || height <= 0 ||
        pitch < static_cast<int32_t>(width * sizeof(Rgb)) || pitch % sizeof(Rgb) != 0)
        return;
    if (lives_in(top_row)) return;
    // A surface lent elsewhere leaves that loan first, so it is listed only once.
    keep_own();
    auto* top = static_cast<Rgb*>(top_row);
    const std::ptrdiff_t step = -static_cast<std::ptrdiff_t>(pitch / sizeof(Rgb));
    // With height 3 and a pitch of 400 bytes, step is -100 and bottom is top + 200; row 2 then
    // falls on top.
    Rgb* bottom = top - step * (height - 1);
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(bottom + step * y, row(y), static_cast<size_t>(width) * sizeof(Rgb));
    own_ = std::vector<Rgb>();
    bottom_ = bottom;
    step_ = step;
    lent_ = top_row;
    lent_surfaces().lent.push_back(this);
}

std::vector<Rgb> Surface::rows_copied() const {
    std::vector<Rgb> own(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(&own[static_cast<size_t>(y) * width], row(y),
                    static_cast<size_t>(width) * sizeof(Rgb));
    return own;
}

void Surface::keep_own() {
    if (lent_ == nullptr) return;
    // Copied while bottom_ and step_ still describe the lent rows.
    std::vector<Rgb> own = rows_copied();
    forget_lender();
    own_ = std::move(own);
    bottom_ = own_.data();
    step_ = width;
}

void reclaim_surfaces(const void* top_row) {
    if (top_row == nullptr) return;
    // Gathered first because keep_own erases from the lent list, which would invalidate a loop
    // running over it.
    std::vector<Surface*> living;
    for (Surface* s : lent_surfaces().lent)
        if (s->lent_ == top_row) living.push_back(s);
    for (Surface* s : living) s->keep_own();
}

}  // namespace pm
