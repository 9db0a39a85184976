// A list box's texts in list order, kept in blocks of at most a few thousand, so that an item
// inserted into or deleted from the middle of a long list moves only the items of its block: a
// directory of 60,000 names fills its list in whatever order the names come.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace pm {

class ItemList {
public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const std::string& operator[](size_t index) const;   // index < size()
    void insert(size_t at, std::string text);             // at <= size()
    void erase(size_t at);                                // at < size()
    void clear();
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
    struct Place {
        size_t block;    // in blocks_
        size_t offset;   // in that block
    };
    Place locate(size_t index) const;   // for an insertion, index may be size()
    void recount(size_t from_block);

    std::vector<std::vector<std::string>> blocks_;   // none empty
    std::vector<size_t> starts_;                     // the index of each block's first item
    size_t size_ = 0;                                // items in all blocks
};

}  // namespace pm
