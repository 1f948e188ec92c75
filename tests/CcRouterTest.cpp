#include "learn/CcRouter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// A relearn while the audio thread plays: each block routes every controller by the mappings before
// the relearn or by those after it, never some by one and some by the other.
TEST (CcRouter, ABlockNeverSeesHalfARelearn)
{
    constexpr int numParameters = 2;
    // Every learnable controller on every channel (and on any) moves one parameter: a block that sees
    // two parameters has seen a table half rewritten.
    const auto everyController = [] (int parameter)
    {
        std::vector<std::pair<CcMapping, int>> mappings;
        for (int channel = CcMapping::anyChannel; channel <= 16; ++channel)
            for (int controller = 0; controller < 128; ++controller)
                if (CcMapping::isLearnable (controller))
                    mappings.push_back ({ { controller, channel, "p" + juce::String (parameter) }, parameter });
        return mappings;
    };
    const std::vector<std::pair<CcMapping, int>> tables[] = { everyController (0), everyController (1) };

    CcRouter router (numParameters);
    // Enough changes seen by the audio thread that a relearn caught half done would have shown.
    constexpr int changesToSee = 200;
    std::atomic<int> changesSeen { 0 }, mixedBlocks { 0 };
    std::thread audio ([&]
    {
        auto last = CcRouter::none;
        while (changesSeen < changesToSee)
        {
            router.startBlock();
            const auto first = router.lookUp (1, 1);
            auto mixed = false;
            for (int channel = 1; channel <= 16; ++channel)
                for (int controller = 0; controller < 128; ++controller)
                    mixed = mixed || (CcMapping::isLearnable (controller) && router.lookUp (channel, controller) != first);
            mixedBlocks += mixed ? 1 : 0;
            if (first != last)
                ++changesSeen;
            last = first;
        }
    });

    for (int relearn = 0; changesSeen < changesToSee; ++relearn)
    {
        router.route (tables[relearn % 2]);
        // On a busy machine the audio thread must get its turn.
        std::this_thread::yield();
    }
    audio.join();
    EXPECT_EQ (mixedBlocks.load(), 0);
}
