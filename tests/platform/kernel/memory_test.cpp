// Memory blocks: their size limits and the failures tests can ask for.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/kernel/kernel.h"

namespace {

class MemoryBlocks : public ::testing::Test {
  protected:
    void TearDown() override { pm::fail_allocations(0, 0); }
};

TEST_F(MemoryBlocks, SizeLimits) {
    EXPECT_EQ(pm::alloc_block(0), nullptr);
    EXPECT_EQ(pm::alloc_block(pm::kMaxBlock + 1), nullptr);
    EXPECT_EQ(pm::alloc_block(UINT32_MAX), nullptr);
    auto* block = static_cast<char*>(pm::alloc_block(pm::kMaxBlock));
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x5A, pm::kMaxBlock);  // every byte of it is usable
    EXPECT_EQ(pm::resize_block(block, pm::kMaxBlock + 1), nullptr);
    EXPECT_EQ(pm::resize_block(block, 0), nullptr);
    EXPECT_EQ(block[pm::kMaxBlock - 1], 0x5A);  // a failed resize leaves the block as it was
    block = static_cast<char*>(pm::resize_block(block, 16));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[15], 0x5A);
    pm::free_block(block);
    pm::free_block(nullptr);
    EXPECT_EQ(pm::resize_block(nullptr, 10), nullptr);
}

TEST_F(MemoryBlocks, HugeBlocksHoldMoreAndResizeWithinTheirLimit) {
    EXPECT_EQ(pm::alloc_huge_block(0), nullptr);
    EXPECT_EQ(pm::alloc_huge_block(pm::kMaxHugeBlock + 1), nullptr);
    auto* block = static_cast<char*>(pm::alloc_huge_block(70000));
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, 70000);
    block = static_cast<char*>(pm::resize_block(block, 100));  // shrunk, as a line table is
    ASSERT_NE(block, nullptr);
    block = static_cast<char*>(pm::resize_block(block, pm::kMaxHugeBlock));  // still huge
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[99], 1);
    block[pm::kMaxHugeBlock - 1] = 2;
    pm::free_block(block);
    // A freed huge block's address may come back as an ordinary block, limits and all.
    for (int i = 0; i < 4; ++i) {
        void* small = pm::alloc_block(100);
        ASSERT_NE(small, nullptr);
        EXPECT_EQ(pm::resize_block(small, pm::kMaxBlock + 1), nullptr);
        pm::free_block(small);
    }
}

TEST_F(MemoryBlocks, InjectedFailures) {
    pm::fail_allocations(2, 2);
    void* a = pm::alloc_block(10);  // 1st succeeds
    void* b = pm::alloc_block(10);  // 2nd succeeds
    void* c = pm::alloc_block(10);  // then two fail
    void* d = pm::resize_block(a, 20);
    void* e = pm::alloc_huge_block(70000);  // and then all is well again
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(d, nullptr);
    EXPECT_NE(e, nullptr);
    EXPECT_EQ(pm::alloc_block(0), nullptr);  // a refused size is no allocation
    pm::free_block(a);
    pm::free_block(b);
    pm::free_block(e);

    pm::fail_allocations(0, 1);
    EXPECT_EQ(pm::alloc_block(0), nullptr);   // does not use up the failure
    EXPECT_EQ(pm::alloc_block(10), nullptr);  // this one fails
    void* f = pm::alloc_block(10);
    EXPECT_NE(f, nullptr);
    pm::free_block(f);
}

}  // namespace
