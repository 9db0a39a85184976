// A list box's texts in list order, kept in blocks of at most a few hundred, so that an item
// inserted into or deleted from the middle of a long list moves only the items of its block; a
// block keeps its texts in one piece, so a directory of 100,000 names takes little more room
// than the names, and fills its list in whatever order the names come.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

class ItemList {
public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The item's text, followed by a NUL; valid until the list changes. index < size().
    std::string_view operator[](size_t index) const;
    // A text is taken up to its first NUL.
    void insert(size_t at, std::string_view text);   // at <= size()
    void erase(size_t at);                           // at < size()
    void clear();
    // Where text goes in a list in ascending order without regard to case (code page 850):
    // after the items that are the same but for case and come before it in byte order or are
    // equal to it, so that equal texts keep the order they came in.
    size_t sorted_place(std::string_view text) const;
    // The first index whose item `before` does not hold for, the items being ordered so that it
    // holds for every item up to some place and for none after it.
    template <typename Before>
    size_t partition_point(Before before) const {
        size_t lo = 0, hi = size_;
        while (lo < hi) {
            size_t mid = lo + (hi - lo) / 2;
            if (before((*this)[mid])) lo = mid + 1;
            else hi = mid;
        }
        return lo;
    }

private:
    // Up to a few hundred items in a row.
    struct Block {
        std::string text;            // the items' texts, each followed by a NUL
        std::vector<uint32_t> ends;  // where each item's text ends in text, past its NUL
        size_t count() const { return ends.size(); }
        size_t begin_of(size_t i) const { return i == 0 ? 0 : ends[i - 1]; }
    };
    struct Place {
        size_t block;    // in blocks_
        size_t offset;   // in that block
    };
    Place locate(size_t index) const;   // for an insertion, index may be size()
    size_t start_of(size_t block) const;   // the index of the block's first item
    void count_changed(size_t block, bool added);
    void recount();
    void split(size_t block);

    std::vector<Block> blocks_;      // none empty
    // The blocks' item counts as a Fenwick tree: counts_[k] (from 1) is the sum of the counts of
    // blocks k - (k & -k) to k - 1, so that where an index lies, and a change of one block's
    // count, take a few steps however many blocks there are, wherever the list grows.
    std::vector<size_t> counts_;
    size_t size_ = 0;                // items in all blocks
};

}  // namespace pm
