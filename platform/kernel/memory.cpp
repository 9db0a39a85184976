// Memory blocks of up to 65,535 bytes, with failures that tests can ask for.
#include <cstdlib>
#include <unordered_set>

#include "platform/kernel/internal.h"
#include "platform/kernel/kernel.h"

namespace pm {
namespace kernel {
namespace {

// Injected failures, one instance.
struct FailurePlan {
    int skip = 0;   // allocations still to succeed before the failures begin
    int count = 0;  // allocations still to fail after that
};

FailurePlan& plan() {
    static FailurePlan failures;
    return failures;
}

// The huge blocks given out and not yet freed: they may be resized beyond kMaxBlock.
std::unordered_set<void*>& huge_blocks() {
    static std::unordered_set<void*> blocks;
    return blocks;
}

bool valid_size(uint32_t size, uint32_t limit) {
    return size > 0 && size <= limit;
}

// Counts one allocation against the plan; true when it is to fail.
bool injected_failure() {
    FailurePlan& p = plan();
    if (p.count <= 0) return false;
    if (p.skip > 0) {
        --p.skip;
        return false;
    }
    --p.count;
    return true;
}

}  // namespace

void reset_memory() {
    plan() = FailurePlan{};
}

}  // namespace kernel

using namespace kernel;

void* alloc_block(uint32_t size) {
    if (!valid_size(size, kMaxBlock) || injected_failure()) return nullptr;
    return std::malloc(size);
}

void* alloc_huge_block(uint32_t size) {
    if (!valid_size(size, kMaxHugeBlock) || injected_failure()) return nullptr;
    void* block = std::malloc(size);
    if (block) huge_blocks().insert(block);
    return block;
}

void* resize_block(void* block, uint32_t size) {
    if (!block) return nullptr;
    bool huge = huge_blocks().count(block) != 0;
    if (!valid_size(size, huge ? kMaxHugeBlock : kMaxBlock) || injected_failure()) return nullptr;
    void* moved = std::realloc(block, size);  // on failure the old block stays, as callers expect
    if (moved && huge && moved != block) {
        huge_blocks().erase(block);
        huge_blocks().insert(moved);
    }
    return moved;
}

void free_block(void* block) {
    if (!block) return;
    huge_blocks().erase(block);
    std::free(block);
}

void fail_allocations(int skip, int count) {
    plan().skip = skip < 0 ? 0 : skip;
    plan().count = count < 0 ? 0 : count;
}

}  // namespace pm
