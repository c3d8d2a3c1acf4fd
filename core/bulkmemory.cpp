// SPDX-License-Identifier: MIT
// bulkmemory.cpp: large blocks straight from the system, on huge-page boundaries.
#include "bulkmemory.h"

#include <cstdint>
#include <sys/mman.h>

namespace zorvanta {

namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;

std::size_t roundedUp(std::size_t bytes)
{
    return (bytes + HugePage - 1) & ~(HugePage - 1);
}

} // namespace

void* allocateBulk(std::size_t bytes)
{
    const std::size_t size = roundedUp(bytes);
    if (size < bytes || size + HugePage < size)
        throw std::bad_alloc();
    // One huge page more than asked for, so that an aligned block lies
    // inside; the ends outside it go back at once.
    void* mapped = ::mmap(nullptr, size + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + HugePage - 1) & ~std::uintptr_t{HugePage - 1};
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    if (const std::size_t tail = start + size + HugePage - (aligned + size); tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    // Only advice: without huge pages the block is ordinary memory.
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void releaseBulk(void* block, std::size_t bytes)
{
    ::munmap(block, roundedUp(bytes));
}

} // namespace zorvanta
