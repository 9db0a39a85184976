// Memory blocks of up to 65,535 bytes, with failures that tests can ask for.
#include <cstdlib>
#include <unordered_set>

#include "platform/kernel/internal.h"
#include "platform/kernel/kernel.h"

namespace pm {
namespace kernel {
namespace {

bool valid_size(uint32_t size, uint32_t limit) {
    return size > 0 && size <= limit;
}

// Counts one allocation against the plan; true when it is to fail.
bool injected_failure() {
    FailurePlan& p = kernel_state().failures;
    if (p.count <= 0) return false;
    if (p.skip > 0) {
        --p.skip;
        return false;
    }
    --p.count;
    return true;
}

}  // namespace

}  // namespace kernel

using namespace kernel;

void* alloc_block(uint32_t size) {
    if (!valid_size(size, kMaxBlock) || injected_failure()) return nullptr;
    return std::malloc(size);
}

void* alloc_huge_block(uint32_t size) {
    if (!valid_size(size, kMaxHugeBlock) || injected_failure()) return nullptr;
    void* block = std::malloc(size);
    if (block) kernel_state().huge_blocks.insert(block);
    return block;
}

void* resize_block(void* block, uint32_t size) {
    if (!block) return nullptr;
    bool huge = kernel_state().huge_blocks.count(block) != 0;
    if (!valid_size(size, huge ? kMaxHugeBlock : kMaxBlock) || injected_failure()) return nullptr;
    void* moved = std::realloc(block, size);  // on failure the old block stays, as callers expect
    if (moved && huge && moved != block) {
        kernel_state().huge_blocks.erase(block);
        kernel_state().huge_blocks.insert(moved);
    }
    return moved;
}

void free_block(void* block) {
    if (!block) return;
    kernel_state().huge_blocks.erase(block);
    std::free(block);
}

void fail_allocations(int skip, int count) {
    kernel_state().failures.skip = skip < 0 ? 0 : skip;
    kernel_state().failures.count = count < 0 ? 0 : count;
}

}  // namespace pm
