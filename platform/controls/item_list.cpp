/*
 * Holds a long sequence of strings in several vectors and finds an index by binary search over the
 * blocks' starting indices. Insertion and removal locate the block, change it, split or drop it if
 * needed, then call recount, because the next lookup relies on starts_ matching blocks_. An empty
 * list has no blocks at all.
 */
#include "platform/controls/item_list.h"

#include <algorithm>
#include <iterator>

namespace pm {

namespace {

// A block that grows past this is split in two.
constexpr size_t kLargestBlock = 2048;

}  // namespace

ItemList::Place ItemList::locate(size_t index) const {
    // The last block that starts at or before the index; an index past the end falls in the
    // last block.
    auto after = std::upper_bound(starts_.begin(), starts_.end(), index);
    // starts_[0] is 0, so the subtraction cannot underflow while a block exists. Starts 0, 1024,
    // 3072 and index 1024 give block 1, offset 0.
    size_t block = static_cast<size_t>(std::distance(starts_.begin(), after)) - 1;
    return Place{block, index - starts_[block]};
}

const std::string& ItemList::operator[](size_t index) const {
    Place p = locate(index);
    return blocks_[p.block][p.offset];
}

void ItemList::recount(size_t from_block) {
    starts_.resize(blocks_.size());
    // The starts before from_block must still be right, since counting resumes from them.
    size_t start = from_block == 0 ? 0 : starts_[from_block - 1] + blocks_[from_block - 1].size();
    for (size_t b = from_block; b < blocks_.size(); ++b) {
        starts_[b] = start;
        start += blocks_[b].size();
    }
}

void ItemList::insert(size_t at, std::string text) {
    if (blocks_.empty()) {
        blocks_.emplace_back();
        starts_.assign(1, 0);
    }
    Place p = locate(at);
    std::vector<std::string>& block = blocks_[p.block];
    block.insert(block.begin() + static_cast<std::ptrdiff_t>(p.offset), std::move(text));
    ++size_;
    if (block.size() > kLargestBlock) {
        // 2049 items become 1024 and 1025. Inserting into blocks_ can invalidate `block`, so it is
        // not used after that.
        const auto half = block.begin() + static_cast<std::ptrdiff_t>(block.size() / 2);
        std::vector<std::string> upper(std::make_move_iterator(half),
                                       std::make_move_iterator(block.end()));
        block.erase(half, block.end());
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(p.block) + 1,
                       std::move(upper));
    }
    recount(p.block);
}

void ItemList::erase(size_t at) {
    Place p = locate(at);
    std::vector<std::string>& block = blocks_[p.block];
    block.erase(block.begin() + static_cast<std::ptrdiff_t>(p.offset));
    --size_;
    if (block.empty()) blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(p.block));
    recount(p.block < blocks_.size() ? p.block : blocks_.size());
}

void ItemList::clear() {
    blocks_.clear();
    starts_.clear();
    size_ = 0;
}

}  // namespace pm
