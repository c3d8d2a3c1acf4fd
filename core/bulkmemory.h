// SPDX-License-Identifier: MIT
// bulkmemory.h: where the few large arrays of a run get their memory.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "sanitizers.h"

namespace zorvanta {

// A fresh process pays for every page it touches first, one fault each, and
// on a virtual machine a fault costs some ten microseconds: the dictionary's
// lines and trie and a dense board's candidates are a few hundred pages, which
// cost more than the work done in them. Blocks this large are therefore taken
// whole from the system on 2 MiB boundaries and offered to it as huge pages,
// so that each is one fault where the system grants them, and nothing worse
// where it does not.
//
// Under AddressSanitizer every block stays on the heap, where the sanitizer
// watches its ends.
#ifdef ZORVANTA_ADDRESS_SANITIZER
constexpr std::size_t BulkThreshold = static_cast<std::size_t>(-1);
#else
constexpr std::size_t BulkThreshold = std::size_t{256} << 10;
#endif

// A block of at least `bytes` bytes, aligned for any type; throws
// std::bad_alloc when the system has no memory for it.
void* allocateBulk(std::size_t bytes);
void releaseBulk(void* block, std::size_t bytes);

// Small requests go to the ordinary heap, as with std::allocator.
template <typename T>
struct BulkAllocator {
    using value_type = T;

    BulkAllocator() = default;
    template <typename U>
    BulkAllocator(const BulkAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= BulkThreshold)
            return static_cast<T*>(allocateBulk(bytes));
        return static_cast<T*>(::operator new(bytes));
    }

    void deallocate(T* p, std::size_t n) noexcept
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= BulkThreshold)
            releaseBulk(p, bytes);
        else
            ::operator delete(p);
    }

    template <typename U>
    friend bool operator==(const BulkAllocator&, const BulkAllocator<U>&) noexcept
    {
        return true;
    }
};

// As BulkAllocator, but a vector's new elements are left as the memory
// holds them, for arrays read only where written: the pages of a large one
// stay untouched, and cost nothing, until the first write reaches them.
template <typename T>
struct UntouchedAllocator : BulkAllocator<T> {
    template <typename U>
    struct rebind {
        using other = UntouchedAllocator<U>;
    };

    UntouchedAllocator() = default;
    template <typename U>
    UntouchedAllocator(const UntouchedAllocator<U>&) noexcept
    {
    }

    template <typename U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

} // namespace zorvanta
