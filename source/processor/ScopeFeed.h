#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

// The output handed from the audio thread to the editor's scope through a fixed ring: the audio thread
// writes what fits and drops the rest, never waits, never allocates, and writes nothing while no editor
// listens. One writer (processBlock) and one reader (the open editor's message thread).
class ScopeFeed
{
public:
    static constexpr int capacity = 8192; // samples, a little over 170 ms at 48 kHz

    // Audio thread: the mean of the channels, as far as the ring has room.
    void push (const juce::AudioBuffer<float>& buffer, int numSamples) noexcept;

    // Reader: starts listening after dropping whatever an earlier editor left unread.
    void open() noexcept;
    void close() noexcept;

    // Reader: moves up to maxSamples of the oldest unread samples into destination; returns how many.
    int pull (float* destination, int maxSamples) noexcept;

private:
    juce::AbstractFifo fifo { capacity };
    std::array<float, capacity> ring {};
    std::atomic<bool> listening { false };
};
