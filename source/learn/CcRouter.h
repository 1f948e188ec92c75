#pragma once

#include "CcMapping.h"
#include "processor/HandOver.h"

#include <array>
#include <atomic>
#include <memory>

// The audio thread's side of learned controllers: which parameter each controller moves, and what it
// last asked for. The message thread builds each new table whole and hands it over; the audio thread
// takes it up at the start of a block, so a block routes by one table, never by half of a relearn. The
// audio thread only reads the table and stores values and flags: it never waits, allocates or calls
// the host. A pair of controllers n and n + 32 (n below 32) counts as one 14-bit controller once the
// fine part arrives; a new coarse value starts again from a fine part of zero.
class CcRouter
{
public:
    static constexpr int none = -1;

    explicit CcRouter (int numParameters);

    // Message thread, or the host's state thread, one at a time: the table as the mappings say, each
    // naming a parameter by index.
    void route (const std::vector<std::pair<CcMapping, int>>& mappings);
    // Message thread: the next learnable controller goes to this parameter instead; none cancels.
    void learn (int parameterIndex) noexcept { learning.store (parameterIndex); }
    int learnTarget() const noexcept { return learning.load(); }

    // Audio thread, before the block's first controller: takes up the table routed since the last block.
    void startBlock() noexcept { table = &tables.current(); }
    // Audio thread: the parameter a controller (0 to 127) on a channel (1 to 16) moves in this block,
    // by a mapping for its channel or for any; none.
    int lookUp (int channel, int controller) const noexcept;

    // Audio thread: true when the controller is taken, either learned now or routed to its parameter,
    // so it must not act as what it did before.
    bool take (int channel, int controller, int value) noexcept;

    // Message thread: a controller heard while learning, as { parameter, controller }, once.
    struct Heard
    {
        int parameterIndex = none, controller = 0;
    };
    Heard takeHeard() noexcept;

    // Message thread: the value (0 to 1) a controller last asked of the parameter, once per change.
    bool takeMove (int parameterIndex, float& value) noexcept;
    int numParameters() const noexcept { return numParams; }

private:
    static constexpr int numChannels = 17; // any, then 1 to 16

    // Each channel's controllers in turn, as parameter indices.
    struct Table
    {
        Table() { entries.fill (none); }
        std::array<int, numChannels * 128> entries;
    };

    void post (int parameterIndex, float value) noexcept;

    const int numParams;
    HandOver<Table> tables;
    const Table* table = &tables.current(); // audio thread only
    std::unique_ptr<std::atomic<float>[]> values;
    std::unique_ptr<std::atomic<bool>[]> moved;
    std::atomic<int> learning { none };
    std::atomic<int> heard { none };
    // Audio thread only: each channel's last coarse value of the controllers that can pair.
    std::array<std::array<int, 32>, 16> coarse {};
};
