#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// Stores through a volatile pointer so the compiler cannot drop the allocations under test.
int* volatile sink = nullptr;
}

TEST (AllocationCounter, CountsEveryFormOfNewOnItsThread)
{
    AllocationCounter counter;
    EXPECT_EQ (counter.count(), 0u);

    sink = new int (1);
    delete sink;
    sink = new int[4];
    delete[] sink;
    sink = new (std::nothrow) int (2);
    delete sink;

    struct alignas (64) Wide
    {
        float lanes[16];
    };
    auto wide = std::make_unique<Wide>();
    EXPECT_EQ (reinterpret_cast<std::uintptr_t> (wide.get()) % 64, 0u);

    std::vector<int> v;
    v.reserve (100);

    EXPECT_EQ (counter.count(), 5u);

    {
        AllocationCounter inner;
        sink = new int (3);
        delete sink;
        EXPECT_EQ (inner.count(), 1u);
    }

    EXPECT_EQ (counter.count(), 6u);
}

TEST (AllocationCounter, CountsTheCAllocatorThatFrameworkContainersUse)
{
    if (! AllocationCounter::countsMalloc())
        GTEST_SKIP() << "only operator new is counted in this build";

    AllocationCounter counter;
    void* volatile block = std::malloc (16);
    block = std::realloc (block, 4096);
    std::free (block);
    EXPECT_EQ (counter.count(), 2u);
}

TEST (AllocationCounter, IgnoresOtherThreads)
{
    std::atomic<int> stage { 0 };
    std::size_t countedThere = 0;

    std::thread other ([&]
    {
        while (stage.load() != 1) {}
        AllocationCounter there;
        for (int i = 0; i < 10; ++i)
        {
            sink = new int (i);
            delete sink;
        }
        countedThere = there.count();
        stage = 2;
    });

    {
        AllocationCounter here;
        stage = 1;
        while (stage.load() != 2) {}
        EXPECT_EQ (here.count(), 0u);
    }

    other.join();
    EXPECT_EQ (countedThere, 10u);
}
