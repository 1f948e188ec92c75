#include "ScopeFeed.h"

void ScopeFeed::push (const juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    if (! listening.load (std::memory_order_acquire))
        return;

    const auto channels = buffer.getNumChannels();
    if (channels == 0)
        return;

    const auto count = juce::jmin (numSamples, fifo.getFreeSpace());
    const auto scale = 1.0f / (float) channels;
    const auto* const* channelData = buffer.getArrayOfReadPointers();
    int start1, size1, start2, size2;
    fifo.prepareToWrite (count, start1, size1, start2, size2);

    const auto write = [&] (int destination, int source, int size)
    {
        for (int i = 0; i < size; ++i)
        {
            auto sum = 0.0f;
            for (int c = 0; c < channels; ++c)
                sum += channelData[c][source + i];
            ring[(size_t) (destination + i)] = sum * scale;
        }
    };
    write (start1, 0, size1);
    write (start2, size1, size2);
    fifo.finishedWrite (size1 + size2);
}

void ScopeFeed::open() noexcept
{
    fifo.finishedRead (fifo.getNumReady());
    listening.store (true, std::memory_order_release);
}

void ScopeFeed::close() noexcept
{
    listening.store (false, std::memory_order_release);
}

int ScopeFeed::pull (float* destination, int maxSamples) noexcept
{
    int start1, size1, start2, size2;
    fifo.prepareToRead (juce::jmin (maxSamples, fifo.getNumReady()), start1, size1, start2, size2);
    std::copy_n (ring.data() + start1, size1, destination);
    std::copy_n (ring.data() + start2, size2, destination + size1);
    fifo.finishedRead (size1 + size2);
    return size1 + size2;
}
