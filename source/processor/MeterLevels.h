#pragma once

#include <atomic>

// Level readings handed from the audio thread to the editor's meter, exchanged without a lock: block
// processing writes the peak of each finished block.
struct MeterLevels
{
    std::atomic<float> output { 0.0f };
};
