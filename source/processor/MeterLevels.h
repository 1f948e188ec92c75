#pragma once

#include <atomic>

// Level readings handed from the audio thread to the editor's meter: one whole float per entry,
// exchanged without a lock. Block processing writes entry 1, the output peak.
struct MeterLevels
{
    std::atomic<float> readings[3] { 0.0f, 0.0f, 0.0f };
};
