#include "platform/controls/item_list.h"

#include <algorithm>

#include "platform/base/cp850.h"

namespace pm {

namespace {

// A block that grows past either is split in two.
constexpr size_t kLargestBlock = 256;          // items
constexpr size_t kLargestBlockText = 16384;    // bytes of text

// Whether item comes before text in ascending order without regard to case; of two texts the
// same but for case, the one first in byte order, and of equal ones the item already there.
bool sorts_before(std::string_view item, std::string_view text) {
    size_t n = std::min(item.size(), text.size());
    for (size_t i = 0; i < n; ++i) {
        uint8_t x = cp850_fold(static_cast<uint8_t>(item[i]));
        uint8_t y = cp850_fold(static_cast<uint8_t>(text[i]));
        if (x != y) return x < y;
    }
    if (item.size() != text.size()) return item.size() < text.size();
    return item.compare(text) <= 0;
}

}  // namespace

ItemList::Place ItemList::locate(size_t index) const {
    if (index >= size_) return Place{blocks_.size() - 1, index - (size_ - blocks_.back().count())};
    // The most blocks whose items all come before the index, found from the largest span down.
    size_t n = blocks_.size(), block = 0, step = 1;
    while (step * 2 <= n) step *= 2;
    for (; step > 0; step /= 2) {
        if (block + step <= n && counts_[block + step] <= index) {
            block += step;
            index -= counts_[block];
        }
    }
    return Place{block, index};
}

size_t ItemList::start_of(size_t block) const {
    size_t start = 0;
    for (size_t k = block; k > 0; k &= k - 1) start += counts_[k];
    return start;
}

void ItemList::count_changed(size_t block, bool added) {
    for (size_t k = block + 1; k < counts_.size(); k += k & (0 - k))
        counts_[k] = added ? counts_[k] + 1 : counts_[k] - 1;
}

void ItemList::recount() {
    counts_.assign(blocks_.size() + 1, 0);
    for (size_t k = 1; k < counts_.size(); ++k) {
        counts_[k] += blocks_[k - 1].count();
        size_t up = k + (k & (0 - k));
        if (up < counts_.size()) counts_[up] += counts_[k];
    }
}

std::string_view ItemList::operator[](size_t index) const {
    Place p = locate(index);
    const Block& b = blocks_[p.block];
    size_t begin = b.begin_of(p.offset);
    return std::string_view(b.text).substr(begin, b.ends[p.offset] - begin - 1);
}

void ItemList::split(size_t block) {
    Block& lower = blocks_[block];
    size_t half = lower.count() / 2;
    uint32_t cut = lower.ends[half - 1];
    Block upper;
    upper.text.assign(lower.text, cut, std::string::npos);
    upper.ends.reserve(lower.count() - half);
    for (size_t i = half; i < lower.count(); ++i) upper.ends.push_back(lower.ends[i] - cut);
    lower.text.resize(cut);
    lower.ends.resize(half);
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(upper));
}

void ItemList::insert(size_t at, std::string_view text) {
    text = text.substr(0, text.find('\0'));
    if (blocks_.empty()) {
        blocks_.emplace_back();
        recount();
    }
    Place p = locate(at);
    Block& b = blocks_[p.block];
    size_t begin = b.begin_of(p.offset);
    uint32_t added = static_cast<uint32_t>(text.size() + 1);
    b.text.insert(begin, text.data(), text.size());
    b.text.insert(begin + text.size(), 1, '\0');
    b.ends.insert(b.ends.begin() + static_cast<std::ptrdiff_t>(p.offset),
                  static_cast<uint32_t>(begin) + added);
    for (size_t i = p.offset + 1; i < b.count(); ++i) b.ends[i] += added;
    ++size_;
    // A split changes the tree's shape, once in every hundred or so insertions into a block.
    if (b.count() > 1 && (b.count() > kLargestBlock || b.text.size() > kLargestBlockText)) {
        split(p.block);
        recount();
    } else {
        count_changed(p.block, true);
    }
}

void ItemList::erase(size_t at) {
    Place p = locate(at);
    Block& b = blocks_[p.block];
    size_t begin = b.begin_of(p.offset);
    uint32_t removed = static_cast<uint32_t>(b.ends[p.offset] - begin);
    b.text.erase(begin, removed);
    b.ends.erase(b.ends.begin() + static_cast<std::ptrdiff_t>(p.offset));
    for (size_t i = p.offset; i < b.count(); ++i) b.ends[i] -= removed;
    --size_;
    if (b.count() == 0) {
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(p.block));
        recount();
    } else {
        count_changed(p.block, false);
    }
}

void ItemList::clear() {
    blocks_.clear();
    counts_.clear();
    size_ = 0;
}

size_t ItemList::sorted_place(std::string_view text) const {
    if (size_ == 0) return 0;
    auto before = [text](const Block& b, size_t i) {
        size_t begin = b.begin_of(i);
        return sorts_before(std::string_view(b.text).substr(begin, b.ends[i] - begin - 1), text);
    };
    // Names often come in order already: then the place is the end, without a search.
    if (before(blocks_.back(), blocks_.back().count() - 1)) return size_;
    // The items are in this order, so the place is found by halving, first the blocks by their
    // last items, then the items of the block: a directory of thousands of names fills its list
    // without a quadratic scan.
    size_t lo = 0, hi = blocks_.size() - 1;
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        if (before(blocks_[mid], blocks_[mid].count() - 1)) lo = mid + 1;
        else hi = mid;
    }
    const Block& b = blocks_[lo];
    size_t first = 0, last = b.count();
    while (first < last) {
        size_t mid = first + (last - first) / 2;
        if (before(b, mid)) first = mid + 1;
        else last = mid;
    }
    return start_of(lo) + first;
}

}  // namespace pm
