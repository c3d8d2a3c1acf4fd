// SPDX-License-Identifier: MIT
// test_bulkmemory.cpp: the large arrays' blocks, taken whole from the system.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bulkmemory.h"

namespace zorvanta {
namespace {

TEST(BulkAllocator, LargeBlocksLieOnHugePageBoundariesAndHoldTheirWholeSize)
{
    if (BulkThreshold == static_cast<std::size_t>(-1))
        GTEST_SKIP() << "under AddressSanitizer every block stays on the heap";
    // Just below, at and well past the threshold, and grown from small to
    // large, so a block is also handed back and taken anew.
    for (const std::size_t bytes : {BulkThreshold - 1, BulkThreshold, std::size_t{5} << 20}) {
        SCOPED_TRACE(bytes);
        std::vector<unsigned char, BulkAllocator<unsigned char>> block;
        for (std::size_t i = 0; i < bytes; ++i)
            block.push_back(static_cast<unsigned char>(i * 7));
        const bool bulk = block.capacity() >= BulkThreshold;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.data()) % (std::uintptr_t{2} << 20) == 0, bulk);
        for (std::size_t i = 0; i < bytes; i += 4093)
            ASSERT_EQ(block[i], static_cast<unsigned char>(i * 7));
        ASSERT_EQ(block.back(), static_cast<unsigned char>((bytes - 1) * 7));
    }
}

} // namespace
} // namespace zorvanta
