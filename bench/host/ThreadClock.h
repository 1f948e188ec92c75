#pragma once

#include <algorithm>
#include <ctime>
#include <vector>

// The CPU time of the calling thread, as the host benchmarks time each block: another process
// preempting the thread does not count against the plug-in.
namespace ThreadClock
{
inline double seconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

// What the two reads around a block add to its time: in a virtual machine each read is a system call
// of about a microsecond, 2-3 % of a cheap block. The median of many pairs read back to back.
inline double readingCost()
{
    std::vector<double> pairs (1001);
    for (auto& pair : pairs)
    {
        const auto start = seconds();
        pair = seconds() - start;
    }
    std::nth_element (pairs.begin(), pairs.begin() + 500, pairs.end());
    return pairs[500];
}

// The time since start, less the reading cost.
inline double since (double start, double cost)
{
    return std::max (0.0, seconds() - start - cost);
}
} // namespace ThreadClock
