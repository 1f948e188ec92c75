#pragma once

#include <cstddef>

// Counts heap allocations made on the constructing thread while it lives (counters may nest): every
// form of global operator new and, where the C library allows it, malloc and its kin, which the
// framework's containers call directly. The test binary replaces those functions to make this possible.
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter();

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    std::size_t count() const noexcept;

    // False in builds (such as sanitizer builds) where only operator new can be counted.
    static bool countsMalloc() noexcept;

private:
    std::size_t start;
};
