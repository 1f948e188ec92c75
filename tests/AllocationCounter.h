#pragma once

#include <cstddef>

// Counts heap allocations (every form of global operator new) made on the constructing thread while
// it lives; counters may nest. The test binary replaces the global operators to make this possible.
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter();

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    std::size_t count() const noexcept;

private:
    std::size_t start;
};
